#include "tests/support/modalboxes.h"
#include "tests/support/tempdirectory.h"
#include "ui/app/programwindows.h"
#include "ui/widgets/filelistbox.h"
#include "ui/widgets/nameseditor/namelinesmodel.h"
#include "ui/widgets/nameseditor/nameseditor.h"
#include "ui/windows/main.h"

#include <QAction>
#include <QDir>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The main window on a folder of count MP3 files named 001.mp3, 002.mp3 and so on.
struct PairedWindow {
    TempDirectory dir;
    Windows windows;
    NamesEditor *editor = nullptr;
    FileListBox *list = nullptr;

    explicit PairedWindow(int count)
    {
        for (int i = 1; i <= count; ++i)
            dir.write(QString::asprintf("%03d.mp3", i));
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        windows = createWindows();
        QDir::setCurrent(previous);
        editor = windows.FmMain->findChild<NamesEditor *>(u"MmNewName"_s);
        list = windows.FmMain->findChild<FileListBox *>(u"FileList"_s);
        windows.FmMain->show();
        windows.FmMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(windows.FmMain.get()));
    }

    QAction *action(const char *name) const
    {
        return windows.FmMain->findChild<QAction *>(QLatin1String(name));
    }
    int rowHeight() const { return list->rowRect(0).height(); }
    // The line at the editor's top edge and the row at the list's.
    int editorFirst() const { return int(editor->positionAt(QPoint(1, 1)).line); }
    int listFirst() const { return list->verticalScrollBar()->value() / rowHeight(); }
    int editorLineTop(int line) const { return editor->lineRect(line).top(); }
};

// The first rows shown are the same, and every line shown stands exactly beside its file.
void verifyPaired(const PairedWindow &w, const char *step)
{
    const int first = w.editorFirst();
    QVERIFY2(w.list->verticalScrollBar()->value() % w.rowHeight() == 0, step);
    QCOMPARE(w.listFirst(), first);
    const int shown = w.editor->viewport()->height() / w.rowHeight();
    const int last =
        std::min({first + shown, w.list->count(), int(w.editor->lines()->lineCount())});
    for (int row = first; row < last; ++row) {
        QCOMPARE(w.list->rowRect(row).top(), w.editorLineTop(row));
        QCOMPARE(w.list->rowRect(row).height(), w.rowHeight());
    }
}

} // namespace

class TestPairedRows : public QObject {
    Q_OBJECT

private slots:
    void init() { boxes.emplace(); }
    void cleanup() { boxes.reset(); }

    void oneRowHeightForBoth();
    void scrollingEitherMovesTheOther();
    void typingAtTheEndKeepsThePairs();
    void currentLineIsMarkedInTheFileList();
    void fewerNamesThanFilesLeaveTheListFree();

private:
    std::optional<ModalBoxes> boxes;
};

void TestPairedRows::oneRowHeightForBoth()
{
    const PairedWindow w(3);
    w.action("READFILENAME")->trigger();
    const int height = w.rowHeight();
    // What both fonts need, and the editor's lines are exactly the list's rows.
    QVERIFY(height >= QFontMetrics(w.list->font()).height());
    QVERIFY(height >= QFontMetrics(w.editor->font()).height());
    w.editor->setCursorPosition({});
    QCOMPARE(w.editor->cursorRect().height(), height);
    for (int line = 0; line < 3; ++line)
        QCOMPARE(w.editorLineTop(line), line * height);
    QCOMPARE(w.list->rowRect(2).top(), 2 * height);
    qInfo("%d dpi: rows of %d px", w.list->logicalDpiY(), height);
}

void TestPairedRows::scrollingEitherMovesTheOther()
{
    PairedWindow w(60);
    w.action("READFILENAME")->trigger(); // 60 names, each followed by a line break
    verifyPaired(w, "filled");

    w.editor->verticalScrollBar()->setValue(7);
    QCOMPARE(w.editorFirst(), 7);
    verifyPaired(w, "editor's scroll bar");

    // A position between rows, as a dragged thumb gives it: back on a row boundary.
    w.list->verticalScrollBar()->setValue(20 * w.rowHeight() + 3);
    QCOMPARE(w.editorFirst(), 21);
    verifyPaired(w, "list's scroll bar, between rows");
    w.list->verticalScrollBar()->setValue(12 * w.rowHeight() + 3);
    QCOMPARE(w.editorFirst(), 12);
    verifyPaired(w, "list's scroll bar, upwards");

    w.editor->setFocus();
    QTest::keyClick(w.editor, Qt::Key_PageDown);
    verifyPaired(w, "page down in the editor");
    QTest::keyClick(w.editor, Qt::Key_PageUp);
    verifyPaired(w, "page up in the editor");
    QTest::keyClick(w.editor, Qt::Key_End, Qt::ControlModifier);
    verifyPaired(w, "end of the names");
    // The editor's last, empty line stands below the last file: the list goes on past it.
    QCOMPARE(w.editorFirst(), w.editor->verticalScrollBar()->maximum());
    QTest::keyClick(w.editor, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(w.editorFirst(), 0);
    verifyPaired(w, "start of the names");

    w.list->setFocus();
    w.list->setCurrentRow(0);
    QTest::keyClick(w.list, Qt::Key_PageDown);
    verifyPaired(w, "page down in the list");
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(w.list, Qt::Key_Down);
    QVERIFY(w.editorFirst() > 0);
    verifyPaired(w, "cursor keys in the list");
    QTest::keyClick(w.list, Qt::Key_End);
    verifyPaired(w, "end of the list");
    QVERIFY(w.list->rowRect(59).bottom() <= w.list->viewport()->height());
    QTest::keyClick(w.list, Qt::Key_Home);
    QCOMPARE(w.editorFirst(), 0);
    verifyPaired(w, "start of the list");

    QWheelEvent wheel(QPointF(5, 5), w.list->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.list->viewport(), &wheel);
    QVERIFY(w.editorFirst() > 0);
    verifyPaired(w, "mouse wheel on the list");
}

void TestPairedRows::typingAtTheEndKeepsThePairs()
{
    PairedWindow w(40);
    w.editor->setFocus();
    for (int i = 1; i <= 40; ++i) {
        QTest::keyClicks(w.editor, QString::asprintf("name %d.mp3", i));
        QTest::keyClick(w.editor, Qt::Key_Return);
    }
    // The cursor is on the empty line after the last name, kept in view at the bottom.
    QCOMPARE(w.editor->cursorPosition().line, 40);
    QVERIFY(w.editorFirst() > 0);
    verifyPaired(w, "typed to the end");
    QVERIFY(w.action("RENAME")->isEnabled());
    // Beyond the files: the names go on, the list follows with empty rows.
    QTest::keyClicks(w.editor, u"extra"_s);
    QTest::keyClick(w.editor, Qt::Key_Return);
    QTest::keyClick(w.editor, Qt::Key_Return);
    verifyPaired(w, "typed past the last file");
    QCOMPARE(w.listFirst(), w.editorFirst());
}

void TestPairedRows::currentLineIsMarkedInTheFileList()
{
    PairedWindow w(10);
    w.action("READFILENAME")->trigger();
    QSignalSpy filesChanged(w.list, &FileListBox::changed);
    w.editor->setFocus();
    QTest::keyClick(w.editor, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(w.list->markedRow(), 0);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w.editor, Qt::Key_Down);
    QCOMPARE(w.list->markedRow(), 3);
    QTest::keyClicks(w.editor, u"x"_s);
    QTest::keyClick(w.editor, Qt::Key_Return);
    QCOMPARE(w.list->markedRow(), 4);
    // A mark, not a selection: the list's own current item and its notification stay.
    QCOMPARE(w.list->currentRow(), -1);
    QVERIFY(w.list->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(filesChanged.count(), 0);
    // The editor shows the same line as its current one.
    QVERIFY(w.editor->currentLineTint().isValid());
    QCOMPARE(w.editor->cursorPosition().line, 4);
}

void TestPairedRows::fewerNamesThanFilesLeaveTheListFree()
{
    PairedWindow w(60);
    w.windows.FmMain->workLists().setNamesText(u"a.mp3\nb.mp3\n"_s);
    // The editor has no lines to show beside the last files: it stays at its start, and the
    // list stays where the user put it.
    w.list->verticalScrollBar()->setValue(w.list->verticalScrollBar()->maximum());
    QTest::qWait(50);
    w.editor->setFocus();
    QTest::keyClick(w.editor, Qt::Key_End);
    QCOMPARE(w.editorFirst(), 0);
    QCOMPARE(w.list->rowRect(59).bottom() < w.list->viewport()->height(), true);
}

QTEST_MAIN(TestPairedRows)
#include "tst_pairedrows.moc"
