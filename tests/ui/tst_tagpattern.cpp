/*
 * Drives the dialog that builds file names from tags by a pattern, and the menu that chooses the
 * tags' code page, in a started program with files in a temporary folder. A test starts the
 * program on its files and hands inDialog() a callback that types and clicks in the dialog;
 * afterwards it compares the names list and the stored settings. The helpers find widgets by
 * object name, so a renamed widget shows up when the tests run, not when they compile. Settings
 * last from one dialog to the next within a test and are cleared before another test.
 */
#include "core/text/codepage.h"
#include "tests/support/modalboxes.h"
#include "tests/support/startedwindow.h"
#include "tests/support/tempdirectory.h"
#include "ui/app/programwindows.h"
#include "ui/widgets/filelistbox.h"
#include "ui/widgets/nameseditor/nameseditor.h"
#include "ui/windows/main.h"
#include "ui/windows/programsettings.h"
#include "ui/windows/tagpatterndlg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// An ID3v1.1 record after some audio bytes.
QByteArray id3v1File(const QByteArray &artist, const QByteArray &title, char track = 0)
{
    // The record has to be the last 128 bytes: 3 for "TAG", 30 + 30 for the two texts, 63 zeros,
    // the track and the genre. The zeros cover album, year and a 28-byte comment, and the last of
    // them is the ID3v1.1 mark that makes the next byte a track number. leftJustified() pads but
    // does not cut, so a text over 30 bytes would shift what follows.
    return QByteArray(500, 'x') + "TAG" + title.leftJustified(30, '\0') +
           artist.leftJustified(30, '\0') + QByteArray(30 + 4 + 28 + 1, '\0') + track + '\xff';
}

// A program running on the given files. They are written before start(), so the folder is filled
// when the program comes up. Settings are not touched here: a second StartedProgram in the same
// test reads what the first one stored.
struct StartedProgram : StartedWindow {
    explicit StartedProgram(const QMap<QString, QByteArray> &files)
    {
        // A key is a path below the temporary folder, so "Кино/1988/a.mp3" puts a file two folders
        // down.
        for (auto it = files.begin(); it != files.end(); ++it)
            dir.write(it.key(), it.value());
        start();
        main()->show();
    }
    // The callback returns void because a failed QCOMPARE or QVERIFY leaves its function with a
    // plain return. Such a failure ends the callback only, and the test function goes on after
    // inDialog(); the callback is also what closes the dialog, by OK, Cancel, a key or reject().
    bool inDialog(const std::function<void(TTagPatternDlg *)> &code) const
    {
        return StartedWindow::inDialog<TTagPatternDlg>("READTAGS", code);
    }
};

QComboBox *patternsOf(TTagPatternDlg *dialog)
{
    return dialog->findChild<QComboBox *>(u"EdPattern"_s);
}

// Typing, the cursor and Enter belong to the box's inner line edit. lineEdit() is null for a box
// that is not editable, so the helper relies on the dialog's box being editable.
QLineEdit *patternOf(TTagPatternDlg *dialog)
{
    return patternsOf(dialog)->lineEdit();
}

QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// An empty string stands for a pattern without mistakes. The label's text is read, not whether the
// label is visible.
QString problemOf(TTagPatternDlg *dialog)
{
    return dialog->findChild<QLabel *>(u"LbPatternError"_s)->text();
}

// findChild() gives null when the name or the class does not match, and the callers use the result
// unchecked.
QPushButton *button(TTagPatternDlg *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}

// The preview's rows: file, tab, name, and a tab and the note where there is one.
QStringList preview(TTagPatternDlg *dialog)
{
    QStringList rows;
    const auto *tree = dialog->findChild<QTreeWidget *>(u"TvPreview"_s);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree->topLevelItem(i);
        rows.append(item->text(0) + u'\t' + item->text(1));
        if (!item->text(2).isEmpty())
            rows.last() += u'\t' + item->text(2);
    }
    return rows;
}

// Three cases in one folder: full tags, a tag with an empty artist, and no tag at all, since 700
// bytes of 'x' have no "TAG" 128 bytes from the end. The rows and names are compared in the order
// a, b, c.
const QMap<QString, QByteArray> album{{u"a.mp3"_s, id3v1File("AC/DC", "Thunderstruck", 1)},
                                      {u"b.mp3"_s, id3v1File("", "No Artist", 2)},
                                      {u"c.mp3"_s, QByteArray(700, 'x')}};

} // namespace

class TestTagPattern : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this before each test function, and before each row of one with data. Without the
    // clearing, a pattern, dialog size or code page kept by one test would change what the next
    // one finds.
    void init()
    {
        boxes.emplace();
        ProgramSettings().clear();
    }
    void cleanup() { boxes.reset(); }

    void availableExactlyWithTheTagCommand();
    void insertingFieldsMovesThePreviewAndOkFillsTheNames();
    void treeShowsEachFileByItsPathAndItsFolderByName();
    void cancelChangesNothing();
    void previewShowsTheFirstTenFiles();
    void emptyPatternCannotBeAccepted();
    void patternMistakesAreShownAndKeepOkOff_data();
    void patternMistakesAreShownAndKeepOkOff();
    void lastTenPatternsAndTheDefaultAreOffered();
    void patternOfEarlierVersionsIsOffered();
    void dialogGrowsAndKeepsItsSize();
    void codePageMenuChoosesOneAndRemembersIt();
    void unknownRememberedCodePageIsAutomatic();
    void anotherCodePageRereadsTheFolder();

private:
    // Optional so that the object is made anew in init() and destroyed in cleanup(), instead of
    // living as long as the test class.
    std::optional<ModalBoxes> boxes;
};

// Both commands must be off for a folder without MP3 files and come on together once one is there.
void TestTagPattern::availableExactlyWithTheTagCommand()
{
    StartedProgram s({{u"notes.txt"_s, QByteArray()}});
    QVERIFY(!s.action("READTAGS")->isEnabled());
    s.dir.write(u"a.mp3"_s);
    // The file was added after the program had started, so the list is read again before the
    // actions are checked.
    s.main()->workLists().refreshFiles();
    QVERIFY(s.action("READMP3TAG")->isEnabled());
    QVERIFY(s.action("READTAGS")->isEnabled());
    QCOMPARE(s.action("READTAGS")->text(), u"Загрузить имена по &шаблону тэгов…"_s);
    QCOMPARE(s.action("READTAGS")->property("category").toString(), u"Data"_s);
}

// Follows one pattern from the default through inserted fields to the filled names, a single undo,
// and the pattern's return in the next dialog.
void TestTagPattern::insertingFieldsMovesThePreviewAndOkFillsTheNames()
{
    const StartedProgram s(album);
    s.main()->workLists().setNamesText(u"before\n"_s);
    QVERIFY(s.inDialog([](TTagPatternDlg *dialog) {
        QLineEdit *pattern = patternOf(dialog);
        QCOMPARE(pattern->text(), u"{artist} - {title}"_s);
        // Three rules show here: the slash in "AC/DC" becomes a hyphen, as a file name cannot hold
        // it; an empty artist takes the " - " after it along; and a file without tags keeps its
        // own name, with a note.
        QCOMPARE(preview(dialog), (QStringList{u"a.mp3\tAC-DC - Thunderstruck"_s,
                                               u"b.mp3\tNo Artist"_s, u"c.mp3\tc\tбез тэгов"_s}));
        // A field goes in at the cursor.
        pattern->setCursorPosition(0);
        QTest::mouseClick(button(dialog, "BtnTrack"), Qt::LeftButton);
        // The dot lands behind "{track}" only if the button leaves the cursor after the field it
        // inserted.
        QTest::keyClicks(pattern, u". "_s);
        QCOMPARE(pattern->text(), u"{track}. {artist} - {title}"_s);
        // The track is padded to two digits, 1 to "01". For b.mp3 the empty artist now stands
        // between two separators: the ". " before it goes and the " - " after it stays, giving "02
        // - No Artist".
        QCOMPARE(preview(dialog),
                 (QStringList{u"a.mp3\t01. AC-DC - Thunderstruck"_s, u"b.mp3\t02 - No Artist"_s,
                              u"c.mp3\tc\tбез тэгов"_s}));
        // Moves the cursor to the end without selecting; a selection would be replaced by the
        // space typed next.
        pattern->end(false);
        QTest::keyClicks(pattern, u" "_s);
        QTest::mouseClick(button(dialog, "BtnFileName"), Qt::LeftButton);
        QCOMPARE(pattern->text(), u"{track}. {artist} - {title} {filename}"_s);
        // Even with {filename} in the pattern, a file without tags shows its plain name and the
        // note, not a name built from the pattern.
        QCOMPARE(preview(dialog).at(2), u"c.mp3\tc\tбез тэгов"_s);
        QTest::mouseClick(button(dialog, "OKButton"), Qt::LeftButton);
    }));
    QCOMPARE(s.main()->workLists().namesText(),
             u"01. AC-DC - Thunderstruck a\n02 - No Artist b\nc\n"_s);
    // The list held one name for three files before; now the counts match and renaming becomes
    // possible.
    QCOMPARE(s.main()->workLists().nameCount(), s.main()->workLists().fileCount());
    QVERIFY(s.action("RENAME")->isEnabled());
    // The whole fill must be one undo step, or a single undo would leave some of the new names
    // instead of "before".
    s.editor()->undo(); // one step
    QCOMPARE(s.main()->workLists().namesText(), u"before\n"_s);

    // The next time the dialog starts with the accepted pattern.
    QVERIFY(s.inDialog([](TTagPatternDlg *dialog) {
        QCOMPARE(patternOf(dialog)->text(), u"{track}. {artist} - {title} {filename}"_s);
        dialog->reject();
    }));
    // The second dialog was rejected, so the list holds the one accepted pattern, without the
    // default.
    QCOMPARE(ProgramSettings().value(u"tags/patterns"_s).toStringList(),
             QStringList{u"{track}. {artist} - {title} {filename}"_s});
    // No message box may have appeared on the way, neither for the untagged file nor for the
    // replaced names.
    QCOMPARE(boxes->takeShown(), {});
}

// Cancel and Escape must leave both the names and the stored patterns alone. The second dialog
// opens with the default again, which shows that the discarded "{album}" was not kept in memory
// either.
void TestTagPattern::cancelChangesNothing()
{
    const StartedProgram s(album);
    s.main()->workLists().setNamesText(u"kept\n"_s);
    QVERIFY(s.inDialog([](TTagPatternDlg *dialog) {
        patternOf(dialog)->setText(u"{album}"_s);
        QTest::mouseClick(button(dialog, "CancelButton"), Qt::LeftButton);
    }));
    QCOMPARE(s.main()->workLists().namesText(), u"kept\n"_s);
    QVERIFY(!ProgramSettings().contains(u"tags/patterns"_s));
    QVERIFY(s.inDialog([](TTagPatternDlg *dialog) {
        QCOMPARE(patternOf(dialog)->text(), u"{artist} - {title}"_s);
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
    QCOMPARE(s.main()->workLists().namesText(), u"kept\n"_s);
}

void TestTagPattern::previewShowsTheFirstTenFiles()
{
    QMap<QString, QByteArray> files;
    // The number is padded to two digits so that sorting by name is also sorting by number;
    // otherwise "10.mp3" would come before "2.mp3" and the tenth row would be another file.
    for (int i = 1; i <= 12; ++i)
        files.insert(u"%1.mp3"_s.arg(i, 2, 10, QChar(u'0')), id3v1File("A", QByteArray::number(i)));
    const StartedProgram s(files);
    QVERIFY(s.inDialog([](TTagPatternDlg *dialog) {
        const QStringList rows = preview(dialog);
        QCOMPARE(rows.size(), 10);
        QCOMPARE(rows.first(), u"01.mp3\tA - 1"_s);
        QCOMPARE(rows.last(), u"10.mp3\tA - 10"_s);
        QTest::keyClick(patternOf(dialog), Qt::Key_Return); // Enter is OK
    }));
    // The limit of ten is the preview's alone: all twelve files get a name, the last one "A - 12".
    QCOMPARE(s.main()->workLists().nameCount(), 12);
    QVERIFY(s.main()->workLists().namesText().endsWith(u"A - 12\n"_s));
}

void TestTagPattern::emptyPatternCannotBeAccepted()
{
    const StartedProgram s(album);
    QVERIFY(s.inDialog([](TTagPatternDlg *dialog) {
        // Spaces alone count as empty. The preview still lists its three files, while "x", a
        // pattern without any field, is enough to turn OK on.
        patternOf(dialog)->setText(u"  "_s);
        QVERIFY(!button(dialog, "OKButton")->isEnabled());
        QCOMPARE(preview(dialog).size(), 3);
        patternOf(dialog)->setText(u"x"_s);
        QVERIFY(button(dialog, "OKButton")->isEnabled());
        dialog->reject();
    }));
    QCOMPARE(s.main()->workLists().namesText(), QString());
}

// With the subfolders the preview shows each file by its path below the chosen folder, and
// {folder} (its button "Папка") gives each file's own folder's name.
void TestTagPattern::treeShowsEachFileByItsPathAndItsFolderByName()
{
    // Both files are called a.mp3, so only their paths tell them apart in the preview. {folder}
    // gives the innermost folder, "1988", and not "Кино" above it.
    const StartedProgram s({{u"Кино/1988/a.mp3"_s, id3v1File("Kino", "Gruppa krovi", 1)},
                            {u"Кино/1989/a.mp3"_s, id3v1File("Kino", "Zvezda", 1)}});
    s.action("SUBFOLDERS")->trigger();
    QVERIFY(s.inDialog([](TTagPatternDlg *dialog) {
        // The field opens with the default pattern, so it is emptied before the buttons build a
        // new one.
        patternOf(dialog)->clear();
        QTest::mouseClick(button(dialog, "BtnFolder"), Qt::LeftButton);
        QTest::keyClicks(patternOf(dialog), u" - "_s);
        QTest::mouseClick(button(dialog, "BtnTitle"), Qt::LeftButton);
        QCOMPARE(patternOf(dialog)->text(), u"{folder} - {title}"_s);
        QCOMPARE(preview(dialog), (QStringList{u"Кино/1988/a.mp3\t1988 - Gruppa krovi"_s,
                                               u"Кино/1989/a.mp3\t1989 - Zvezda"_s}));
        QTest::mouseClick(button(dialog, "OKButton"), Qt::LeftButton);
    }));
    QCOMPARE(s.main()->workLists().namesText(), u"1988 - Gruppa krovi\n1989 - Zvezda\n"_s);
}

// A row with an empty problem is a pattern that must be accepted. Positions count from 1: in
// "{artist} - {title" the field takes 1 to 8 and the separator 9 to 11, so the open brace is at
// 12.
void TestTagPattern::patternMistakesAreShownAndKeepOkOff_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a field misspelt")
        << u"{artst} - {title}"_s << u"Неизвестное поле «{artst}». Поля вставляют кнопки ниже."_s;
    QTest::newRow("empty braces") << u"{} {title}"_s
                                  << u"Неизвестное поле «{}». Поля вставляют кнопки ниже."_s;
    QTest::newRow("a brace not closed")
        << u"{artist} - {title"_s << u"Скобка «{» в позиции 12 не закрыта."_s;
    QTest::newRow("a brace opened again before it closes")
        << u"{ti{title}"_s << u"Скобка «{» в позиции 1 не закрыта."_s;
    QTest::newRow("a brace that closes nothing")
        << u"{artist} }"_s << u"Скобка «}» в позиции 10 ничего не закрывает."_s;
    // Only the first mistake from the left is reported: the brace at 1 is met by another "{"
    // before it closes, and the misspelt {artst} goes unmentioned.
    QTest::newRow("the first of two mistakes")
        << u"{title {artst}"_s << u"Скобка «{» в позиции 1 не закрыта."_s;
    QTest::newRow("fields in any letter case") << u"{Artist} - {TITLE}"_s << QString();
    QTest::newRow("the folder's name") << u"{folder} - {title}"_s << QString();
    QTest::newRow("no field at all") << u"Track"_s << QString();
}

// A mistake in a pattern would put its braces into every name: it is said under the field,
// and OK (and Enter) waits until it is mended.
void TestTagPattern::patternMistakesAreShownAndKeepOkOff()
{
    QFETCH(QString, pattern);
    QFETCH(QString, problem);
    const StartedProgram s(album);
    QVERIFY(s.inDialog([&](TTagPatternDlg *dialog) {
        // Typed key by key over the selection, so the text passes through unfinished states such
        // as "{art". The message has to follow each change and be right for the final text.
        patternOf(dialog)->selectAll();
        QTest::keyClicks(patternOf(dialog), pattern);
        QCOMPARE(problemOf(dialog), problem);
        QCOMPARE(button(dialog, "OKButton")->isEnabled(), problem.isEmpty());
        QTest::keyClick(patternOf(dialog), Qt::Key_Return);
        // Enter closes the dialog for a good pattern, so the dialog still being visible is itself
        // the sign of a refused one.
        if (dialog->isVisible()) {
            QVERIFY(!problem.isEmpty());
            // Mended, the message goes and OK comes back.
            patternOf(dialog)->setText(u"{artist}"_s);
            QCOMPARE(problemOf(dialog), QString());
            QVERIFY(button(dialog, "OKButton")->isEnabled());
            dialog->reject();
        }
    }));
    // Ties the two outcomes together: names are filled exactly when there was no problem. Had
    // Enter accepted a faulty pattern, the names would not be empty and this would fail.
    QCOMPARE(s.main()->workLists().namesText().isEmpty(), !problem.isEmpty());
}

// Checks the order, the limit of ten, the absence of duplicates and the default's place, by
// accepting twelve patterns one after another in the same program.
void TestTagPattern::lastTenPatternsAndTheDefaultAreOffered()
{
    const StartedProgram s(album);
    QStringList accepted;
    for (int i = 1; i <= 12; ++i) {
        // Prepending keeps the newest first, the order the dialog has to offer. After the loop the
        // list runs from 12 down to 1, and its first ten are 12 to 3.
        accepted.prepend(u"{track} %1 {title}"_s.arg(i));
        QVERIFY(s.inDialog([&](TTagPatternDlg *dialog) {
            patternOf(dialog)->setText(accepted.first());
            QTest::keyClick(patternOf(dialog), Qt::Key_Return);
        }));
    }
    QVERIFY(s.inDialog([&](TTagPatternDlg *dialog) {
        // Newest first, the default after them; the newest stands in the field.
        QCOMPARE(itemsOf(patternsOf(dialog)),
                 accepted.mid(0, 10) + QStringList{u"{artist} - {title}"_s});
        QCOMPARE(patternOf(dialog)->text(), accepted.first());
        // One chosen from the list is taken as typed, and comes first again.
        patternsOf(dialog)->setCurrentIndex(3);
        QCOMPARE(preview(dialog).first(), u"a.mp3\t01 9 Thunderstruck"_s);
        QTest::mouseClick(button(dialog, "OKButton"), Qt::LeftButton);
    }));
    QCOMPARE(s.main()->workLists().namesText().section(u'\n', 0, 0), u"01 9 Thunderstruck"_s);
    const QStringList remembered = ProgramSettings().value(u"tags/patterns"_s).toStringList();
    QCOMPARE(remembered.size(), 10);
    QCOMPARE(remembered.first(), u"{track} 9 {title}"_s);
    // Pattern 9 has moved to the front instead of being added a second time, so the list stays at
    // ten.
    QCOMPARE(remembered.count(u"{track} 9 {title}"_s), 1);

    // The default, once accepted, stands among them in its turn.
    QVERIFY(s.inDialog([&](TTagPatternDlg *dialog) {
        // The box has eleven entries here, ten remembered and the default, which is the last at
        // index 10.
        patternsOf(dialog)->setCurrentIndex(patternsOf(dialog)->count() - 1);
        QTest::keyClick(patternOf(dialog), Qt::Key_Return);
    }));
    QVERIFY(s.inDialog([&](TTagPatternDlg *dialog) {
        const QStringList items = itemsOf(patternsOf(dialog));
        // Ten and not eleven: the default is now one of the remembered patterns, so it is not
        // added again at the end, and the oldest one, pattern 3, has dropped out.
        QCOMPARE(items.size(), 10);
        QCOMPARE(items.first(), u"{artist} - {title}"_s);
        QCOMPARE(items.count(u"{artist} - {title}"_s), 1);
        dialog->reject();
    }));
}

void TestTagPattern::patternOfEarlierVersionsIsOffered()
{
    // Stored before the program starts, under the single-pattern key "tags/pattern" instead of the
    // list "tags/patterns". Accepting the dialog must write the list and remove the single key.
    ProgramSettings().setValue(u"tags/pattern"_s, u"{album} - {title}"_s);
    const StartedProgram s(album);
    QVERIFY(s.inDialog([&](TTagPatternDlg *dialog) {
        QCOMPARE(patternOf(dialog)->text(), u"{album} - {title}"_s);
        QCOMPARE(itemsOf(patternsOf(dialog)),
                 (QStringList{u"{album} - {title}"_s, u"{artist} - {title}"_s}));
        QTest::keyClick(patternOf(dialog), Qt::Key_Return);
    }));
    QCOMPARE(ProgramSettings().value(u"tags/patterns"_s).toStringList(),
             QStringList{u"{album} - {title}"_s});
    QVERIFY(!ProgramSettings().contains(u"tags/pattern"_s));
}

// Long album and track names need room: the dialog grows (never below its designed size),
// the preview takes what it gains, and it opens at that size the next time.
void TestTagPattern::dialogGrowsAndKeepsItsSize()
{
    QMap<QString, QByteArray> files = album;
    files.insert(u"d.mp3"_s,
                 id3v1File("A band with a very long name", "A song with a very long title"));
    const StartedProgram s(files);
    QSize designed;
    QVERIFY(s.inDialog([&](TTagPatternDlg *dialog) {
        // The size at first opening, with cleared settings, is the base for the sizes below. The
        // variable lives outside the callbacks because the later dialogs are compared with it.
        designed = dialog->size();
        QCOMPARE(dialog->minimumSize(), designed);
        auto *tree = dialog->findChild<QTreeWidget *>(u"TvPreview"_s);
        // Each column as wide as its widest text.
        const QString longest = tree->topLevelItem(3)->text(1);
        QCOMPARE(longest, u"A band with a very long name - A song with a very long title"_s);
        QVERIFY(tree->columnWidth(1) >= tree->fontMetrics().horizontalAdvance(longest));
        // The places are noted before the resize. Of the 300 by 200 gained, the preview takes
        // both, the pattern field only the width, OK moves with the corner, and the field buttons
        // stay where they were.
        const QRect preview = tree->geometry();
        const QRect ok = button(dialog, "OKButton")->geometry();
        const QRect field = patternsOf(dialog)->geometry();
        const QRect insert = button(dialog, "BtnArtist")->geometry();
        dialog->resize(designed + QSize(300, 200));
        QCOMPARE(tree->geometry(), preview.adjusted(0, 0, 300, 200));
        QCOMPARE(button(dialog, "OKButton")->geometry(), ok.translated(300, 200));
        QCOMPARE(patternsOf(dialog)->geometry(), field.adjusted(0, 0, 300, 0));
        QCOMPARE(button(dialog, "BtnArtist")->geometry(), insert);
        dialog->reject();
    }));
    QVERIFY(s.inDialog([&](TTagPatternDlg *dialog) {
        // The size is remembered although the dialog was rejected: closing it in whatever way is
        // enough.
        QCOMPARE(dialog->size(), designed + QSize(300, 200));
        dialog->resize(designed - QSize(100, 100));
        QCOMPARE(dialog->size(), designed);
        dialog->reject();
    }));
    QVERIFY(s.inDialog([&](TTagPatternDlg *dialog) {
        // The last size wins over the largest: the dialog was shrunk to its minimum before
        // closing, so the earlier 300 by 200 is gone.
        QCOMPARE(dialog->size(), designed);
        dialog->reject();
    }));
}

void TestTagPattern::codePageMenuChoosesOneAndRemembersIt()
{
    const QStringList choices{u"CODEPAGE_AUTO"_s, u"CODEPAGE_1251"_s, u"CODEPAGE_KOI8R"_s,
                              u"CODEPAGE_866"_s,  u"CODEPAGE_1252"_s, u"CODEPAGE_1250"_s};
    // Collects every checked entry, so comparing with a list of one name also proves that no other
    // is checked.
    const auto checked = [&](const StartedProgram &s) {
        QStringList names;
        for (const QString &name : choices) {
            if (s.action(name.toLatin1().constData())->isChecked())
                names.append(name);
        }
        return names;
    };
    {
        const StartedProgram s({});
        auto *menu = s.main()->findChild<QMenu *>(u"menuCodePage"_s);
        QVERIFY(menu);
        QCOMPARE(menu->title(), u"&Кодировка тэгов"_s);
        QStringList shown;
        for (const QAction *item : menu->actions())
            shown.append(item->objectName() + u' ' + item->text());
        QCOMPARE(shown, (QStringList{u"CODEPAGE_AUTO Определять автоматически"_s,
                                     u"CODEPAGE_1251 Windows-1251"_s, u"CODEPAGE_KOI8R KOI8-R"_s,
                                     u"CODEPAGE_866 DOS (CP866)"_s,
                                     u"CODEPAGE_1252 Западноевропейская (Windows-1252)"_s,
                                     u"CODEPAGE_1250 Центральноевропейская (Windows-1250)"_s}));
        QCOMPARE(checked(s), QStringList{u"CODEPAGE_AUTO"_s});
        QCOMPARE(codePageName(s.main()->tagCodePage()), u"auto"_s);

        // Through the menu as a user opens it: "Данные", then the submenu.
        auto *data = s.main()->findChild<QMenu *>(u"menuData"_s);
        // popup() returns at once, where exec() would wait for a choice and block the test.
        data->popup(s.main()->mapToGlobal(QPoint(0, 0)));
        data->setActiveAction(menu->menuAction());
        menu->popup(data->mapToGlobal(QPoint(data->width(), 0)));
        // Waits for the submenu to appear, since the click that follows is aimed at a place inside
        // the open menu.
        QTRY_VERIFY(menu->isVisible());
        QAction *koi8 = s.action("CODEPAGE_KOI8R");
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(koi8).center());
        QCOMPARE(checked(s), QStringList{u"CODEPAGE_KOI8R"_s});
        QCOMPARE(codePageName(s.main()->tagCodePage()), u"koi8-r"_s);
        // Choosing the checked one again keeps it.
        koi8->trigger();
        QCOMPARE(checked(s), QStringList{u"CODEPAGE_KOI8R"_s});
        s.action("CODEPAGE_866")->trigger();
        QCOMPARE(codePageName(s.main()->tagCodePage()), u"cp866"_s);
        s.action("CODEPAGE_1250")->trigger();
        QCOMPARE(checked(s), QStringList{u"CODEPAGE_1250"_s});
    }
    QCOMPARE(ProgramSettings().value(u"tags/codePage"_s).toString(), u"windows-1250"_s);
    // The next run starts with the choice.
    const StartedProgram again({});
    QCOMPARE(checked(again), QStringList{u"CODEPAGE_1250"_s});
    QCOMPARE(codePageName(again.main()->tagCodePage()), u"windows-1250"_s);
}

void TestTagPattern::unknownRememberedCodePageIsAutomatic()
{
    // A name that is not among the menu's choices must not leave the menu without a checked entry.
    ProgramSettings().setValue(u"tags/codePage"_s, u"ebcdic"_s);
    const StartedProgram s({});
    QVERIFY(s.action("CODEPAGE_AUTO")->isChecked());
    QCOMPARE(codePageName(s.main()->tagCodePage()), u"auto"_s);
}

// A name written by an old system in an 8-bit code page reads in the chosen one.
void TestTagPattern::anotherCodePageRereadsTheFolder()
{
    // Not const, unlike most others, because a file is added to its folder after the start.
    StartedProgram s({{u"a.mp3"_s, QByteArray()}});
    const QByteArray name = "\xcf\xf0\xe8\xe2\xe5\xf2.mp3"; // "Привет" in Windows-1251
    // The name is passed as bytes: they are not valid UTF-8, so a QString could not carry them to
    // the disk unchanged.
    s.dir.writeRaw(name, {});
    // No refresh is called after writing the file; choosing the code page has to reread the folder
    // by itself.
    s.action("CODEPAGE_1251")->trigger();
    const auto *list = s.main()->findChild<FileListBox *>(u"FileList"_s);
    // Reads the texts from the list's model at each call, so the same lambda serves before and
    // after the switch.
    const auto shown = [&] {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items.append(list->model()->index(i, 0).data().toString());
        return items;
    };
    QCOMPARE(shown(), (QStringList{u"a.mp3"_s, u"Привет.mp3"_s}));
    s.action("CODEPAGE_KOI8R")->trigger();
    // The file on disk is the same; its bytes are only read by another table, in which 0xCF is "о"
    // and 0xF0 is "П". The plain ASCII name does not change.
    QCOMPARE(shown(), (QStringList{u"a.mp3"_s, u"оПХБЕР.mp3"_s}));
}

QTEST_MAIN(TestTagPattern)
#include "tst_tagpattern.moc"
