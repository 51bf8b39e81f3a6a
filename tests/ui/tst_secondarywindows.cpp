/*
 * Builds the about dialog and the help window directly, without the rest of the program, and
 * checks what their widgets hold. Widgets are reached with findChild by object name, so those
 * names must stay the same in the windows and here. Each help test prepares its own temporary
 * folder first, passes its path to TFmHelp and only then shows the window, because the text is
 * read on opening. Expected pixel sizes go through Forms::scaled, so the checks follow the scale
 * of the screen.
 */
#include "tests/support/tempdirectory.h"
#include "ui/windows/about.h"
#include "ui/windows/forms.h"
#include "ui/windows/u_help.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

// The journal and the settings go to fresh folders of this run.
using namespace Qt::StringLiterals;

class TestSecondaryWindows : public QObject {
    Q_OBJECT

private slots:
    void aboutShowsTheProduct();
    void helpWithoutAReadableFileSaysNotFound_data();
    void helpWithoutAReadableFileSaysNotFound();
    void helpShowsReadmeRtf();
    void helpOpensAtTheTop();
};

void TestSecondaryWindows::aboutShowsTheProduct()
{
    TAboutDlg about;
    QCOMPARE(about.windowTitle(), u"О программе"_s);
    QCOMPARE(about.findChild<QLabel *>(u"ProductName"_s)->text(), u"\"Kolvane\""_s);
    QCOMPARE(about.findChild<QLabel *>(u"Version"_s)->text(), u"Версия 1.0 (Beta)"_s);
    QCOMPARE(about.findChild<QLabel *>(u"Comments"_s)->text(),
             u"Программа для быстрого группового переименования файлов в формате MP3"_s);
    QVERIFY(!about.findChild<QLabel *>(u"ProgramIcon"_s)->pixmap().isNull());
    QVERIFY(about.findChild<QPushButton *>(u"OKButton"_s)->isDefault());
    // The designed size, or a few pixels taller where the system's font needs them: no
    // line of text is cut, and everything stays inside the panel and the dialog.
    const QSize designed = Forms::scaled(&about, QSize(367, 219));
    QCOMPARE(about.width(), designed.width());
    // At a scale of 1 the designed height is 219 and 219 * 5 / 4 gives 273 in whole numbers, so
    // heights from 219 to 272 pass.
    QVERIFY(about.height() >= designed.height() && about.height() < designed.height() * 5 / 4);
    for (const QLabel *label : about.findChildren<QLabel *>()) {
        QVERIFY2(!label->wordWrap() || label->heightForWidth(label->width()) <= label->height(),
                 qPrintable(label->objectName()));
        // A label's geometry is in its parent's coordinates, hence the comparison with the
        // parent's own rect.
        QVERIFY2(label->parentWidget()->rect().contains(label->geometry()),
                 qPrintable(label->objectName()));
    }
    const QWidget *panel = about.findChild<QWidget *>(u"Panel1"_s);
    const QWidget *ok = about.findChild<QWidget *>(u"OKButton"_s);
    // bottom() is the panel's last pixel row, so a button starting on the very next row still
    // passes.
    QVERIFY(ok->y() > panel->geometry().bottom());
    QVERIFY(about.rect().contains(ok->geometry()));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QVERIFY(!about.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!about.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

// Qt Test pairs this with the test of the same name without _data and runs that test once per row.
void TestSecondaryWindows::helpWithoutAReadableFileSaysNotFound_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no README.RTF") << u"none"_s;
    QTest::newRow("not RTF at all") << u"text"_s;
    QTest::newRow("a folder named README.RTF") << u"folder"_s;
}

void TestSecondaryWindows::helpWithoutAReadableFileSaysNotFound()
{
    QFETCH(QString, kind);
    TempDirectory dir;
    if (kind == u"text"_s)
        dir.write(u"README.RTF"_s, "plain words, no rich text");
    // The name exists here but cannot be read as a file, unlike the "none" row, where nothing is
    // created.
    if (kind == u"folder"_s)
        QVERIFY(QDir(dir.path()).mkdir(u"README.RTF"_s));

    // The document is read once the window is opened.
    TFmHelp help(nullptr, dir.path());
    help.show();
    const auto *view = help.findChild<QTextEdit *>(u"RichEdit1"_s);
    QVERIFY(view->isReadOnly());
    // toPlainText puts one newline between blocks, so five empty blocks come first and the message
    // is the sixth, the lastBlock examined below.
    QCOMPARE(view->toPlainText(), u"\n\n\n\n\n"_s + TFmHelp::notFoundText());
    const QTextBlock line = view->document()->lastBlock();
    QCOMPARE(line.blockFormat().alignment(), Qt::AlignHCenter);
    const QTextCharFormat format = line.begin().fragment().charFormat();
    QCOMPARE(format.foreground().color(), QColor(Qt::red));
    // pixelSize is -1 for a font set in points, so the message's size has to be set in pixels.
    QCOMPARE(format.font().pixelSize(), Forms::scaled(&help, 33));
}

void TestSecondaryWindows::helpShowsReadmeRtf()
{
    TempDirectory dir;
    dir.write(u"README.RTF"_s,
              "{\\rtf1\\ansi\\deff0 {\\fonttbl{\\f0 Arial;}}\\f0 Hello help\\par}");
    TFmHelp help(nullptr, dir.path());
    help.show();
    const auto *view = help.findChild<QTextEdit *>(u"RichEdit1"_s);
    QVERIFY(view->toPlainText().contains(u"Hello help"_s));
    QVERIFY(!view->toPlainText().contains(TFmHelp::notFoundText()));
    QVERIFY(view->isReadOnly());
    QCOMPARE(help.windowTitle(), u"Помощь"_s);
    QVERIFY(help.minimumSize() != help.maximumSize()); // the help window can be resized
    QCOMPARE(help.size(), Forms::scaled(&help, QSize(696, 480)));
}

void TestSecondaryWindows::helpOpensAtTheTop()
{
    QFile readme(QStringLiteral(KOLVANE_README_RTF));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    TempDirectory dir;
    dir.write(u"README.RTF"_s, readme.readAll());
    TFmHelp help(nullptr, dir.path());
    help.show();
    // The scroll range depends on the laid out size of the view, so the window has to be on screen
    // before it is read.
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    const auto *view = help.findChild<QTextEdit *>(u"RichEdit1"_s);
    // A text that fits has only position 0, and the next check would then prove nothing.
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    QCOMPARE(view->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(TestSecondaryWindows)
#include "tst_secondarywindows.moc"
