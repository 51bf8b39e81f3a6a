/*
 * Checks the arithmetic that places windows: centring a window on a screen, putting the help
 * beside the main window, and bringing back a remembered size. The functions take plain sizes and
 * rectangles, so no window is opened and the screens are made up in the rows. Each test has a
 * _data function whose columns the test fetches by the same name and type.
 */
#include "ui/windows/windowplacement.h"

#include <QTest>

using namespace WindowPlacement;

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void placeWithinTheScreen_data();
    void placeWithinTheScreen();
    void helpBesideTheMainWindow_data();
    void helpBesideTheMainWindow();
    void rememberedSizeWithinTheScreen_data();
    void rememberedSizeWithinTheScreen();
};

void TestWindowPlacement::placeWithinTheScreen_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");

    // 1366×768 with a 27-pixel panel at the top.
    const QRect laptop(0, 27, 1366, 741);
    QTest::newRow("fits: centred") << QSize(566, 425) << laptop << QRect(400, 185, 566, 425);
    QTest::newRow("exactly fits") << QSize(1366, 741) << laptop << laptop;
    // QT_SCALE_FACTOR=2 on 1366×768: 683×384 logical pixels, the window 566×425 of them.
    QTest::newRow("too tall at scale 2: at the top, centred across")
        << QSize(566, 425) << QRect(0, 13, 683, 371) << QRect(58, 13, 566, 425);
    QTest::newRow("too wide: at the left, centred down")
        << QSize(1500, 425) << laptop << QRect(0, 185, 1500, 425);
    // Each direction is settled by itself: where the window is larger than the area it starts at
    // the area's edge, and it keeps its size, running out at the right and bottom.
    QTest::newRow("too large: top-left") << QSize(1500, 900) << laptop << QRect(0, 27, 1500, 900);
    QTest::newRow("a second screen to the right, panel at the left")
        << QSize(800, 600) << QRect(1366 + 48, 0, 1920 - 48, 1080)
        << QRect(1366 + 48 + 536, 240, 800, 600);
    // Coordinates may be negative: the area's top is -800, and a window taller than the area
    // begins there, not at 0.
    QTest::newRow("a screen above the first")
        << QSize(1000, 900) << QRect(0, -800, 1280, 800) << QRect(140, -800, 1000, 900);
}

void TestWindowPlacement::placeWithinTheScreen()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    QCOMPARE(placeWithin(frame, available), placed);
    // The title bar and the left edge are never off the area.
    QVERIFY(placed.top() >= available.top() && placed.left() >= available.left());
}

void TestWindowPlacement::helpBesideTheMainWindow_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");

    const QRect wide(0, 0, 1920, 1050);
    // The height of the owner's title bar. It has to equal the 30 that the test passes to
    // placeBeside().
    const int title = 30;
    QTest::newRow("room on the right")
        << QSize(700, 500) << QRect(100, 100, 702, 530) << wide << QRect(802, 100, 700, 500);
    // On the right the help would end at 1702 + 700 = 2402, past 1920; on the left it starts at
    // 1000 - 700 = 300.
    QTest::newRow("room on the left only")
        << QSize(700, 500) << QRect(1000, 100, 702, 530) << wide << QRect(300, 100, 700, 500);
    QTest::newRow("beside, but kept from the bottom")
        << QSize(700, 500) << QRect(100, 700, 702, 330) << wide << QRect(802, 550, 700, 500);
    // 1366×768 at 120 dpi: the two do not fit side by side.
    const QRect laptop(0, 27, 1366, 741);
    QTest::newRow("no room: over it, below its title")
        << QSize(700, 510) << QRect(332, 100, 702, 530) << laptop
        << QRect(332 + title, 100 + title, 700, 510);
    QTest::newRow("no room, owner at the right edge: moved back in")
        << QSize(700, 510) << QRect(664, 100, 702, 530) << laptop << QRect(666, 130, 700, 510);
    // Below the title the help starts at 230 and the area ends at 27 + 741 = 768, so 538 of the
    // wanted 560 remain.
    QTest::newRow("no room below: shortened to the bottom")
        << QSize(700, 560) << QRect(332, 200, 702, 530) << laptop << QRect(362, 230, 700, 538);
    QTest::newRow("further down: shortened to the bottom")
        << QSize(700, 600) << QRect(332, 300, 702, 530) << laptop << QRect(362, 330, 700, 438);
    // Starting at 630 would leave a height of 138, so the help keeps its full height and moves up
    // to 768 - 510 = 258, covering the owner's title.
    QTest::newRow("owner low on the screen: up as far as the help fits")
        << QSize(700, 510) << QRect(332, 600, 702, 168) << laptop << QRect(362, 258, 700, 510);
    // At QT_SCALE_FACTOR=2 on 1366×768 the main window fills the screen.
    QTest::newRow("scale 2: below the title, shortened")
        << QSize(566, 414) << QRect(58, 13, 566, 425) << QRect(0, 13, 683, 371)
        << QRect(88, 43, 566, 341);
}

void TestWindowPlacement::helpBesideTheMainWindow()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, owner);
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    const QRect place = placeBeside(frame, owner, available, 30);
    QCOMPARE(place, placed);
    QVERIFY(available.contains(place));
    // Either beside the owner, or the owner's title bar stays clear where the screen lets it.
    QVERIFY(!place.intersects(owner) || place.top() >= owner.top() + 30 ||
            place.bottom() == available.bottom());
}

// The size a window had when it was closed comes back within the screen's room, never below
// the window's least size.
void TestWindowPlacement::rememberedSizeWithinTheScreen_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("expected");
    // The main window's least size at 96 dpi; a 1366×768 laptop less panel and frame.
    const QSize least(562, 399);
    const QSize laptop(1366, 712);
    QTest::newRow("larger, and fits") << QSize(900, 600) << laptop << QSize(900, 600);
    // QSize() is invalid, -1 by -1, and must come out as the least size.
    QTest::newRow("none kept") << QSize() << laptop << least;
    QTest::newRow("wider than the screen") << QSize(1920, 600) << laptop << QSize(1366, 600);
    QTest::newRow("taller than the screen") << QSize(900, 1050) << laptop << QSize(900, 712);
    QTest::newRow("smaller than the least") << QSize(300, 200) << laptop << least;
    // The least size outranks the screen: the result is 562×399 although the room is 500×350.
    QTest::newRow("a screen smaller than the least") << QSize(900, 600) << QSize(500, 350) << least;
}

void TestWindowPlacement::rememberedSizeWithinTheScreen()
{
    QFETCH(QSize, wanted);
    QFETCH(QSize, room);
    QFETCH(QSize, expected);
    // The least size is written out again here and must match the one in the rows.
    QCOMPARE(sizeWithin(wanted, QSize(562, 399), room), expected);
}

// Starts without a GUI application, which is enough for QSize and QRect, so the test needs no
// display.
QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
