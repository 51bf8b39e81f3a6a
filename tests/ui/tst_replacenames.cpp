/*
 * Drives the replace dialog and the menu commands that change names in a started program, and
 * checks the text of the names they leave. A test sets the names, then either triggers an action
 * or passes code to inDialog, which runs it while the dialog is open, and reads the names again
 * afterwards. The preview reports through the event loop, so its count, rows and OK button are
 * mostly awaited with the QTRY macros before they are relied on. Settings are cleared before each
 * test, so remembered texts, options and sizes pass only between dialogs opened within one test.
 */
#include "core/base/messages.h"
#include "tests/support/keyqueue.h"
#include "tests/support/mnemonics.h"
#include "tests/support/modalboxes.h"
#include "tests/support/startedwindow.h"
#include "tests/support/tempdirectory.h"
#include "ui/app/programwindows.h"
#include "ui/widgets/nameseditor/namelinesmodel.h"
#include "ui/widgets/nameseditor/nameseditor.h"
#include "ui/windows/forms.h"
#include "ui/windows/main.h"
#include "ui/windows/programsettings.h"
#include "ui/windows/replacenamesdlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A program started and shown on construction, with inDialog tied to the replace command and its
// dialog. Callers check the returned bool, so that dialog code that was not carried out does not
// pass unnoticed.
struct StartedProgram : StartedWindow {
    StartedProgram()
    {
        start();
        main()->show();
    }
    bool inDialog(const std::function<void(TReplaceNamesDlg *)> &code) const
    {
        // The qualification is needed: the inDialog declared here hides the template of the same
        // name in the base.
        return StartedWindow::inDialog<TReplaceNamesDlg>("REPLACENAMES", code);
    }
};

// Finds a control by type and object name. A wrong name aborts the run, because QVERIFY expands to
// a plain return and cannot be used in a function that returns a value, and a null pointer would
// crash the caller with no hint of the name.
template <typename T> T *control(TReplaceNamesDlg *dialog, const char *name)
{
    T *found = dialog->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("the dialog has no %s", name);
    return found;
}

// Types text into a field of the dialog, over what it holds.
void type(TReplaceNamesDlg *dialog, const char *field, const QString &text)
{
    // EdFind is a combo box, so the typing goes to the line edit inside it; other fields are line
    // edits themselves. Selecting all makes the first key replace the old text, but an empty text
    // types nothing and leaves the field as it was.
    QLineEdit *edit = qstrcmp(field, "EdFind") == 0 ? control<QComboBox>(dialog, field)->lineEdit()
                                                    : control<QLineEdit>(dialog, field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// One entry for each line that would change, as "old → new"; lines without a match do not appear.
QStringList preview(TReplaceNamesDlg *dialog)
{
    QStringList rows;
    const auto *list = control<QListWidget>(dialog, "LvPreview");
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

QString count(TReplaceNamesDlg *dialog)
{
    return control<QLabel>(dialog, "LbCount")->text();
}

// Empty when the find text is accepted and no run has been stopped.
QString error(TReplaceNamesDlg *dialog)
{
    return control<QLabel>(dialog, "LbFindError")->text();
}

QPushButton *ok(TReplaceNamesDlg *dialog)
{
    return control<QPushButton>(dialog, "OKButton");
}

// Selects the editor's lines first..last, whole.
void selectLines(NamesEditor *editor, int first, int last)
{
    // Lines count from 0. The first call drops the anchor, the second moves the cursor and keeps
    // the anchor, so the selection ends before the line break of the last line: 1 and 2 select the
    // second and third names.
    editor->setCursorPosition({first, 0});
    editor->setCursorPosition({last, editor->lines()->line(last).size()}, true);
}

} // namespace

// A failed check in code given to inDialog leaves only that lambda; Qt Test still records the
// failure, while the rest of the test function goes on.
class TestReplaceNames : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        boxes.emplace();
        // Without this the find history, the ticked options and the dialog size of an earlier test
        // would be waiting in the dialog. It has to come before the window starts, which each test
        // does in its own body.
        ProgramSettings().clear();
    }
    void cleanup() { boxes.reset(); }

    void toolsAreAvailableWithNames();
    void previewShowsOldAndNewAndOkReplacesInOneUndoStep();
    void expressionGroupsGoIntoTheReplacement();
    void invalidExpressionShowsWhereAndOkIsOff();
    void selectionOnlyReplacesInTheSelectedLines();
    void selectionOnlyNeedsASelectionOfLines();
    void cancelChangesNothing();
    void replacementThatCannotEndChangesNothing_data();
    void replacementThatCannotEndChangesNothing();
    void okAppliesAtOnceWhileThePreviewCounts_data();
    void okAppliesAtOnceWhileThePreviewCounts();
    void findTextAndOptionsAreRemembered();
    void menuToolsChangeTheNamesInOneUndoStep_data();
    void menuToolsChangeTheNamesInOneUndoStep();
    void toolsInARowAreTakenBackAndDoneAgainOneByOne();
    void dialogGrowsWithThePreviewAndKeepsItsSize();
    void keysMeantForTheDialogDoNotReachTheNames();
    void everyCheckBoxHasAMnemonicOfItsOwn();

private:
    std::optional<ModalBoxes> boxes;
};

void TestReplaceNames::toolsAreAvailableWithNames()
{
    const StartedProgram s;
    const char *tools[] = {"REPLACENAMES", "CASEUPPER",     "CASELOWER",    "CASESENTENCE",
                           "CASETITLE",    "TRANSLITNAMES", "STRIPNUMBERS", "SWAPPARTS"};
    // The letter-case submenu is greyed with its commands.
    const auto letterCaseMenu = [&] {
        // A submenu is enabled or greyed through its own menu action, which is separate from the
        // commands inside it.
        return s.main()->findChild<QMenu *>(u"menuLetterCase"_s)->menuAction()->isEnabled();
    };
    for (const char *name : tools)
        QVERIFY2(!s.action(name)->isEnabled(), name);
    QVERIFY(!letterCaseMenu());
    // One name without a line break is enough to turn the tools on.
    s.main()->workLists().setNamesText(u"a"_s);
    for (const char *name : tools)
        QVERIFY2(s.action(name)->isEnabled(), name);
    QVERIFY(letterCaseMenu());
    // Emptied through the editor this time, not through the work lists, so the commands have to
    // follow edits made there as well.
    s.editor()->clear();
    for (const char *name : tools)
        QVERIFY2(!s.action(name)->isEnabled(), name);
    QVERIFY(!letterCaseMenu());
}

void TestReplaceNames::previewShowsOldAndNewAndOkReplacesInOneUndoStep()
{
    const StartedProgram s;
    // The middle line has no underscore: it must be missing from the preview and the count, and
    // come through unchanged.
    const QString before = u"01_a.mp3\nb\n02_c\n"_s;
    s.main()->workLists().setNamesText(before);
    QVERIFY(s.inDialog([](TReplaceNamesDlg *dialog) {
        QVERIFY(!ok(dialog)->isEnabled()); // nothing to find yet
        type(dialog, "EdFind", u"_"_s);
        type(dialog, "EdReplace", u" - "_s);
        // The count arrives through the event loop. Once it has the expected value, the preview
        // and the OK button can be compared without waiting.
        QTRY_COMPARE(count(dialog), u"Изменится строк: 2"_s);
        QCOMPARE(preview(dialog), (QStringList{u"01_a.mp3 → 01 - a.mp3"_s, u"02_c → 02 - c"_s}));
        QVERIFY(ok(dialog)->isEnabled());
        QTest::mouseClick(ok(dialog), Qt::LeftButton);
    }));
    QCOMPARE(s.main()->workLists().namesText(), u"01 - a.mp3\nb\n02 - c\n"_s);
    // A single undo brings back both changed lines, which shows they were replaced as one step.
    s.editor()->undo();
    QCOMPARE(s.main()->workLists().namesText(), before);
}

void TestReplaceNames::expressionGroupsGoIntoTheReplacement()
{
    const StartedProgram s;
    s.main()->workLists().setNamesText(u"Кино - Звезда\nDDT - Осень"_s);
    QVERIFY(s.inDialog([](TReplaceNamesDlg *dialog) {
        control<QCheckBox>(dialog, "CbRegExp")->setChecked(true);
        // For "Кино - Звезда" the first group is "Кино" and the second "Звезда", so the
        // replacement gives "Звезда (Кино)".
        type(dialog, "EdFind", u"^(.+) - (.+)$"_s);
        type(dialog, "EdReplace", u"\\2 (\\1)"_s);
        QTRY_COMPARE(count(dialog), u"Изменится строк: 2"_s);
        // Enter in the find field is OK.
        QTest::keyClick(control<QComboBox>(dialog, "EdFind")->lineEdit(), Qt::Key_Return);
    }));
    QCOMPARE(s.main()->workLists().namesText(), u"Звезда (Кино)\nОсень (DDT)"_s);
}

void TestReplaceNames::invalidExpressionShowsWhereAndOkIsOff()
{
    const StartedProgram s;
    s.main()->workLists().setNamesText(u"a(b\n"_s);
    QVERIFY(s.inDialog([](TReplaceNamesDlg *dialog) {
        type(dialog, "EdFind", u"a(b"_s);
        QTRY_COMPARE(count(dialog), u"Изменится строк: 1"_s); // as plain text it is fine
        // Ticking the box must check the text already in the field again, without another key. The
        // error is compared at once, so it may not wait for a preview run.
        control<QCheckBox>(dialog, "CbRegExp")->setChecked(true);
        // Position 3 is the end of the three-character expression, where the closing parenthesis
        // is missing. The explanation that follows the position is left open.
        QVERIFY(error(dialog).startsWith(u"Ошибка в выражении, позиция 3: "_s));
        QVERIFY(!ok(dialog)->isEnabled());
        QVERIFY(preview(dialog).isEmpty());
        QTest::keyClick(dialog, Qt::Key_Return); // OK is off: Enter does not apply
        QVERIFY(dialog->isVisible());
        // Typed as a\(b, which as an expression matches the literal text a(b, so the line has
        // something to replace again.
        type(dialog, "EdFind", u"a\\(b"_s); // corrected
        QVERIFY(error(dialog).isEmpty());
        QTRY_VERIFY(ok(dialog)->isEnabled());
        dialog->reject();
    }));
    QCOMPARE(s.main()->workLists().namesText(), u"a(b\n"_s);
}

void TestReplaceNames::selectionOnlyReplacesInTheSelectedLines()
{
    const StartedProgram s;
    s.main()->workLists().setNamesText(u"a_1\na_2\na_3\na_4\n"_s);
    // Selects a_2 and a_3, as lines are counted from 0.
    selectLines(s.editor(), 1, 2);
    QVERIFY(s.inDialog([](TReplaceNamesDlg *dialog) {
        auto *selectionOnly = control<QCheckBox>(dialog, "CbSelectionOnly");
        QVERIFY(selectionOnly->isEnabled());
        type(dialog, "EdFind", u"_"_s);
        // The dialog opens with the box unticked even though lines are selected, so all four lines
        // count until it is ticked.
        QTRY_COMPARE(count(dialog), u"Изменится строк: 4"_s);
        selectionOnly->setChecked(true);
        QTRY_COMPARE(count(dialog), u"Изменится строк: 2"_s);
        QCOMPARE(preview(dialog), (QStringList{u"a_2 → a2"_s, u"a_3 → a3"_s}));
        QTest::mouseClick(ok(dialog), Qt::LeftButton);
    }));
    // The replacement was left empty, so the underscore is simply removed, and only in the two
    // selected lines.
    QCOMPARE(s.main()->workLists().namesText(), u"a_1\na2\na3\na_4\n"_s);
}

void TestReplaceNames::selectionOnlyNeedsASelectionOfLines()
{
    const StartedProgram s;
    s.main()->workLists().setNamesText(u"a_1\na_2\n"_s);
    s.editor()->setCursorPosition({0, 0});
    // Two characters within one line are no selection of lines, so the box stays off.
    s.editor()->setCursorPosition({0, 2}, true); // inside line 1
    QVERIFY(s.inDialog([](TReplaceNamesDlg *dialog) {
        QVERIFY(!control<QCheckBox>(dialog, "CbSelectionOnly")->isEnabled());
        dialog->reject();
    }));
    // From the start of line 1 to the start of line 2: line 1 alone, which is no span.
    s.editor()->setCursorPosition({0, 0});
    s.editor()->setCursorPosition({1, 0}, true);
    QVERIFY(s.inDialog([](TReplaceNamesDlg *dialog) {
        QVERIFY(control<QCheckBox>(dialog, "CbSelectionOnly")->isEnabled());
        control<QCheckBox>(dialog, "CbSelectionOnly")->setChecked(true);
        type(dialog, "EdFind", u"_"_s);
        QTRY_COMPARE(count(dialog), u"Изменится строк: 1"_s);
        QCOMPARE(preview(dialog), QStringList{u"a_1 → a1"_s});
        dialog->reject();
    }));
}

void TestReplaceNames::cancelChangesNothing()
{
    const StartedProgram s;
    s.main()->workLists().setNamesText(u"a_b\n"_s);
    // Taken after the names are set, as that may add steps of its own; only the difference made by
    // the dialog matters.
    const int undoSteps = s.editor()->availableUndoSteps();
    QVERIFY(s.inDialog([](TReplaceNamesDlg *dialog) {
        type(dialog, "EdFind", u"_"_s);
        QTRY_COMPARE(count(dialog), u"Изменится строк: 1"_s);
        QTest::mouseClick(control<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
    }));
    QCOMPARE(s.main()->workLists().namesText(), u"a_b\n"_s);
    QCOMPARE(s.editor()->availableUndoSteps(), undoSteps);
    QVERIFY(!ProgramSettings().contains(u"replace/finds"_s)); // only OK remembers
}

void TestReplaceNames::replacementThatCannotEndChangesNothing_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("message");
    // Nested repeats let the 60 letters be split in a huge number of ways, and the b at the end
    // makes every one fail, so the search is stopped. The first line, "aa", does match: it must
    // stay unchanged all the same. The message counts lines from 1.
    QTest::newRow("runaway expression")
        << u"(a+)+$"_s << u"x"_s << u"aa\n"_s + QString(60, u'a') + u"b\nc\n"_s
        << u"Выражение слишком сложное: поиск остановлен на строке 2. Ничего не изменено."_s;
    // Every character nine times over: 36,000 characters a line.
    QTest::newRow("line grown past the limit")
        << u"."_s << u"\\0\\0\\0\\0\\0\\0\\0\\0\\0"_s << u"ab\n"_s + QString(4000, u'c') + u"\n"_s
        << u"После замены строка 2 стала бы длиннее 4096 символов. Ничего не изменено."_s;
}

// A runaway expression and a line that would outgrow what a names line may hold end the
// run with a message under the field; the preview stays empty and OK off.
void TestReplaceNames::replacementThatCannotEndChangesNothing()
{
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, names);
    QFETCH(QString, message);
    const StartedProgram s;
    s.main()->workLists().setNamesText(names);
    QVERIFY(s.inDialog([&](TReplaceNamesDlg *dialog) {
        control<QCheckBox>(dialog, "CbRegExp")->setChecked(true);
        type(dialog, "EdReplace", replacement);
        // The find text goes in last, when the expression mode and the replacement are already
        // set, so the final run works on the complete input.
        type(dialog, "EdFind", find);
        QTRY_COMPARE(error(dialog), message);
        QVERIFY(!ok(dialog)->isEnabled());
        QVERIFY(preview(dialog).isEmpty());
        // The first line could have been replaced before the run stopped, yet no partial count may
        // remain.
        QCOMPARE(count(dialog), u"Изменится строк: 0"_s);
        // With OK off, Enter must neither apply nor close the dialog.
        QTest::keyClick(dialog, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        dialog->reject();
    }));
    QCOMPARE(s.main()->workLists().namesText(), names);
}

// OK closes the dialog at once, also while the preview still counts: the lines are
// replaced once it is gone, and an expression that runs away there changes nothing and
// says so.
void TestReplaceNames::okAppliesAtOnceWhileThePreviewCounts_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("error");
    // So many lines that the preview cannot be done by the time OK is clicked.
    const QStringList many(200000, u"song_name"_s);
    QTest::newRow("many lines") << u"_"_s << QString() << false << many.join(u'\n')
                                << QStringList(200000, u"songname"_s).join(u'\n') << QString();
    const QString runaway = u"aa\n"_s + QString(60, u'a') + u"b\nc\n"_s;
    QTest::newRow("a runaway expression")
        << u"(a+)+$"_s << QString() << true << runaway << runaway
        << u"Выражение слишком сложное: поиск остановлен на строке 2. Ничего не изменено."_s;
    const QString grown = u"ab\n"_s + QString(4000, u'c') + u"\n"_s;
    QTest::newRow("a line grown past the limit")
        << u"."_s << u"\\0\\0\\0\\0\\0\\0\\0\\0\\0"_s << true << grown << grown
        << u"После замены строка 2 стала бы длиннее 4096 символов. Ничего не изменено."_s;
}

void TestReplaceNames::okAppliesAtOnceWhileThePreviewCounts()
{
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(bool, regExp);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, error);
    const StartedProgram s;
    s.main()->workLists().setNamesText(before);
    QVERIFY(s.inDialog([&](TReplaceNamesDlg *dialog) {
        control<QCheckBox>(dialog, "CbRegExp")->setChecked(regExp);
        type(dialog, "EdReplace", replacement);
        // Sets the whole text at once, where typing would start a run for each key. No event loop
        // turns between this and the click, so the run is still open when OK is pressed.
        control<QComboBox>(dialog, "EdFind")->setEditText(find);
        QVERIFY(!dialog->finished()); // its run reports through the event loop
        QTest::mouseClick(ok(dialog), Qt::LeftButton);
        // The click itself has to close the dialog, without waiting for the preview.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), QDialog::Accepted);
    }));
    // Read as soon as inDialog returns: the replacement, or its refusal, must be complete by then.
    QCOMPARE(s.main()->workLists().namesText(), after);
    QStringList shown;
    // The dialog with its error label is gone, so the message has to come in a box of its own. A
    // row with an empty error allows no box.
    for (const ModalBoxes::Shown &box : boxes->takeShown())
        shown.append(box.text);
    QCOMPARE(shown, error.isEmpty() ? QStringList() : QStringList{error});
}

void TestReplaceNames::findTextAndOptionsAreRemembered()
{
    const StartedProgram s;
    s.main()->workLists().setNamesText(u"a-b\n"_s);
    // Only the second text changes anything: x and y match nothing, and the last "-" meets names
    // that already read a+b. All are confirmed with OK, so all are remembered. The repeated "-"
    // must move to the front and not appear twice.
    for (const QString &find : {u"x"_s, u"-"_s, u"y"_s, u"-"_s}) {
        QVERIFY(s.inDialog([&](TReplaceNamesDlg *dialog) {
            type(dialog, "EdFind", find);
            type(dialog, "EdReplace", u"+"_s);
            control<QCheckBox>(dialog, "CbCaseSensitive")->setChecked(true);
            // Waits for the end of the run and not for a count, which differs from round to round.
            QTRY_VERIFY(dialog->finished());
            QTest::mouseClick(ok(dialog), Qt::LeftButton);
        }));
    }
    QCOMPARE(s.main()->workLists().namesText(), u"a+b\n"_s);
    QVERIFY(s.inDialog([](TReplaceNamesDlg *dialog) {
        auto *find = control<QComboBox>(dialog, "EdFind");
        QCOMPARE(find->currentText(), u"-"_s);
        QStringList entries;
        for (int i = 0; i < find->count(); ++i)
            entries.append(find->itemText(i));
        QCOMPARE(entries, (QStringList{u"-"_s, u"y"_s, u"x"_s})); // newest first, once each
        QCOMPARE(control<QLineEdit>(dialog, "EdReplace")->text(), u"+"_s);
        QVERIFY(control<QCheckBox>(dialog, "CbCaseSensitive")->isChecked());
        // The expression box was not ticked in any round, so it must come back unticked while the
        // case box comes back ticked.
        QVERIFY(!control<QCheckBox>(dialog, "CbRegExp")->isChecked());
        dialog->reject();
    }));
}

void TestReplaceNames::menuToolsChangeTheNamesInOneUndoStep_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The extension keeps its case and the empty line stays. "abc" has no extension and changes as
    // a whole.
    QTest::newRow("upper") << u"CASEUPPER"_s << u"кино - звезда.mp3\n\nabc"_s
                           << u"КИНО - ЗВЕЗДА.mp3\n\nABC"_s;
    // The upper-case extension shows that the command leaves it alone and does not just put it in
    // lower case.
    QTest::newRow("lower") << u"CASELOWER"_s << u"ABC.MP3\n"_s << u"abc.MP3\n"_s;
    QTest::newRow("sentence") << u"CASESENTENCE"_s << u"ОДИН ДВА\n"_s << u"Один два\n"_s;
    // A letter after a parenthesis starts a word, while the letter in "1-й" follows a digit and a
    // hyphen and stays small.
    QTest::newRow("title") << u"CASETITLE"_s << u"мы (live) - 1-й раз\n"_s
                           << u"Мы (Live) - 1-й Раз\n"_s;
    QTest::newRow("transliteration")
        << u"TRANSLITNAMES"_s << u"Кино - Группа крови.mp3\n"_s << u"Kino - Gruppa krovi.mp3\n"_s;
    // A number in front of a title goes, but a name that is nothing but a number is kept, or the
    // line would be left empty.
    QTest::newRow("strip numbers")
        << u"STRIPNUMBERS"_s << u"01 - Intro.mp3\n1999\n"_s << u"Intro.mp3\n1999\n"_s;
    // The parts change places around " - " and the extension stays at the end; a name without the
    // separator is left as it is.
    QTest::newRow("swap parts") << u"SWAPPARTS"_s << u"Кино - Звезда.mp3\nx\n"_s
                                << u"Звезда - Кино.mp3\nx\n"_s;
}

void TestReplaceNames::menuToolsChangeTheNamesInOneUndoStep()
{
    QFETCH(QString, action);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const StartedProgram s;
    s.main()->workLists().setNamesText(before);
    // The temporary byte array lives until the end of the full expression, so the pointer into it
    // holds during the call.
    s.action(action.toLatin1().constData())->trigger();
    QCOMPARE(s.main()->workLists().namesText(), after);
    s.editor()->undo();
    QCOMPARE(s.main()->workLists().namesText(), before);
}

// Replace, letter case, transliteration, swap and numbering one after the other: Ctrl+Z
// walks back through each list they made to the first, Ctrl+Shift+Z forward to the last.
void TestReplaceNames::toolsInARowAreTakenBackAndDoneAgainOneByOne()
{
    const StartedProgram s;
    const QString first = u"кино_-_звезда.mp3\nддт_-_осень.mp3\n"_s;
    s.main()->workLists().setNamesText(first);
    // Collects each list in turn, the starting one included, as the expected states for the walk
    // back and forward.
    QStringList made{first};
    QVERIFY(s.inDialog([](TReplaceNamesDlg *dialog) {
        type(dialog, "EdFind", u"_"_s);
        type(dialog, "EdReplace", u" "_s);
        QTRY_VERIFY(dialog->finished());
        QTest::mouseClick(ok(dialog), Qt::LeftButton);
    }));
    made.append(s.main()->workLists().namesText());
    // The order matters: the swap needs the " - " that the replacement made from "_-_". The first
    // name goes from "кино - звезда" to "Кино - Звезда", "Kino - Zvezda", "Zvezda - Kino" and at
    // last "01 - Zvezda - Kino".
    for (const char *tool : {"CASETITLE", "TRANSLITNAMES", "SWAPPARTS", "ADDNUMER"}) {
        s.action(tool)->trigger();
        made.append(s.main()->workLists().namesText());
    }
    QCOMPARE(made.constLast(), u"01 - Zvezda - Kino.mp3\n02 - Osen - Ddt.mp3\n"_s);
    s.editor()->setFocus();
    // The last list is the one on screen, so the first undo must give the one before it: with six
    // lists the index starts at 4.
    for (qsizetype i = made.size() - 2; i >= 0; --i) {
        QTest::keyClick(s.editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.main()->workLists().namesText(), made.at(i));
    }
    // The undo loop ended at index 0, so the first redo leads to index 1.
    for (qsizetype i = 1; i < made.size(); ++i) {
        QTest::keyClick(s.editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.main()->workLists().namesText(), made.at(i));
    }
}

// The dialog opens at its layout's size and never gets smaller; made larger, the fields
// and the preview take the added width, the preview the added height, the count and the
// buttons go down with the bottom edge. Its size comes back the next time.
void TestReplaceNames::dialogGrowsWithThePreviewAndKeepsItsSize()
{
    const StartedProgram s;
    s.main()->workLists().setNamesText(u"a_b\n"_s);
    QSize grown;
    QVERIFY(s.inDialog([&](TReplaceNamesDlg *dialog) {
        // The settings were cleared before the test, so no remembered size replaces that of the
        // layout.
        QCOMPARE(dialog->size(), Forms::scaled(dialog, QSize(560, 464)));
        QCOMPARE(dialog->minimumSize(), dialog->size());
        QMap<QString, QRect> designed;
        // Only direct children: their geometry is relative to the dialog, while that of inner
        // widgets, such as a list's viewport, is relative to their parent.
        for (const QWidget *control : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            designed[control->objectName()] = control->geometry();
        grown = dialog->size() + QSize(300, 200);
        dialog->resize(grown);
        // Gives the change and not a rectangle on screen: x and y say how far the control moved,
        // width and height how much it grew. QRect(300, 200, 0, 0) is a control that moved with
        // the corner and kept its size.
        const auto moved = [&](const char *name) {
            const QRect now = control<QWidget>(dialog, name)->geometry();
            const QRect was = designed.value(QLatin1String(name));
            return QRect(now.x() - was.x(), now.y() - was.y(), now.width() - was.width(),
                         now.height() - was.height());
        };
        QCOMPARE(moved("LvPreview"), QRect(0, 0, 300, 200));
        for (const char *name : {"EdFind", "EdReplace", "LbFindError", "CbSelectionOnly"})
            QCOMPARE(moved(name), QRect(0, 0, 300, 0));
        for (const char *name : {"OKButton", "CancelButton"})
            QCOMPARE(moved(name), QRect(300, 200, 0, 0));
        QCOMPARE(moved("LbCount"), QRect(0, 200, 0, 0));
        // A default QRect equals QRect(0, 0, 0, 0), so these neither moved nor grew.
        for (const char *name : {"LbFind", "LbReplace", "CbCaseSensitive", "CbRegExp", "LbPreview"})
            QCOMPARE(moved(name), QRect());
        dialog->reject();
    }));
    // The first dialog was closed with reject(), so the size must be kept without OK, unlike the
    // find text.
    QVERIFY(s.inDialog([&](TReplaceNamesDlg *dialog) {
        QCOMPARE(dialog->size(), grown);
        dialog->reject();
    }));
}

// A second Enter typed while the dialog closes, and the repeats of an Enter held down in
// it, were meant for the dialog: the names get no empty line from them.
void TestReplaceNames::keysMeantForTheDialogDoNotReachTheNames()
{
    const StartedProgram s;
    s.main()->workLists().setNamesText(u"a_1\na_2"_s);
    s.editor()->setFocus();
    QVERIFY(s.inDialog([&](TReplaceNamesDlg *dialog) {
        type(dialog, "EdFind", u"_"_s);
        QTRY_VERIFY(dialog->finished());
        // Both keys are posted before the Enter that closes the dialog, so that they are already
        // waiting for the editor when it closes.
        KeyQueue::post(s.editor(), Qt::Key_Return, u"\r"_s);
        KeyQueue::post(s.editor(), Qt::Key_X, u"x"_s);
        QTest::keyClick(control<QComboBox>(dialog, "EdFind")->lineEdit(), Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
    }));
    // Delivers whatever is still queued, so that the comparison cannot pass merely because the
    // keys had not arrived yet.
    QApplication::processEvents();
    QCOMPARE(s.main()->workLists().namesText(), u"a1\na2"_s);
    s.editor()->setFocus();
    // Repeats of an Enter still held down after the dialog has gone must be dropped as well, even
    // with the focus in the editor.
    KeyQueue::repeat(s.editor(), Qt::Key_Return, u"\r"_s);
    QCOMPARE(s.main()->workLists().namesText(), u"a1\na2"_s);
    // A key pressed in the editor itself types as ever.
    QTest::keyClick(s.editor(), Qt::Key_Return);
    // A new press is typed again, so the dropping of keys ends and does not lock the editor.
    QCOMPARE(s.main()->workLists().namesText(), u"a1\na2\n"_s);
}

// Alt and a letter ticks each check box; no two controls share a letter.
void TestReplaceNames::everyCheckBoxHasAMnemonicOfItsOwn()
{
    const StartedProgram s;
    s.main()->workLists().setNamesText(u"a_1\na_2\n"_s);
    // With whole lines selected the selection box is enabled too, so all three boxes are in their
    // usable state.
    selectLines(s.editor(), 0, 1);
    QVERIFY(s.inDialog([](TReplaceNamesDlg *dialog) {
        QStringList texts;
        for (const QCheckBox *box : dialog->findChildren<QCheckBox *>())
            texts.append(box->text());
        // The order in which children are found is not what is tested, so the texts are sorted
        // before they are compared.
        texts.sort();
        QCOMPARE(texts, (QStringList{u"&Регулярное выражение"_s, u"&Только выделенные строки"_s,
                                     u"&Учитывать регистр"_s}));
        const QMultiMap<QChar, QString> marks = mnemonicsOf(dialog);
        // The map has one entry for each marked control and repeats a letter that is shared. As
        // many different letters as entries means that none is shared.
        QCOMPARE(QSet<QChar>(marks.keyBegin(), marks.keyEnd()).size(), marks.size());
        auto *caseSensitive = control<QCheckBox>(dialog, "CbCaseSensitive");
        const bool was = caseSensitive->isChecked();
        // Qt's key code for such a letter is the Unicode value of its capital, so the key is given
        // as the capital and the typed text as the small letter.
        QTest::sendKeyEvent(QTest::Click, dialog, Qt::Key(QChar(u'У').unicode()), u"у"_s,
                            Qt::AltModifier);
        QTRY_COMPARE(caseSensitive->isChecked(), !was); // a click shown for a moment
        dialog->reject();
    }));
}

QTEST_MAIN(TestReplaceNames)
#include "tst_replacenames.moc"
