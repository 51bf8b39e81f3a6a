#include "ui/widgets/nameseditor/namelinesmodel.h"
#include "ui/widgets/nameseditor/nameseditor.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

using namespace Qt::StringLiterals;

// The caret column of the keysMoveTheCaret table stores this type through addColumn and QFETCH,
// which need it known to the meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TextPosition)

namespace {

// An editor shown with the focus, holding text, the caret at its start.
struct ShownEditor {
    // Held by value and without a parent: it is a window of its own and goes away with the
    // ShownEditor at the end of the test.
    NamesEditor editor;

    // The size matters to the tests: 64 or 200 lines do not fit in 268 pixels, so moving the caret
    // has to scroll, and the mouse test clicks at x = 300, inside the width of 340.
    explicit ShownEditor(const QString &text = {})
    {
        editor.resize(340, 268);
        editor.setPlainText(text);
        editor.show();
        editor.activateWindow();
        editor.setFocus();
        // Activation is granted by the window system some time after the request, so the tests
        // wait for it before they send anything.
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        editor.setCursorPosition({});
    }
    QString text() const { return editor.toPlainText(); }
    // Types text key by key, as a keyboard sends it: each key with its text, for letters
    // beyond Latin-1 and characters beyond the basic plane too.
    void type(const QString &text)
    {
        // Walks by whole characters, not by UTF-16 units. U+1F3B5 is two units: length is 2, both
        // go out in one key event, and i moves on by 1 here and 1 in the loop header.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
            // Key_unknown names no key, so the editor can learn what was typed from the event's
            // text alone.
            QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_unknown, text.mid(i, length),
                                Qt::NoModifier);
            i += length - 1;
        }
    }
    // Types keys written as in a key sequence ("Ctrl+End", "Shift+Down").
    void press(const QString &keys)
    {
        // One string may hold several keys, sent from left to right: "Right Shift+Down" is Right
        // without a modifier, then Down with Shift. The events carry no text, so use type() for
        // characters.
        for (const QString &key : keys.split(u' ', Qt::SkipEmptyParts)) {
            const QKeyCombination combination = QKeySequence(key)[0];
            QTest::sendKeyEvent(QTest::Click, &editor, combination.key(), QString(),
                                combination.keyboardModifiers());
        }
    }
    // Moves the caret to the position to find out where it is drawn, and leaves it there. A test
    // that needs the caret elsewhere must set it again afterwards. The point is in the viewport's
    // coordinates.
    QPoint pointOf(TextPosition position)
    {
        editor.setCursorPosition(position);
        return editor.cursorRect().center();
    }
    // buttons is the state after the event: the left button for a press and for a move while
    // dragging, none for the release.
    void sendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, editor.viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &event);
    }
};

} // namespace

class TestNamesEditor : public QObject {
    Q_OBJECT

private slots:
    void namesAreCountedAsTheProgramCountsThem_data();
    void namesAreCountedAsTheProgramCountsThem();
    void typingSplitsAndJoinsLines();
    void everyKindOfLineBreakMakesALine();
    void keysMoveTheCaret_data();
    void keysMoveTheCaret();
    void shiftArrowsSelectAcrossLinesForTheClipboard();
    void undoTakesBackOneStepAtATime();
    void aWriteOfTheWholeListUndoesExactly_data();
    void aWriteOfTheWholeListUndoesExactly();
    void writesOfTheWholeTextAreStepsAmongTheTypedOnes();
    void theHistoryKeepsTheNewestStepsWithinItsBudget_data();
    void theHistoryKeepsTheNewestStepsWithinItsBudget();
    void inputMethodsComposeAndCommit();
    void mouseSelectsByDragAndWordByDoubleClick();
    void droppedTextGoesWhereItIsDropped();
    void readOnlyTakesNoTyping();
    void contextMenuOffersTheUsualEntries();
    void screenReadersReadTheCurrentLine();
    void keepsThePlainTextEditorsProperties();
    void theScreenShowsEveryChange();
};

// The rule behind the rows: a line break ends a name, and what follows the last break counts only
// if it is not empty. So "abc\n" is 1 name, "abc\n\n" is 2 (the second one empty) and "abc\n\ndef"
// is 3.
void TestNamesEditor::namesAreCountedAsTheProgramCountsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("count");
    QTest::newRow("empty") << u""_s << qsizetype(0);
    QTest::newRow("one line") << u"abc"_s << qsizetype(1);
    QTest::newRow("a line and its break") << u"abc\n"_s << qsizetype(1);
    QTest::newRow("an empty line that is not the last") << u"abc\n\n"_s << qsizetype(2);
    QTest::newRow("an empty line inside") << u"abc\n\ndef"_s << qsizetype(3);
    QTest::newRow("a single break") << u"\n"_s << qsizetype(1);
}

void TestNamesEditor::namesAreCountedAsTheProgramCountsThem()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, count);
    NamesEditor editor;
    editor.setPlainText(text);
    QCOMPARE(editor.nameCount(), count);
    // The final break is left out of the count but not out of the text, which must come back
    // unchanged.
    QCOMPARE(editor.toPlainText(), text);
}

void TestNamesEditor::typingSplitsAndJoinsLines()
{
    ShownEditor e;
    // Created after the constructor has set its text, so it counts only what the keys below cause:
    // one signal for each of the five letters.
    QSignalSpy changes(&e.editor, &NamesEditor::textChanged);
    QTest::keyClicks(&e.editor, u"first"_s);
    QCOMPARE(changes.count(), 5);
    e.press(u"Return"_s);
    e.type(u"Второй"_s);
    QCOMPARE(e.text(), u"first\nВторой"_s);
    QCOMPARE(e.editor.nameCount(), 2);
    // Enter in the middle of a line splits it there.
    e.press(u"Left Left Left Return"_s);
    // Three steps left from the end of six letters put the split at column 3. Return leaves the
    // caret at the start of "рой", where the following Backspace needs it.
    QCOMPARE(e.text(), u"first\nВто\nрой"_s);
    // Backspace at a line's start joins it to the line above, Delete at a line's end joins
    // the line below.
    e.press(u"Backspace"_s);
    QCOMPARE(e.text(), u"first\nВторой"_s);
    // The join left the caret at column 3 of the second line. Up and End take it to the end of
    // "first", so Delete meets the line break and not a letter.
    e.press(u"Up End Delete"_s);
    QCOMPARE(e.text(), u"firstВторой"_s);
    e.press(u"Backspace Backspace"_s);
    QCOMPARE(e.text(), u"firВторой"_s);
    // The caret stands between "fir" and "Второй" on one line: only the part of the word before it
    // goes.
    e.press(u"Ctrl+Backspace"_s);
    QCOMPARE(e.text(), u"Второй"_s);
    // A character beyond the basic plane is one character for the keys.
    e.type(u"\U0001F3B5"_s);
    // The character takes two UTF-16 units. Erasing just one would leave half a pair in the text
    // and fail the comparison.
    e.press(u"Backspace"_s);
    QCOMPARE(e.text(), u"Второй"_s);
}

void TestNamesEditor::everyKindOfLineBreakMakesALine()
{
    // A carriage return with its line feed is one break, not two, so there is no empty line
    // between "one" and "two". U+2029 is the Unicode paragraph separator.
    ShownEditor e(u"one\r\ntwo\rthree\nfour\u2029five"_s);
    QCOMPARE(e.editor.lines()->lines(),
             (QStringList{u"one"_s, u"two"_s, u"three"_s, u"four"_s, u"five"_s}));
    // The kind of break is not remembered: the text comes back with "\n" between all lines.
    QCOMPARE(e.text(), u"one\ntwo\nthree\nfour\nfive"_s);

    // Pasted text too: the clipboard's line breaks become lines, and only its plain text
    // counts.
    e.editor.clear();
    auto *mime = new QMimeData;
    mime->setText(u"a\r\nb\rc"_s);
    mime->setHtml(u"<b>html</b>"_s);
    // The clipboard takes ownership of the data, so neither mime nor html below is deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    e.press(u"Ctrl+V"_s);
    QCOMPARE(e.text(), u"a\nb\nc"_s);
    // The caret ends up behind the pasted text: after the one letter of its third line.
    QCOMPARE(e.editor.cursorPosition(), (TextPosition{2, 1}));
    QGuiApplication::clipboard()->setText(u"html only"_s);
    // This data has HTML but no plain text, so the paste has nothing to insert and the text stays
    // as the first paste left it.
    auto *html = new QMimeData;
    html->setHtml(u"<i>x</i>"_s);
    QGuiApplication::clipboard()->setMimeData(html);
    e.press(u"Ctrl+V"_s);
    QCOMPARE(e.text(), u"a\nb\nc"_s);
}

// Each row starts with the caret at {0, 0}. An empty selected column means that nothing may be
// selected at the end; "<all>" stands for the whole text, which the test fills in.
void TestNamesEditor::keysMoveTheCaret_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<TextPosition>("caret");
    QTest::addColumn<QString>("selected");
    // The text: "alpha beta", "gamma", "", "delta epsilon", then 60 lines "nN".
    QTest::newRow("End, Home") << u"End"_s << TextPosition{0, 10} << u""_s;
    QTest::newRow("Home after End") << u"End Home"_s << TextPosition{0, 0} << u""_s;
    // End gives column 10, but "gamma" has only 5 letters, so the caret stops at 5.
    QTest::newRow("Down keeps the column where it can")
        << u"End Down"_s << TextPosition{1, 5} << u""_s;
    // Seven steps give column 7. The caret passes through "gamma" at 5 and the empty line at 0,
    // yet reaches 7 again in "delta epsilon": the wanted column is kept apart from the actual one.
    QTest::newRow("Down over a short line comes back to the column")
        << u"Right Right Right Right Right Right Right Down Down Down"_s << TextPosition{3, 7}
        << u""_s;
    QTest::newRow("Right at a line's end goes on to the next")
        << u"End Right"_s << TextPosition{1, 0} << u""_s;
    QTest::newRow("Left at a line's start goes back to the one above")
        << u"Down Left"_s << TextPosition{0, 10} << u""_s;
    QTest::newRow("Ctrl+Right to the next word") << u"Ctrl+Right"_s << TextPosition{0, 6} << u""_s;
    QTest::newRow("Ctrl+End, Ctrl+Home") << u"Ctrl+End Ctrl+Home"_s << TextPosition{0, 0} << u""_s;
    // 4 lines and 60 more make 64, so the last has index 63, and "n59" is 3 characters long.
    QTest::newRow("Ctrl+End") << u"Ctrl+End"_s << TextPosition{63, 3} << u""_s;
    QTest::newRow("Up on the first line stays") << u"Right Up"_s << TextPosition{0, 1} << u""_s;
    // The selection runs from {0, 1} to {1, 1}, and the line break between them counts as "\n" in
    // the selected text.
    QTest::newRow("Shift+Down selects across the line break")
        << u"Right Shift+Down"_s << TextPosition{1, 1} << u"lpha beta\ng"_s;
    QTest::newRow("Shift+End selects to the line's end")
        << u"Ctrl+Right Shift+End"_s << TextPosition{0, 10} << u"beta"_s;
    // The selection covers {0, 1} to {1, 1}. Left goes to its start, not one step back from the
    // caret, which would give {1, 0}.
    QTest::newRow("Left ends a selection at its start")
        << u"Right Shift+Down Left"_s << TextPosition{0, 1} << u""_s;
    QTest::newRow("Ctrl+A selects everything") << u"Ctrl+A"_s << TextPosition{63, 3} << u"<all>"_s;
}

void TestNamesEditor::keysMoveTheCaret()
{
    QFETCH(QString, keys);
    QFETCH(TextPosition, caret);
    QFETCH(QString, selected);
    QStringList lines{u"alpha beta"_s, u"gamma"_s, u""_s, u"delta epsilon"_s};
    for (int i = 0; i < 60; ++i)
        lines.append(QString::asprintf("n%02d", i));
    ShownEditor e(lines.join(u'\n'));
    e.press(keys);
    QCOMPARE(e.editor.cursorPosition(), caret);
    QCOMPARE(e.editor.selectedText(), selected == u"<all>"_s ? e.text() : selected);
    // The caret's row stays in view.
    const QRect row = e.editor.lineRect(caret.line);
    // QRect::bottom() is the last pixel inside the rectangle, top + height - 1, so a row that just
    // fits ends at height - 1 and still passes.
    QVERIFY(row.top() >= 0 && row.bottom() < e.editor.viewport()->height());
}

void TestNamesEditor::shiftArrowsSelectAcrossLinesForTheClipboard()
{
    ShownEditor e(u"abc\ndef\nghi"_s);
    // The anchor stays at {0, 1} while the caret goes to {1, 1} and then {1, 2}, which selects
    // "bc", the break and "de".
    e.press(u"Right Shift+Down Shift+Right"_s);
    QCOMPARE(e.editor.selectedText(), u"bc\nde"_s);
    e.press(u"Ctrl+C"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"bc\nde"_s);
    // Cutting across the break joins what is left of both lines: "a" and "f" become "af".
    e.press(u"Ctrl+X"_s);
    QCOMPARE(e.text(), u"af\nghi"_s);
    e.press(u"Ctrl+End Ctrl+V"_s);
    QCOMPARE(e.text(), u"af\nghibc\nde"_s);
    QCOMPARE(e.editor.nameCount(), 3);

    // Page keys move by the rows shown and the view with them.
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many.append(QString::number(i));
    // 200 lines leave room for two full pages down, so the end of the text does not shorten the
    // steps measured below.
    e.editor.setPlainText(many.join(u'\n'));
    e.press(u"Ctrl+Home PgDown"_s);
    const int rows = e.editor.visibleRows();
    QCOMPARE(e.editor.cursorPosition().line, rows);
    QCOMPARE(e.editor.firstVisibleLine(), rows);
    e.press(u"Shift+PgDown"_s);
    QCOMPARE(e.editor.cursorPosition().line, 2 * rows);
    // The first PgDown came without Shift and took the anchor along to line rows; the second
    // extends the selection from there.
    QCOMPARE(e.editor.anchorPosition().line, rows);
    e.press(u"PgUp PgUp"_s);
    QCOMPARE(e.editor.cursorPosition().line, 0);
    QCOMPARE(e.editor.firstVisibleLine(), 0);
}

// The keys below make four steps: " one", the line break, "two" and the two erased letters. Four
// undos take them back in reverse, and two redos then bring back the first two.
void TestNamesEditor::undoTakesBackOneStepAtATime()
{
    ShownEditor e(u"start"_s);
    e.press(u"End"_s);
    QTest::keyClicks(&e.editor, u" one"_s); // typing in a row: one step
    e.press(u"Return"_s);                   // a line break: a step of its own
    QTest::keyClicks(&e.editor, u"two"_s);
    e.press(u"Backspace Backspace"_s); // erasing in a row: one step
    QCOMPARE(e.text(), u"start one\nt"_s);
    e.press(u"Ctrl+Z"_s);
    QCOMPARE(e.text(), u"start one\ntwo"_s);
    e.press(u"Ctrl+Z"_s);
    QCOMPARE(e.text(), u"start one\n"_s);
    e.press(u"Ctrl+Z"_s);
    QCOMPARE(e.text(), u"start one"_s);
    e.press(u"Ctrl+Z"_s);
    QCOMPARE(e.text(), u"start"_s);
    // Undo also puts the caret back where the step began, behind "start".
    QCOMPARE(e.editor.cursorPosition(), (TextPosition{0, 5}));
    e.press(u"Ctrl+Shift+Z Ctrl+Shift+Z"_s);
    QCOMPARE(e.text(), u"start one\n"_s);
    QCOMPARE(e.editor.cursorPosition(), (TextPosition{1, 0}));
    // Typing after a move starts a new step.
    e.press(u"Up Home"_s);
    QTest::keyClicks(&e.editor, u"A"_s);
    e.press(u"End"_s);
    QTest::keyClicks(&e.editor, u"B"_s);
    e.press(u"Ctrl+Z"_s);
    // Only "B" is gone. Without the End key between them, "A" and "B" would be typing in a row,
    // which is one step.
    QCOMPARE(e.text(), u"Astart one\n"_s);
}

// A write of the whole list is kept in the undo history as its differences from the lines
// shown: every kind of change comes back exactly, also after typing on top and back and
// forth.
void TestNamesEditor::aWriteOfTheWholeListUndoesExactly_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("as many lines, every kind of line edit")
        << QStringList{u"Кино - Группа крови"_s,
                       u"same"_s,
                       u"abcabc"_s,
                       u"x"_s,
                       u"tail 🎵"_s,
                       u""_s,
                       u"Intro.mp3"_s}
        << QStringList{u"01 - Кино - Группа крови"_s,
                       u"same"_s,
                       u"abc"_s,
                       u""_s,
                       u"tail 🎶"_s,
                       u"new"_s,
                       u"intro.MP3"_s};
    QTest::newRow("one line of many") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}
                                      << QStringList{u"a"_s, u"b"_s, u"C!"_s, u"d"_s, u"e"_s};
    QTest::newRow("lines put in the middle") << QStringList{u"a"_s, u"b"_s, u"e"_s}
                                             << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    QTest::newRow("lines taken from the start")
        << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"c"_s};
    QTest::newRow("lines that moved")
        << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s} << QStringList{u"2"_s, u"1"_s, u"4"_s};
    QTest::newRow("a list and an empty one") << QStringList{u"a"_s, u"b"_s} << QStringList{};
    QTest::newRow("lines repeated")
        << QStringList{u"x"_s, u"x"_s} << QStringList{u"x"_s, u"x"_s, u"x"_s};
}

void TestNamesEditor::aWriteOfTheWholeListUndoesExactly()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    // The editor always holds a line, empty where the list is.
    const QStringList shownBefore = before.isEmpty() ? QStringList{QString()} : before;
    const QStringList shownAfter = after.isEmpty() ? QStringList{QString()} : after;
    ShownEditor e;
    e.editor.setLines(before);
    e.editor.setLines(after);
    QCOMPARE(e.editor.lines()->lines(), shownAfter);
    for (int round = 0; round < 2; ++round) {
        e.editor.undo();
        QCOMPARE(e.editor.lines()->lines(), shownBefore);
        e.editor.redo();
        QCOMPARE(e.editor.lines()->lines(), shownAfter);
    }
    e.press(u"Ctrl+Home"_s);
    QTest::keyClicks(&e.editor, u"typed "_s);
    e.editor.undo();
    e.editor.undo();
    QCOMPARE(e.editor.lines()->lines(), shownBefore);
    e.editor.redo();
    QCOMPARE(e.editor.lines()->lines(), shownAfter);
}

void TestNamesEditor::writesOfTheWholeTextAreStepsAmongTheTypedOnes()
{
    ShownEditor e;
    QTest::keyClicks(&e.editor, u"typed"_s);
    QSignalSpy changes(&e.editor, &NamesEditor::textChanged);
    e.editor.setLines({u"01 - a"_s, u"02 - b"_s, u""_s});
    QCOMPARE(changes.count(), 1);
    QTest::keyClicks(&e.editor, u"c"_s);
    e.editor.setLines({u"one"_s});
    // The same list again changes nothing that could be taken back.
    e.editor.setLines({u"one"_s});
    const QStringList walk{u"one"_s, u"01 - a\n02 - b\nc"_s, u"01 - a\n02 - b\n"_s, u"typed"_s,
                           u""_s};
    for (qsizetype i = 1; i < walk.size(); ++i) {
        e.press(u"Ctrl+Z"_s);
        QCOMPARE(e.text(), walk.at(i));
    }
    QVERIFY(!e.editor.isUndoAvailable());
    for (qsizetype i = walk.size() - 2; i >= 0; --i) {
        e.press(u"Ctrl+Shift+Z"_s);
        QCOMPARE(e.text(), walk.at(i));
    }
    QVERIFY(!e.editor.isRedoAvailable());

    // A new list leaves the view where the user reads; the caret goes to its end.
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many.append(QString::number(i));
    e.editor.setLines(many);
    e.editor.verticalScrollBar()->setValue(50);
    many.append(u"more"_s);
    e.editor.setLines(many);
    QCOMPARE(e.editor.firstVisibleLine(), 50);
    QCOMPARE(e.editor.cursorPosition(), (TextPosition{200, 4}));
    // Undone, it is shown where it changed.
    e.editor.undo();
    QCOMPARE(e.editor.cursorPosition(), (TextPosition{199, 3}));
    QVERIFY(e.editor.firstVisibleLine() > 150);
}

// The history keeps the newest steps within its budget, the oldest going first; what came
// before a step it let go can no longer be reached. Five lists of a thousand lines are
// written, each line new, with typing on the first line after each; undo goes back as far
// as it can.
namespace {
QString nameOfList(int list, int line)
{
    return QString(30, QChar(u'a' + list)) + u" %1"_s.arg(line);
}
} // namespace

void TestNamesEditor::theHistoryKeepsTheNewestStepsWithinItsBudget_data()
{
    QTest::addColumn<qsizetype>("bytes");
    QTest::addColumn<int>("wholeTextSteps");
    QTest::addColumn<QString>("oldestFirstLine");

    const qsizetype plenty = qsizetype(1) << 30;
    QTest::newRow("all within it") << plenty << 20 << u""_s;
    // The typing before the oldest write kept stays.
    QTest::newRow("three writes of the whole text") << plenty << 3 << nameOfList(1, 0);
    // A write of a thousand new lines keeps the thousand lines it replaced, some 76 KB.
    QTest::newRow("two writes' bytes") << qsizetype(200'000) << 20 << nameOfList(2, 0);
    // The newest write stays undoable, even below newer typing.
    QTest::newRow("the newest write, whatever its size")
        << qsizetype(1000) << 20 << u"typed 3"_s + nameOfList(3, 0);
}

void TestNamesEditor::theHistoryKeepsTheNewestStepsWithinItsBudget()
{
    QFETCH(qsizetype, bytes);
    QFETCH(int, wholeTextSteps);
    QFETCH(QString, oldestFirstLine);
    ShownEditor e;
    e.editor.setHistoryBudget(bytes, wholeTextSteps);
    for (int list = 0; list < 5; ++list) {
        QStringList lines;
        for (int i = 0; i < 1000; ++i)
            lines.append(nameOfList(list, i));
        e.editor.setLines(lines);
        e.press(u"Ctrl+Home"_s);
        QTest::keyClicks(&e.editor, u"typed %1"_s.arg(list));
    }
    while (e.editor.isUndoAvailable())
        e.editor.undo();
    QCOMPARE(e.editor.lines()->line(0), oldestFirstLine);
    // Every step it kept comes back.
    while (e.editor.isRedoAvailable())
        e.editor.redo();
    QCOMPARE(e.editor.lines()->line(0), u"typed 4"_s + nameOfList(4, 0));
    QCOMPARE(e.editor.lines()->line(999), nameOfList(4, 999));
}

void TestNamesEditor::inputMethodsComposeAndCommit()
{
    ShownEditor e(u"ab"_s);
    e.press(u"End"_s);
    QSignalSpy changes(&e.editor, &NamesEditor::textChanged);
    // A composition is shown, not yet in the text.
    QInputMethodEvent compose(u"e"_s, {{QInputMethodEvent::Cursor, 1, 1, {}}});
    QApplication::sendEvent(&e.editor, &compose);
    QCOMPARE(e.text(), u"ab"_s);
    QCOMPARE(changes.count(), 0);
    // The event has no composition text, so it also ends the composition: "é" takes the place of
    // the "e" shown so far and does not follow it.
    QInputMethodEvent commit;
    commit.setCommitString(u"é"_s);
    QApplication::sendEvent(&e.editor, &commit);
    QCOMPARE(e.text(), u"abé"_s);
    QCOMPARE(e.editor.cursorPosition(), (TextPosition{0, 3}));
    QInputMethodEvent next;
    next.setCommitString(u"f"_s);
    QApplication::sendEvent(&e.editor, &next);
    // An input method that replaces text before the caret.
    QInputMethodEvent replace;
    // Start -1 is relative to the caret and the length is 1: with the caret at column 4 behind
    // "abéf", the "f" is taken out and "ё" put in its place, which leaves the caret at 4.
    replace.setCommitString(u"ё"_s, -1, 1);
    QApplication::sendEvent(&e.editor, &replace);
    QCOMPARE(e.text(), u"abéё"_s);
    QCOMPARE(e.editor.inputMethodQuery(Qt::ImSurroundingText).toString(), u"abéё"_s);
    QCOMPARE(e.editor.inputMethodQuery(Qt::ImCursorPosition).toInt(), 4);
    // The replacement is a step of its own; what was committed in a row undoes together.
    e.editor.undo();
    QCOMPARE(e.text(), u"abéf"_s);
    e.editor.undo();
    QCOMPARE(e.text(), u"ab"_s);
}

void TestNamesEditor::mouseSelectsByDragAndWordByDoubleClick()
{
    ShownEditor e(u"first line\nsecond line\nthird"_s);
    // Both points are worked out before the press, because pointOf() moves the caret. The caret
    // then goes back to the start, so the check after the press proves that the press moved it.
    const QPoint from = e.pointOf({0, 2});
    const QPoint to = e.pointOf({2, 3});
    e.editor.setCursorPosition({});
    e.sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    QCOMPARE(e.editor.cursorPosition(), (TextPosition{0, 2}));
    e.sendMouse(QEvent::MouseMove, to, Qt::LeftButton);
    e.sendMouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QCOMPARE(e.editor.selectedText(), u"rst line\nsecond line\nthi"_s);

    // Column 8 lies inside "line", which takes up columns 7 to 10 of "second line".
    QTest::mouseDClick(e.editor.viewport(), Qt::LeftButton, Qt::NoModifier, e.pointOf({1, 8}));
    QCOMPARE(e.editor.selectedText(), u"line"_s);
    // A third click selects the whole line.
    QTest::mouseClick(e.editor.viewport(), Qt::LeftButton, Qt::NoModifier,
                      e.editor.cursorRect().center());
    QCOMPARE(e.editor.selectedText(), u"second line"_s);
    // Waits out the double-click interval, so that the next click starts afresh and is not taken
    // as a further one in the series.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    // A click below the last line goes to the last line.
    QTest::mouseClick(e.editor.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(300, e.editor.viewport()->height() - 2));
    // The click is far to the right and below the three lines, so the caret goes to the end of
    // "third", column 5.
    QCOMPARE(e.editor.cursorPosition(), (TextPosition{2, 5}));
}

void TestNamesEditor::droppedTextGoesWhereItIsDropped()
{
    ShownEditor e(u"one\ntwo"_s);
    // On the stack, since drag and drop events only point to the data and do not take it over. It
    // must outlive both events.
    QMimeData mime;
    mime.setText(u"A\r\nB"_s);
    const QPoint at = e.pointOf({1, 1});
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e.editor.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e.editor.viewport(), &drop);
    QVERIFY(drop.isAccepted());
    // The text goes in between "t" and "wo", and its "\r\n" becomes a single line break.
    QCOMPARE(e.text(), u"one\ntA\nBwo"_s);
    // The drop is one step, although it added a line.
    e.editor.undo();
    QCOMPARE(e.text(), u"one\ntwo"_s);
}

void TestNamesEditor::readOnlyTakesNoTyping()
{
    ShownEditor e(u"kept"_s);
    e.editor.setReadOnly(true);
    QTest::keyClicks(&e.editor, u"x"_s);
    e.press(u"Return Backspace Ctrl+V"_s);
    QCOMPARE(e.text(), u"kept"_s);
    // It still moves and copies.
    e.press(u"Shift+End Ctrl+C"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"kept"_s);
}

void TestNamesEditor::contextMenuOffersTheUsualEntries()
{
    ShownEditor e(u"abc"_s);
    e.press(u"Shift+Right"_s);
    // The caller owns the menu, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(e.editor.createStandardContextMenu());
    QStringList entries;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            entries.append(action->objectName() + (action->isEnabled() ? u"+"_s : u"-"_s));
    }
    // "+" marks an enabled entry, "-" a disabled one. Undo is enabled without any typing, since
    // setting the initial text is a step itself; redo is not, as nothing has been undone. The test
    // puts nothing on the clipboard; in a full run an earlier one has copied text.
    QCOMPARE(entries,
             (QStringList{u"edit-undo+"_s, u"edit-redo-"_s, u"edit-cut+"_s, u"edit-copy+"_s,
                          u"edit-paste+"_s, u"edit-delete+"_s, u"select-all+"_s}));
    menu->findChild<QAction *>(u"edit-delete"_s)->trigger();
    QCOMPARE(e.text(), u"bc"_s);
}

void TestNamesEditor::screenReadersReadTheCurrentLine()
{
    ShownEditor e(u"first\nsecond line"_s);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&e.editor);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().multiLine && accessible->state().editable);
    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text);
    e.press(u"Down Right Right"_s);
    // The accessible text is the caret's line alone, and offsets count from the start of that
    // line: after Down and two steps right the cursor is at 2.
    QCOMPARE(text->text(0, text->characterCount()), u"second line"_s);
    QCOMPARE(text->cursorPosition(), 2);
    QCOMPARE(accessible->text(QAccessible::Value), u"second line"_s);
    // The end offset is exclusive: 7 to 11 covers the four letters of "line".
    text->setSelection(0, 7, 11);
    QCOMPARE(e.editor.selectedText(), u"line"_s);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(7, 11));
}

void TestNamesEditor::keepsThePlainTextEditorsProperties()
{
    NamesEditor editor;
    // setProperty() returns true only for a declared property that accepted the value, so a
    // renamed property or one of another type fails here.
    QVERIFY(editor.setProperty("plainText", u"a\nb"_s));
    QCOMPARE(editor.property("plainText").toString(), u"a\nb"_s);
    QVERIFY(editor.isUndoAvailable()); // the write is one step
    QVERIFY(editor.setProperty("readOnly", true));
    QVERIFY(editor.isReadOnly());
    QCOMPARE(editor.property("lineWrapMode").value<NamesEditor::LineWrapMode>(),
             NamesEditor::NoWrap);
}

// The editor repaints only the rows a change touches: what is on the screen after a series
// of edits, moves and selections is what a full repaint draws.
void TestNamesEditor::theScreenShowsEveryChange()
{
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines.append(QString::asprintf("line %02d", i));
    ShownEditor e(lines.join(u'\n'));
    // With a tint, moving to another line changes the whole width of two rows, so a row that was
    // not repainted shows up in the comparison.
    e.editor.setCurrentLineTint(QColor(0, 0, 255, 48));
    // The short wait lets pending paint events run. The grab takes the editor's part of its window
    // as it is on the screen, without asking the editor to paint.
    const auto shownOnScreen = [&] {
        QTest::qWait(20);
        const QPoint origin = e.editor.mapTo(e.editor.window(), QPoint());
        return e.editor.screen()
            ->grabWindow(e.editor.window()->winId(), origin.x(), origin.y(), e.editor.width(),
                         e.editor.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // grab() has the whole widget painted anew into a pixmap. Both images are converted to the
    // same format, so that only the pixels count in the comparison.
    const auto fullyPainted = [&] {
        return e.editor.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Where the screen cannot be grabbed the image is null; the test then stops here and not at a
    // comparison of pixels.
    QVERIFY(!shownOnScreen().isNull());
    // A caret shown in one and not the other is the blink, not a fault.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // A flash time of 0 turns blinking off. The setting is shared by the application, and a failed
    // QCOMPARE leaves the function early, so a scope guard puts the old value back.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    const auto restoreFlash =
        qScopeGuard([flash] { QGuiApplication::styleHints()->setCursorFlashTime(flash); });
    // The steps build on one another in the same editor. Typing after "Shift+Down Shift+Down", for
    // example, replaces a selection over three lines, so all rows below it move up.
    for (const QString &keys :
         {u"Down Down End"_s, u"Return"_s, u"Backspace Up"_s, u"Shift+Down Shift+Down"_s,
          u"Left Down"_s, u"Delete Delete"_s, u"Ctrl+Z"_s, u"PgDown Up"_s, u"Ctrl+Home"_s}) {
        e.press(keys);
        e.type(u"ab"_s);
        QCOMPARE(shownOnScreen(), fullyPainted());
    }
}

// Supplies main() with a QApplication, which widgets need. The class with Q_OBJECT is defined in
// this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestNamesEditor)
#include "tst_nameseditor.moc"
