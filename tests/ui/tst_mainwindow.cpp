/*
 * Drives the whole main window as a user would, through keys, menus, drops and buttons, and
 * compares what the window, the folder on disk and the rename journal then hold. Most tests lay
 * out a temporary folder and start the program in it through StartedProgram; a few build a single
 * part, such as the progress bar with a clock of their own. Message boxes are answered by a
 * ModalBoxes object made anew for each test: answers are queued before the action that opens a
 * box, and the boxes shown are collected afterwards with takeShown(). The rename journal and the
 * settings outlive a test, so tests that depend on them clear or restore them themselves.
 */
#include "core/base/messages.h"
#include "core/commands/commandtable.h"
#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/listing/directoryscan.h"
#include "core/platform/posixfilestore.h"
#include "core/rename/renamefailure.h"
#include "tests/support/keyqueue.h"
#include "tests/support/mnemonics.h"
#include "tests/support/modalboxes.h"
#include "tests/support/programstore.h"
#include "tests/support/startedwindow.h"
#include "tests/support/tagfixtures.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"
#include "translations/programtranslations.h"
#include "ui/app/commandline.h"
#include "ui/app/programwindows.h"
#include "ui/widgets/batchprogress.h"
#include "ui/widgets/busycursor.h"
#include "ui/widgets/directorylistbox.h"
#include "ui/widgets/filelistbox.h"
#include "ui/widgets/nameseditor/nameseditor.h"
#include "ui/windows/about.h"
#include "ui/windows/commandboundary.h"
#include "ui/windows/currentfolder.h"
#include "ui/windows/folderfollower.h"
#include "ui/windows/forms.h"
#include "ui/windows/main.h"
#include "ui/windows/programsettings.h"
#include "ui/windows/u_help.h"
#include "ui/windows/windowplacement.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Leaves the marks file of a batch cut short, without a mark.
void leaveMarks(const RenameJournal &journal)
{
    // The file holds one line, the batch's id, and no mark after it. The name is derived from the
    // same id, so the journal must have its id before this is called.
    auto marks = programStore().startAppending(RenameJournal::marksName(journal.batchId));
    QVERIFY(marks.ok() && marks.value()->append(journal.batchId + '\n').ok());
}

// The identity a batch records of a file of dir.
platform::FileIdentity identityOf(const TempDirectory &dir, const QString &name)
{
    // The full path is given, so the directory handle is left at its default. The file must exist
    // already: the identity is read from the disk, not made up from the name.
    const auto identity = TestServices::machine().statusOf(platform::DirectoryHandle(),
                                                           QFile::encodeName(dir.filePath(name)));
    // qFatal and not QVERIFY, because QVERIFY leaves its function with a bare return, which a
    // function with a result cannot do.
    if (!identity)
        qFatal("no file %s", qPrintable(name));
    return identity.value().identity;
}

// Whether the program's main window is on the screen.
bool mainWindowShown()
{
    // Looks through all top-level widgets and not at one known window, because it is called from
    // inside startWindows(), before the test has received the windows.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *window) {
        return qobject_cast<const TFmMain *>(window) && window->isVisible();
    });
}

// The program as it starts in a working directory laid out for one test; without started,
// the test starts it itself.
struct StartedProgram : StartedWindow {
    // Folders come first, since the files may lie in them ("album/a.mp3" needs "album"), and the
    // start comes last, so that the first listing already holds the files. With started false the
    // test must fill windows itself before it calls main() or anything built on it.
    explicit StartedProgram(const QStringList &mp3s, const QStringList &folders = {},
                            bool started = true)
    {
        for (const QString &folder : folders)
            QDir(dir.path()).mkpath(folder);
        dir.writeAll(mp3s);
        if (started)
            start();
    }

    WorkLists &lists() const { return main()->workLists(); }
    // Finds a control by its object name and type. A missing one ends the run with its name, so
    // callers may use the result without testing for null.
    template <class T> T *control(const char *name) const
    {
        T *found = main()->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // Hides the function of the same name in StartedWindow and goes through control(), so a
    // misspelt action ends the run at once.
    QAction *action(const char *name) const { return control<QAction>(name); }
    NamesEditor *editor() const { return control<NamesEditor>("MmNewName"); }
    // Where a control stands in the window's client area.
    QRect place(const char *name) const
    {
        // Some controls lie inside the splitter, where their own geometry is relative to that
        // parent. Mapping all of them to the central widget makes their places comparable with
        // each other and with the layout's numbers.
        const auto *widget = control<QWidget>(name);
        return {widget->mapTo(control<QWidget>("centralwidget"), QPoint()), widget->size()};
    }
    QString names() const { return control<QLabel>("LbColNames")->text(); }
    QString filesShown() const { return control<QLabel>("LbColFiles")->text(); }
    QStringList fileItems() const
    {
        // Reads the rows through the list's model, so the result is the text in the order shown,
        // with capital letters as they are.
        QStringList items;
        const auto *list = control<FileListBox>("FileList");
        for (int i = 0; i < list->count(); ++i)
            items.append(list->model()->index(i, 0).data().toString());
        return items;
    }
    // The actions that can be started, by name.
    QStringList available() const
    {
        QStringList names;
        // The order of this list is the order of the result, so expected lists such as always must
        // follow it. Actions not named here, REFRESH for instance, do not show up in the result
        // even when enabled.
        for (const char *name : {"READMP3TAG", "READTAGS", "READFILENAME", "READFROMFILE", "_EXIT",
                                 "ADDNUMER", "ADDEXTENSIONS", "RENAME", "ABOUT", "_HELP"}) {
            if (action(name)->isEnabled())
                names.append(QLatin1String(name));
        }
        return names;
    }
    void show() const
    {
        // Keys and focus need an active window, and activation is up to the window system; the
        // wait keeps later key clicks from reaching a window that does not have the focus yet.
        main()->show();
        main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main()));
    }
};

// The actions that need neither listed files nor typed names, in the order available() gives them.
const QStringList always{u"READFROMFILE"_s, u"_EXIT"_s, u"ABOUT"_s, u"_HELP"_s};
const QStringList threeMp3{u"b.mp3"_s, u"A.MP3"_s, u"c.mp3"_s};

// Runs code once the next modal window is up; gives up after a few seconds so that a box
// that never appears fails the test instead of hanging it.
void whenModal(const std::function<void(QWidget *)> &code)
{
    // Must be called before the action that opens the dialog, because the trigger does not return
    // until the dialog closes. The timer goes on firing inside the dialog's own event loop, and
    // that is where code runs.
    auto *timer = new QTimer(qApp);
    // On the heap, since this function has returned long before the timer fires; the lambda holds
    // a copy of the pointer and frees it once.
    auto *waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        // A tick comes every 20 ms and the wait ends at the 251st one without a window, after
        // about five seconds.
        if (modal || ++*waited > 250) {
            // The timer is stopped and the counter freed before code runs: code may start an event
            // loop of its own, and another tick would use the counter again. The timer is deleted
            // later because this is its own signal being handled.
            timer->stop();
            timer->deleteLater();
            delete waited;
            if (modal)
                code(modal);
        }
    });
    timer->start(20);
}

// Drops mime at pos of window the way Qt hands a drop from another program to the widget
// under the pointer: the deepest widget there that takes drops, or the nearest parent that
// does, gets a drag enter and, if it accepted that, the drop. True when the drop was taken.
bool dropAt(QWidget *window, QPoint pos, const QMimeData *mime)
{
    // childAt() gives null over the window's bare face, and the window itself is then the one
    // asked.
    QWidget *target = window->childAt(pos);
    if (!target)
        target = window;
    // A label takes no drops, so the search climbs from it to a parent that does. Reaching the top
    // without finding one means the drop is refused.
    while (target && !target->acceptDrops())
        target = target->parentWidget();
    if (!target)
        return false;
    const QPointF local = target->mapFrom(window, pos);
    // Move is among the offered actions on purpose, as a file manager offers it, so that the
    // result below can tell whether the program chose it.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(local.toPoint(), actions, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    // Qt sends no drop to a widget that refused the drag enter, so stopping here keeps the test to
    // what can happen on a screen.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(local, actions, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    // A drop answered as a move tells the source that it may remove its data, which for a file
    // manager means the user's file. Such a drop does not count as taken.
    return drop.isAccepted() && drop.dropAction() != Qt::MoveAction;
}

bool progressShown()
{
    // A dialog is a window of its own even when it has a parent, so the progress bar is found here
    // whichever window owns it. A bar that exists but is hidden does not count.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QProgressDialog *>(w) && w->isVisible())
            return true;
    }
    return false;
}

} // namespace

// Each test starts its own window, so tests share nothing in memory but the current boxes object;
// what can carry over between them lies in the settings and the program's store.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init() and cleanup() around each data row, so answers queued but not used, and
    // boxes not looked at, are gone before the next row.
    void init() { boxes.emplace(); }
    void cleanup() { boxes.reset(); }

    void startsInTheWorkingDirectory_data();
    void startsInTheWorkingDirectory();
    void goneWorkingDirectoryFallsBackToHome();
    void opensAGivenFolder();
    void missingStartPathIsToldInABox();
    void droppedFolderOpens_data();
    void droppedFolderOpens();
    void droppedTextFileIsReadAsFromTheMenu();
    void twinFoldersOpenListAndRenameOnlyThemselves_data();
    void twinFoldersOpenListAndRenameOnlyThemselves();
    void folderThatCannotBeEnteredIsToldAndLeftAlone_data();
    void folderThatCannotBeEnteredIsToldAndLeftAlone();
    void controlsActionsAndMenusAreTheDesigned();
    void fileKindsMenuListsEverySoundFileAndRemembersIt();
    void growsBeyondItsLayoutAndTheListsTakeTheRoom();
    void sizeAndMaximizedStateAreRemembered();
    void aLargerWindowShowsLongNamesWhole();
    void shortcutsTriggerTheirActions_data();
    void shortcutsTriggerTheirActions();
    void f10OpensTheMenu();
    void keysOpenTheParentFolder_data();
    void keysOpenTheParentFolder();
    void escapeClosesHelpAndAbout();
    void helpIsReadOnceTheWindowHasShown();
    void availabilityFollowsTyping();
    void directoryChangeRereadsFilesAndKeepsNames_data();
    void directoryChangeRereadsFilesAndKeepsNames();
    void renameThroughTheWindow_data();
    void renameThroughTheWindow();
    void namesFollowTheirFilesAfterARename();
    void listFollowsAnotherProgramsRenames();
    void listIsCheckedBeforeTheCommandsThatRelyOnIt_data();
    void listIsCheckedBeforeTheCommandsThatRelyOnIt();
    void ownRenamesAreNotTakenForAnotherProgramsChanges();
    void refreshReadsTheFolderAgainByHand();
    void listingOutOfDateIsToldByTheFolderWithoutAWatch();
    void emptyOrRepeatedNameIsNamedAndTheCursorGoesThere_data();
    void emptyOrRepeatedNameIsNamedAndTheCursorGoesThere();
    void failureBoxesOfferToHideTheRest();
    void folderThatCannotBeWrittenOffersOnlyToClose();
    void undoRenameThroughTheWindow();
    void undoOffersToTryAgainWhereAFileWasReplaced();
    void interruptedBatchIsAskedAboutOnceTheWindowShows();
    void previousRunsBatchCanBeUndoneFromTheStart_data();
    void previousRunsBatchCanBeUndoneFromTheStart();
    void errorEscapingACommandShowsTheStandardBox_data();
    void errorEscapingACommandShowsTheStandardBox();
    void typicalRunThroughTheMenu();
    void tagCommandHintsAtThePatternCommandWithoutABox();
    void namesEditorKeepsTextAndUndoesEachWrite();
    void namesCommandsAreUndoStepsAmongTheTypedOnes_data();
    void namesCommandsAreUndoStepsAmongTheTypedOnes();
    void namesEditorShowsWhatANameLeavesOut_data();
    void namesEditorShowsWhatANameLeavesOut();
    void progressAppearsOnlyForLongCommands();
    void onlyAStoppableCommandOffersToStop();
    void stopTakesEscapeButNoKeyMeantForTheQuestion();
    void progressClosesBeforeAnErrorBox();
    void waitCursorWhileACommandRuns();
    void f1OpensHelpAndBringsItToFront();
    void enterClosesAbout();
    void closingTheMainWindowWithHelpOpenEndsTheProgram();

private:
    // Optional, so that it can be built anew for each row. It must exist before a window is
    // started, since the start itself may show a box.
    std::optional<ModalBoxes> boxes;
};

void TestMainWindow::startsInTheWorkingDirectory_data()
{
    QTest::addColumn<QStringList>("mp3s");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("available");

    // With files but no names typed, the reading commands are available while ADDNUMER,
    // ADDEXTENSIONS and RENAME are not: those need names to work on.
    QTest::newRow("with MP3 files")
        << threeMp3 << QStringList{u"A.MP3"_s, u"b.mp3"_s, u"c.mp3"_s}
        << QStringList{u"READMP3TAG"_s, u"READTAGS"_s, u"READFILENAME"_s, u"READFROMFILE"_s,
                       u"_EXIT"_s,      u"ABOUT"_s,    u"_HELP"_s};
    QTest::newRow("without MP3 files") << QStringList{u"notes.txt"_s} << QStringList{} << always;
}

void TestMainWindow::startsInTheWorkingDirectory()
{
    QFETCH(QStringList, mp3s);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, available);

    const StartedProgram s(mp3s);
    // The temporary folder may be reached through a symbolic link, and the program reports the
    // resolved path, so the expected path is resolved as well.
    QCOMPARE(s.lists().currentDirectory(), QDir(s.dir.path()).canonicalPath());
    QCOMPARE(s.fileItems(), listed);
    QCOMPARE(s.filesShown(), QString::number(listed.size()));
    QCOMPARE(s.names(), u"0"_s);
    QCOMPARE(s.available(), available);
    QVERIFY(s.editor()->toPlainText().isEmpty());
    QCOMPARE(boxes->takeShown(), {});
}

void TestMainWindow::goneWorkingDirectoryFallsBackToHome()
{
    // The working directory belongs to the whole process. It is noted first, because it cannot be
    // asked for once the directory is gone, and put back after the windows are made, for the tests
    // that follow.
    const QString previous = QDir::currentPath();
    {
        TempDirectory dir;
        QVERIFY(QDir::setCurrent(dir.path()));
    } // removed while it is the working directory
    // Made directly and not through StartedProgram, which would bring an existing folder of its
    // own.
    const Windows windows = createWindows();
    QDir::setCurrent(previous);
    QCOMPARE(windows.FmMain->workLists().currentDirectory(), QDir::cleanPath(QDir::homePath()));
}

// The folder given on the command line (or dropped) replaces the working directory.
void TestMainWindow::opensAGivenFolder()
{
    // The window starts one level above, where top.mp3 lies, so a listing that failed to change
    // would be noticed.
    const StartedProgram s({u"top.mp3"_s, u"album/b.mp3"_s, u"album/a.mp3"_s}, {u"album"_s});
    const QString album = QDir(s.dir.path()).canonicalPath() + u"/album"_s;
    QVERIFY(s.main()->openDirectory(album));
    QCOMPARE(s.lists().currentDirectory(), album);
    QCOMPARE(s.fileItems(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
    QCOMPARE(s.filesShown(), u"2"_s);
    QVERIFY(s.action("READMP3TAG")->isEnabled());
    // Not a folder: a box says so, and nothing changes.
    QVERIFY(!s.main()->openDirectory(album + u"/a.mp3"_s));
    QVERIFY(!s.main()->openDirectory(album + u"/gone"_s));
    QCOMPARE(s.lists().currentDirectory(), album);
    QCOMPARE(s.filesShown(), u"2"_s);
    const QList<ModalBoxes::Shown> shown = boxes->takeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).text, Messages::cannotOpenFolder(album + u"/a.mp3"_s));
    QCOMPARE(shown.at(1).text, Messages::cannotOpenFolder(album + u"/gone"_s));
}

void TestMainWindow::missingStartPathIsToldInABox()
{
    // The working directory is set for both the parsing and the start, since it is the folder
    // shown in place of the missing one; it is put back right after.
    TempDirectory dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // Spaces and Cyrillic letters in the path: it goes in as encoded bytes, as a command line
    // gives it, and has to come back readable in the box.
    const QString missing = dir.path() + u"/нет такой"_s;
    const StartOptions start =
        parseCommandLine({"kolvane", QFile::encodeName(missing)}, TestServices::machine());
    const Windows windows = startWindows(start);
    QDir::setCurrent(previous);

    QVERIFY(windows.FmMain->isVisible());
    const QString shown = QDir(dir.path()).canonicalPath();
    // The window opens all the same, on the working directory, and the box names both the path
    // that is missing and the folder shown instead.
    QCOMPARE(windows.FmMain->workLists().currentDirectory(), shown);
    QCOMPARE(boxes->takeShown(),
             (QList<ModalBoxes::Shown>{{QMessageBox::Warning, windows.FmMain->windowTitle(),
                                        Messages::startPathMissing(missing),
                                        Messages::folderShownInstead(shown)}}));
    // A folder that is there opens without a word.
    const Windows found = startWindows(
        parseCommandLine({"kolvane", QFile::encodeName(dir.path())}, TestServices::machine()));
    QCOMPARE(boxes->takeShown(), {});
}

void TestMainWindow::droppedFolderOpens_data()
{
    QTest::addColumn<QString>("where"); // a control's name, or the window's bare face
    QTest::addColumn<QString>("what"); // "folder", "mp3", "txt" (a file manager's URI list), "text"
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("namesAfter");

    QTest::newRow("a folder on the window") << u"LbTitle"_s << u"folder"_s << true << u"kept\n"_s;
    QTest::newRow("a folder on the file list")
        << u"FileList"_s << u"folder"_s << true << u"kept\n"_s;
    QTest::newRow("a folder on the folder tree")
        << u"DirectoryList"_s << u"folder"_s << true << u"kept\n"_s;
    QTest::newRow("an MP3 file on the window") << u"LbTitle"_s << u"mp3"_s << true << u"kept\n"_s;
    QTest::newRow("a folder on the editor") << u"MmNewName"_s << u"folder"_s << true << u"kept\n"_s;
    QTest::newRow("an MP3 file on the editor") << u"MmNewName"_s << u"mp3"_s << true << u"kept\n"_s;
    // The names afterwards are the file's own path because the files of this folder hold their
    // path as their content. The folder does not change: a names file is read, not opened as a
    // place.
    QTest::newRow("a text file on the editor is read")
        << u"MmNewName"_s << u"txt"_s << false << u"Альбом 1/names.txt"_s;
    // The same file as in the row above, let go over the title. Only the editor takes names, so
    // the drop is refused and the list stays.
    QTest::newRow("a text file on the window is refused")
        << u"LbTitle"_s << u"txt"_s << false << u"kept\n"_s;
    QTest::newRow("plain text on the editor is inserted")
        << u"MmNewName"_s << u"text"_s << false << u"kept\nНовое имя"_s;
    QTest::newRow("plain text on the window is refused")
        << u"LbTitle"_s << u"text"_s << false << u"kept\n"_s;
}

void TestMainWindow::droppedFolderOpens()
{
    QFETCH(QString, where);
    QFETCH(QString, what);
    QFETCH(bool, opens);
    QFETCH(QString, namesAfter);

    // Two folders with different MP3 files, so that the listing alone tells which one is open. The
    // album's name has Cyrillic letters and a space, which have to survive the encoding of a URL.
    const StartedProgram s(
        {u"top.mp3"_s, u"Альбом 1/b.mp3"_s, u"Альбом 1/a.MP3"_s, u"Альбом 1/names.txt"_s},
        {u"Альбом 1"_s});
    s.show();
    s.lists().setNamesText(u"kept\n"_s);
    const QString root = QDir(s.dir.path()).canonicalPath();
    const QString album = root + u"/Альбом 1"_s;

    QMimeData mime;
    if (what == u"text"_s) {
        // Plain text alone, without a URI list, is what a text editor or a browser would hand
        // over.
        mime.setText(u"Новое имя"_s);
    } else {
        const QString path = what == u"folder"_s ? album
                             : what == u"mp3"_s  ? album + u"/a.MP3"_s
                                                 : album + u"/names.txt"_s;
        // As a file manager gives it: percent-encoded UTF-8, CR LF after each URL, and the
        // path as plain text beside it.
        const QByteArray uris = QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        // Makes sure the data really is encoded: each Cyrillic letter is two bytes, so "А" is
        // %D0%90, and the end "%201" is the space (%20) followed by the digit 1.
        QVERIFY(uris.contains("%D0%90%D0%BB%D1%8C%D0%B1%D0%BE%D0%BC%201"));
        mime.setData(u"text/uri-list"_s, uris);
        mime.setText(path);
    }
    QWidget *control = s.control<QWidget>(where.toLatin1().constData());
    // The middle of the control in the window's coordinates, which dropAt() expects.
    const QPoint at = control->mapTo(s.main(), control->rect().center());

    // Whatever opens a folder is taken anywhere. Of the rest, text and a text file are taken over
    // the editor alone, so the two rows on LbTitle expect false.
    const bool taken = opens || (what != u"mp3"_s && where == u"MmNewName"_s);
    QCOMPARE(dropAt(s.main(), at, &mime), taken);
    QCoreApplication::processEvents(); // a names file is read once the drop is over
    QCOMPARE(s.lists().currentDirectory(), opens ? album : root);
    // Opening the dropped MP3 file lists its whole folder, a.MP3 and b.mp3, not the one file.
    const QStringList listed =
        opens ? QStringList{u"a.MP3"_s, u"b.mp3"_s} : QStringList{u"top.mp3"_s};
    QCOMPARE(s.fileItems(), listed);
    // Opening another folder keeps the names; they change when text or a names file is dropped on
    // the editor.
    QCOMPARE(s.lists().namesText(), namesAfter);
}

void TestMainWindow::droppedTextFileIsReadAsFromTheMenu()
{
    StartedProgram s({u"a.mp3"_s});
    s.show();
    s.lists().setNamesText(u"kept\n"_s);
    s.dir.write(u"names.txt"_s, "one\r\ntwo\r\n");
    // The length is given because the text holds a NUL: without it QByteArray would end after
    // "one" and the file would be valid text.
    s.dir.write(u"binary.dat"_s, QByteArray("one\0two", 7));
    const auto drop = [&](const QString &name) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(s.dir.filePath(name))});
        // The drop goes to the editor's viewport, the widget that lies under the pointer inside a
        // scroll area.
        QWidget *editor = s.editor()->viewport();
        const bool taken =
            dropAt(s.main(), editor->mapTo(s.main(), editor->rect().center()), &mime);
        // The file is read after the drop has ended, from the event loop. Without this the names
        // would be compared before they change.
        QCoreApplication::processEvents();
        return taken;
    };

    QVERIFY(drop(u"names.txt"_s));
    // The file's CR LF line ends become single line feeds, and the two lines count as two names.
    QCOMPARE(s.lists().namesText(), u"one\ntwo\n"_s);
    QCOMPARE(s.names(), u"2"_s);
    QCOMPARE(boxes->takeShown(), {});
    // The whole file is one undo step: a single undo brings "kept" back, not half of the list.
    s.editor()->undo(); // one step
    QCOMPARE(s.lists().namesText(), u"kept\n"_s);

    // The file that READFROMFILE refuses is refused with its box, the list kept.
    QVERIFY(drop(u"binary.dat"_s));
    const QList<ModalBoxes::Shown> shown = boxes->takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().icon, QMessageBox::Critical);
    QCOMPARE(shown.first().text,
             Messages::cannotReadFile(s.dir.filePath(u"binary.dat"_s), Messages::textHasNul()));
    QCOMPARE(s.lists().namesText(), u"kept\n"_s);
}

void TestMainWindow::twinFoldersOpenListAndRenameOnlyThemselves_data()
{
    QTest::addColumn<QString>("how");
    // Three ways for a folder's path to enter the program. Each one could lose the name's bytes at
    // a different place, so each is followed through to the rename.
    QTest::newRow("from the folder tree") << u"tree"_s;
    QTest::newRow("from the command line") << u"command line"_s;
    QTest::newRow("dropped") << u"drop"_s;
}

// A folder whose name is not UTF-8 beside the folder its lossy decoding names: each is
// itself, never the other.
void TestMainWindow::twinFoldersOpenListAndRenameOnlyThemselves()
{
    QFETCH(QString, how);

    // The journal is looked at below and must hold the one batch made here, so batches of earlier
    // tests are removed first.
    clearProgramStore();
    StartedProgram s({});
    // The byte FF is no valid UTF-8 and decodes to the replacement character U+FFFD, whose UTF-8
    // form is EF BF BD, exactly the second folder's name. A path that went through a QString on
    // its way would therefore lead to the twin.
    s.dir.makeRawFolder("\xff");
    s.dir.makeRawFolder("\xef\xbf\xbd");
    s.dir.writeRaw("\xff/own.mp3", "own");
    s.dir.writeRaw("\xef\xbf\xbd/twin.mp3", "twin");
    // From here on paths are bytes, because a QString could not tell the two folders apart.
    const QByteArray root = QFile::encodeName(QDir(s.dir.path()).canonicalPath());
    const QByteArray folder = root + "/\xff";
    const QByteArray twin = root + "/\xef\xbf\xbd";

    if (how == u"tree"_s) {
        QVERIFY(s.main()->openDirectory(root));
        s.show();
        auto *tree = s.control<DirectoryListBox>("DirectoryList");
        QTreeWidgetItem *entry = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            // The entry is found by the bytes kept with it, not by the text it shows.
            if ((*it)->data(0, Qt::UserRole).toByteArray() == folder)
                entry = *it;
        }
        QVERIFY(entry);
        QCOMPARE(entry->text(0), u"я"_s); // the byte in Windows-1251
        tree->setFocus();
        tree->setCurrentItem(entry);
        QTest::keyClick(tree, Qt::Key_Return);
    } else if (how == u"command line"_s) {
        // Starts a second set of windows and puts it in place of the first, so that the
        // comparisons below look at the program started with the folder.
        s.windows = startWindows(parseCommandLine({"kolvane", folder}, TestServices::machine()));
    } else {
        s.show();
        QMimeData mime;
        // The URL is put together by hand from bytes: FF becomes %FF and the slashes stay. Going
        // through a QString first would have encoded the twin's name.
        mime.setData(u"text/uri-list"_s, "file://" + folder.toPercentEncoding("/") + "\r\n");
        QWidget *title = s.control<QWidget>("LbTitle");
        QVERIFY(dropAt(s.main(), title->mapTo(s.main(), title->rect().center()), &mime));
    }
    QCOMPARE(boxes->takeShown(), {});
    // The path in use keeps the byte FF, while the path shown to the user reads "я". The two must
    // not be mixed up: the shown one does not lead to the folder.
    QCOMPARE(s.lists().currentDirectoryPath(), folder);
    QCOMPARE(s.lists().currentDirectory(), QString::fromUtf8(root) + u"/я"_s);
    QCOMPARE(s.fileItems(), QStringList{u"own.mp3"_s});

    s.lists().setNamesText(u"renamed.mp3"_s);
    boxes->answerNext(QMessageBox::Ok);
    s.action("RENAME")->trigger();
    boxes->takeShown();
    // The rename is the step where a wrong path would do harm, so both folders are read from the
    // disk afterwards: own.mp3 has its new name and twin.mp3 is untouched.
    QCOMPARE(s.fileItems(), QStringList{u"renamed.mp3"_s});
    const auto names = [](const QByteArray &path) {
        // A folder that cannot be read gives an empty list here, which fails the comparison below.
        return shownNames(scanMp3Files(TestServices::machine(), path).valueOr({}));
    };
    QCOMPARE(names(folder), QStringList{u"renamed.mp3"_s});
    QCOMPARE(names(twin), QStringList{u"twin.mp3"_s});
    const QList<QByteArray> ids = JournalHistory::batchIds(programStore());
    QCOMPARE(ids.size(), 1);
    const auto journal = RenameJournal::load(programStore(), ids.first());
    QVERIFY(journal.ok());
    // The journal records the folder by its bytes too, so a later undo leads back to this folder
    // and not to its twin.
    QCOMPARE(journal.value().folder, folder);
}

void TestMainWindow::folderThatCannotBeEnteredIsToldAndLeftAlone_data()
{
    QTest::addColumn<QString>("instead"); // what takes the folder's place once it is shown
    QTest::addColumn<int>("error");
    // The error number is the one the box has to explain: no such entry when the folder is gone,
    // not a directory when a file has taken its name.
    QTest::newRow("removed") << QString() << ENOENT;
    QTest::newRow("a file in its place") << u"file"_s << ENOTDIR;
}

// Root may enter any folder whatever its permissions, so the folder goes, or turns into a
// file, between being shown and being opened.
void TestMainWindow::folderThatCannotBeEnteredIsToldAndLeftAlone()
{
    QFETCH(QString, instead);
    QFETCH(int, error);

    StartedProgram s({u"top.mp3"_s, u"gone/a.mp3"_s}, {u"gone"_s});
    s.show();
    const QString root = QDir(s.dir.path()).canonicalPath();
    auto *tree = s.control<DirectoryListBox>("DirectoryList");
    QTreeWidgetItem *entry = nullptr;
    // Found while the folder still exists; the tree goes on showing the entry after the folder is
    // removed, as it would for a user.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == u"gone"_s)
            entry = *it;
    }
    QVERIFY(entry);
    QVERIFY(QDir(s.dir.filePath(u"gone"_s)).removeRecursively());
    // Written after the removal, under the same name, so that the entry in the tree now leads to a
    // file.
    if (!instead.isEmpty())
        s.dir.write(u"gone"_s);

    tree->setFocus();
    tree->setCurrentItem(entry);
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(boxes->takeShown(),
             (QList<ModalBoxes::Shown>{{QMessageBox::Critical, s.main()->windowTitle(),
                                        Messages::cannotOpenFolder(root + u"/gone"_s),
                                        Failure::fromErrno(error).reason}}));
    // The failed opening may leave nothing half changed: the lists, the tree and the files shown
    // all still belong to the folder that was open before.
    QCOMPARE(s.lists().currentDirectory(), root);
    QCOMPARE(tree->directory(), QFile::encodeName(root));
    QCOMPARE(s.fileItems(), QStringList{u"top.mp3"_s});
}

void TestMainWindow::controlsActionsAndMenusAreTheDesigned()
{
    const StartedProgram s({});
    QCOMPARE(s.main()->windowTitle(), u"Kolvane 1.0"_s);
    // Other code and these tests find the controls by object name, so the names are part of the
    // design.
    for (const char *name :
         {"Bevel1", "LbTitle", "Label1", "Label2", "Label3", "LbColNames", "Label4", "LbColFiles",
          "MmNewName", "DirectoryList", "FileList", "DriveComboBox1", "MainMenu1"})
        QVERIFY2(s.main()->findChild<QWidget *>(QLatin1String(name)), name);
    QCOMPARE(s.control<QLabel>("LbTitle")->text(),
             u"Программа \"Kolvane\" предназначена для быстрого переименования файлов в формате "
             "MP3 по заданному шаблону."_s);
    // The layout's numbers are for the designed size; Forms::scaled turns them into this window's
    // pixels. The names end at 9 + 340 = 349 and the files begin at 352, which leaves three units
    // between the lists.
    QCOMPARE(s.place("MmNewName"), Forms::scaled(s.main(), QRect(9, 184, 340, 268)));
    QCOMPARE(s.place("FileList"), Forms::scaled(s.main(), QRect(352, 184, 340, 268)));

    // Tab goes through the controls as they are laid out: the drive, the folder tree, the
    // files, the names.
    QWidget *focus = s.control<QWidget>("DriveComboBox1");
    QStringList order;
    for (int i = 0; i < 4; ++i, focus = focus->nextInFocusChain()) {
        // Steps over widgets that take no focus and over those without an object name, such as
        // Qt's inner parts of a list or combo box. What remains is the order the user meets with
        // Tab.
        while (focus->focusPolicy() == Qt::NoFocus || !focus->objectName().size())
            focus = focus->nextInFocusChain();
        order.append(focus->objectName());
    }
    QCOMPARE(order,
             (QStringList{u"DriveComboBox1"_s, u"DirectoryList"_s, u"FileList"_s, u"MmNewName"_s}));

    // name, caption with its Alt+letter mark, category, shortcut
    const QList<std::tuple<const char *, QString, QString, QKeySequence>> actions{
        {"READMP3TAG", u"Загрузить &тэги из MP3 файлов"_s, u"Data"_s, QKeySequence(u"Ctrl+T"_s)},
        {"READTAGS", u"Загрузить имена по &шаблону тэгов…"_s, u"Data"_s,
         QKeySequence(u"Ctrl+Shift+T"_s)},
        {"READFILENAME", u"Загрузить &имена файлов"_s, u"Data"_s, QKeySequence(u"Ctrl+L"_s)},
        {"READFROMFILE", u"Загрузить из &файла"_s, u"Data"_s, QKeySequence(u"Ctrl+O"_s)},
        {"REFRESH", u"&Обновить"_s, u"Data"_s, QKeySequence(Qt::Key_F5)},
        {"_EXIT", u"&Выход"_s, u"Data"_s, QKeySequence(u"Ctrl+Q"_s)},
        {"ADDNUMER", u"Добавить &номера"_s, u"Edit"_s, QKeySequence(u"Ctrl+Shift+N"_s)},
        {"ADDEXTENSIONS", u"Добавить &расширения"_s, u"Edit"_s, QKeySequence(u"Ctrl+Shift+E"_s)},
        {"REPLACENAMES", u"&Заменить…"_s, u"Edit"_s, QKeySequence(u"Ctrl+H"_s)},
        {"CASEUPPER", u"&ВСЕ ПРОПИСНЫЕ"_s, u"Edit"_s, {}},
        {"CASELOWER", u"все &строчные"_s, u"Edit"_s, {}},
        {"CASESENTENCE", u"&Как в предложении"_s, u"Edit"_s, {}},
        {"CASETITLE", u"Каждое Слово С &Заглавной"_s, u"Edit"_s, {}},
        {"TRANSLITNAMES", u"&Транслитерация (кириллица → латиница)"_s, u"Edit"_s, {}},
        {"STRIPNUMBERS", u"&Убрать номер в начале"_s, u"Edit"_s, {}},
        {"SWAPPARTS", u"Поменять &местами «А - Б»"_s, u"Edit"_s, {}},
        {"RENAME", u"&Переименовать"_s, QString(), QKeySequence(Qt::Key_F2)},
        {"UNDORENAME", u"&Отменить переименование"_s, u"Edit"_s, {}},
        {"ABOUT", u"&О программе"_s, QString(), {}},
        {"_HELP", u"&Помощь"_s, QString(), QKeySequence(Qt::Key_F1)}};
    for (const auto &[name, caption, category, shortcut] : actions) {
        const QAction *action = s.action(name);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->property("category").toString(), category);
        QCOMPARE(action->shortcut(), shortcut);
    }
    // The window runs the commands of the table through these actions: each row has the
    // action of its name, in the category the table gives it.
    for (const NamesCommand &command : namesCommands()) {
        const QAction *action = s.main()->findChild<QAction *>(command.name);
        QVERIFY2(action, command.name.data());
        QCOMPARE(action->property("category").toString(),
                 command.category == NamesCommand::Category::Data ? u"Data"_s : u"Edit"_s);
    }

    // Each menu, its items, and no Alt+letter twice on one level.
    const auto mnemonic = [](const QString &text) {
        const qsizetype at = text.indexOf(u'&');
        return at < 0 ? QChar() : text.at(at + 1).toLower();
    };
    // Here the menus are compared by object name, so the structure is pinned apart from the
    // wording. A submenu stands under the name of its menu, not of the action that opens it.
    QStringList menus;
    QList<QChar> titleKeys;
    for (const QAction *menu : s.control<QMenuBar>("MainMenu1")->actions()) {
        QStringList items;
        QList<QChar> itemKeys;
        for (const QAction *item : menu->menu()->actions()) {
            items.append(item->isSeparator() ? u"-"_s
                         : item->menu()      ? item->menu()->objectName()
                                             : item->objectName());
            if (!item->isSeparator()) {
                // A missing mark gives a null QChar, and a second one on the same level counts as
                // a repeat, so at most one item per menu could go without an Alt letter.
                QVERIFY2(!itemKeys.contains(mnemonic(item->text())), qPrintable(item->text()));
                itemKeys.append(mnemonic(item->text()));
            }
        }
        QVERIFY2(!titleKeys.contains(mnemonic(menu->text())), qPrintable(menu->text()));
        titleKeys.append(mnemonic(menu->text()));
        menus.append(menu->text() + u": "_s + items.join(u' '));
    }
    QCOMPARE(
        menus,
        (QStringList{
            u"&Данные: READMP3TAG READTAGS menuCodePage menuFileKinds SUBFOLDERS READFILENAME "
            "READFROMFILE - "
            "REFRESH - _EXIT"_s,
            u"&Редактирование: ADDNUMER ADDEXTENSIONS - REPLACENAMES menuLetterCase "
            "TRANSLITNAMES STRIPNUMBERS SWAPPARTS"_s,
            u"П&ереименование: RENAME UNDORENAME"_s, u"П&омощь: _HELP menuLanguage - ABOUT"_s}));
    const auto *letterCase = s.main()->findChild<QMenu *>(u"menuLetterCase"_s);
    QCOMPARE(letterCase->title(), u"Регистр &букв"_s);
    QStringList caseItems;
    for (const QAction *item : letterCase->actions())
        caseItems.append(item->objectName());
    QCOMPARE(caseItems,
             (QStringList{u"CASEUPPER"_s, u"CASELOWER"_s, u"CASESENTENCE"_s, u"CASETITLE"_s}));
}

void TestMainWindow::fileKindsMenuListsEverySoundFileAndRemembersIt()
{
    // Sound files of four kinds, one with a capital extension, and a text file that neither choice
    // may list.
    const QStringList files{u"b.flac"_s, u"a.mp3"_s, u"C.OGG"_s, u"notes.txt"_s, u"d.m4a"_s};
    const auto caption = [](const StartedProgram &s) {
        return s.control<QLabel>("Label2")->text();
    };
    {
        const StartedProgram s(files);
        auto *menu = s.main()->findChild<QMenu *>(u"menuFileKinds"_s);
        QVERIFY(menu);
        QCOMPARE(menu->title(), u"Ти&п файлов"_s);
        QStringList shown;
        for (const QAction *item : menu->actions())
            shown.append(item->objectName() + u' ' + item->text());
        QCOMPARE(shown, (QStringList{u"FILES_MP3 Только MP3 (*.mp3)"_s,
                                     u"FILES_AUDIO Все звуковые файлы"_s}));
        // MP3 alone by default, as ever.
        QVERIFY(s.action("FILES_MP3")->isChecked());
        QCOMPARE(s.fileItems(), QStringList{u"a.mp3"_s});
        QCOMPARE(caption(s), u"Выбранные файлы"_s);

        // The other choice lists the folder again at once.
        s.action("FILES_AUDIO")->trigger();
        QVERIFY(!s.action("FILES_MP3")->isChecked());
        // Sorted without regard to case, so C.OGG stands between b.flac and d.m4a.
        QCOMPARE(s.fileItems(), (QStringList{u"a.mp3"_s, u"b.flac"_s, u"C.OGG"_s, u"d.m4a"_s}));
        QCOMPARE(s.filesShown(), u"4"_s);
        QCOMPARE(caption(s), u"Выбранные файлы (все звуковые)"_s);
        // ADDEXTENSIONS follows each file.
        s.editor()->setPlainText(u"w\nx\ny\nz\n"_s);
        s.action("ADDEXTENSIONS")->trigger();
        QCOMPARE(s.lists().namesText(), u"w.mp3\nx.flac\ny.ogg\nz.m4a\n"_s);
    }
    {
        // The next run starts with the choice.
        const StartedProgram again(files);
        QVERIFY(again.action("FILES_AUDIO")->isChecked());
        QCOMPARE(again.fileItems().size(), 4);
        // Going back to MP3 files is both part of the test, as the third start below confirms, and
        // the clean-up for later tests, because the choice would otherwise stay stored.
        again.action("FILES_MP3")->trigger();
        QCOMPARE(again.fileItems(), QStringList{u"a.mp3"_s});
    }
    const StartedProgram last(files);
    QVERIFY(last.action("FILES_MP3")->isChecked());
}

void TestMainWindow::shortcutsTriggerTheirActions_data()
{
    // Each key is pressed in a control that might take it for itself: the editor has editing keys
    // of its own, and the lists and the drive selector react to keys as well.
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("focus");

    QTest::newRow("Ctrl+Shift+T in the editor")
        << QKeySequence(u"Ctrl+Shift+T"_s) << u"READTAGS"_s << u"MmNewName"_s;
    QTest::newRow("Ctrl+T in the editor")
        << QKeySequence(u"Ctrl+T"_s) << u"READMP3TAG"_s << u"MmNewName"_s;
    QTest::newRow("Ctrl+L in the file list")
        << QKeySequence(u"Ctrl+L"_s) << u"READFILENAME"_s << u"FileList"_s;
    QTest::newRow("Ctrl+O in the editor")
        << QKeySequence(u"Ctrl+O"_s) << u"READFROMFILE"_s << u"MmNewName"_s;
    QTest::newRow("F5 in the editor") << QKeySequence(u"F5"_s) << u"REFRESH"_s << u"MmNewName"_s;
    QTest::newRow("Ctrl+Shift+N in the editor")
        << QKeySequence(u"Ctrl+Shift+N"_s) << u"ADDNUMER"_s << u"MmNewName"_s;
    QTest::newRow("Ctrl+Shift+E in the folder tree")
        << QKeySequence(u"Ctrl+Shift+E"_s) << u"ADDEXTENSIONS"_s << u"DirectoryList"_s;
    QTest::newRow("Ctrl+H in the editor")
        << QKeySequence(u"Ctrl+H"_s) << u"REPLACENAMES"_s << u"MmNewName"_s;
    QTest::newRow("F2 in the editor") << QKeySequence(u"F2"_s) << u"RENAME"_s << u"MmNewName"_s;
    QTest::newRow("F1 in the drive selector")
        << QKeySequence(u"F1"_s) << u"_HELP"_s << u"DriveComboBox1"_s;
    QTest::newRow("Ctrl+Q in the editor")
        << QKeySequence(u"Ctrl+Q"_s) << u"_EXIT"_s << u"MmNewName"_s;
}

void TestMainWindow::shortcutsTriggerTheirActions()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, action);
    QFETCH(QString, focus);

    const StartedProgram s({u"a.mp3"_s, u"b.mp3"_s});
    // Two names for two files, which is what RENAME needs. A disabled action would ignore its key
    // and the row would fail for the wrong reason.
    s.lists().setNamesText(u"one\ntwo\n"_s); // every command available
    s.show();
    QWidget *control = s.control<QWidget>(focus.toLatin1().constData());
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());
    // Counts the signal from before the key is pressed. The test asks which action the key starts;
    // what the action does is tested elsewhere.
    QSignalSpy triggered(s.action(action.toLatin1().constData()), &QAction::triggered);
    boxes->answerNext(QMessageBox::Cancel);                     // RENAME's question
    // These two open dialogs that are not message boxes, so boxes does not answer them. Escape is
    // prepared beforehand, because the key press below does not return while the dialog is open.
    if (action == u"READTAGS"_s || action == u"REPLACENAMES"_s) // their dialogs, cancelled
        whenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // Sent to the widget that really holds the focus, which can be an inner part of the control
    // named in the row.
    QTest::keySequence(QApplication::focusWidget(), keys);
    // Exactly one: a key bound twice would be ambiguous to Qt and start neither, and a key passed
    // on by the control could start it twice.
    QCOMPARE(triggered.count(), 1);
    boxes->takeShown();
}

void TestMainWindow::f10OpensTheMenu()
{
    const StartedProgram s({});
    s.show();
    s.editor()->setFocus();
    auto *bar = s.control<QMenuBar>("MainMenu1");
    // Pressed in the editor, where the user types, so the key has to pass through it to reach the
    // menu bar.
    QTest::keyClick(s.editor(), Qt::Key_F10);
    QCOMPARE(bar->activeAction(), bar->actions().constFirst());
    QMenu *data = bar->actions().constFirst()->menu();
    QTRY_VERIFY(data->isVisible());
    // The menu then works from the keyboard: Up wraps to its last item, Выход.
    QTest::keyClick(data, Qt::Key_Up);
    QCOMPARE(data->activeAction(), s.action("_EXIT"));
    // Escape closes the open menu and not the window, which the last line makes sure of.
    QTest::keyClick(data, Qt::Key_Escape);
    QTRY_VERIFY(!data->isVisible());
    QVERIFY(s.main()->isVisible());
}

void TestMainWindow::keysOpenTheParentFolder_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<bool>("up");
    QTest::newRow("Backspace") << QKeyCombination(Qt::Key_Backspace) << true;
    QTest::newRow("Alt+Up") << QKeyCombination(Qt::AltModifier, Qt::Key_Up) << true;
    // The counter-example: the arrow key without Alt belongs to the tree itself and must not
    // change the folder.
    QTest::newRow("Up alone moves the selection") << QKeyCombination(Qt::Key_Up) << false;
}

void TestMainWindow::keysOpenTheParentFolder()
{
    QFETCH(QKeyCombination, key);
    QFETCH(bool, up);

    const StartedProgram s({u"top.mp3"_s, u"album/a.mp3"_s}, {u"album"_s});
    const QString root = QDir(s.dir.path()).canonicalPath();
    QVERIFY(s.main()->openDirectory(root + u"/album"_s));
    s.show();
    auto *tree = s.control<DirectoryListBox>("DirectoryList");
    tree->setFocus();
    QTest::keyClick(tree, key.key(), key.keyboardModifiers());
    // The same key is tried in two places: from album it leads to the folder above, or for Up
    // alone nowhere, and then from the root.
    QCOMPARE(s.lists().currentDirectory(), up ? root : root + u"/album"_s);
    QCOMPARE(s.fileItems(), up ? QStringList{u"top.mp3"_s} : QStringList{u"a.mp3"_s});

    // At the root there is nothing above.
    QVERIFY(s.main()->openDirectory(u"/"_s));
    // The parent of "/" is "/" itself, so the key must leave the folder as it is and not produce
    // an empty path.
    QTest::keyClick(tree, key.key(), key.keyboardModifiers());
    QCOMPARE(s.lists().currentDirectory(), u"/"_s);
}

void TestMainWindow::escapeClosesHelpAndAbout()
{
    const StartedProgram s({});
    s.show();
    s.action("_HELP")->trigger();
    TFmHelp *help = s.windows.FmHelp;
    QVERIFY(QTest::qWaitForWindowActive(help));
    // The key goes to the text view and not to the window, because the view is where the focus
    // lies while reading; it has to let Escape through.
    QTest::keyClick(help->findChild<QWidget *>(u"RichEdit1"_s), Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
    QVERIFY(s.main()->isVisible());

    // Set inside the callback, so the test can tell a dialog that was closed with Escape from one
    // that never came up.
    bool shown = false;
    whenModal([&](QWidget *modal) {
        shown = modal == s.windows.AboutDlg;
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    s.action("ABOUT")->trigger(); // returns when the dialog closes
    QVERIFY(shown);
    QVERIFY(!s.windows.AboutDlg->isVisible());
}

// The help document is read once the main window is on the screen, before the help is
// asked for: no document lies beside this suite, and the help says so.
void TestMainWindow::helpIsReadOnceTheWindowHasShown()
{
    const StartedProgram s({});
    s.show();
    const auto *view = s.windows.FmHelp->findChild<QTextEdit *>(u"RichEdit1"_s);
    // The reading happens some time after the window has shown, so the text is waited for. The
    // message stands below five empty lines, and the help window itself stays closed.
    QTRY_COMPARE(view->toPlainText(), u"\n\n\n\n\nФайл помощи не найден..."_s);
    QVERIFY(!s.windows.FmHelp->isVisible());
}

// The window opens at its layout's size and never gets smaller; made larger, the two lists
// share the added width and take the added height, the splitter between them moves the
// room from one to the other, and the other controls keep their places beside them.
void TestMainWindow::growsBeyondItsLayoutAndTheListsTakeTheRoom()
{
    const StartedProgram s({});
    s.show();
    // Taken after the window has shown, when its size includes the menu bar. It serves below as
    // both the starting size and the lower limit.
    const QSize least = s.main()->size();
    QCOMPARE(s.control<QWidget>("centralwidget")->size(), Forms::scaled(s.main(), QSize(702, 478)));
    QCOMPARE(s.main()->minimumSize(), least);
    QVERIFY(s.main()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(s.main()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // Asking for half the size must change nothing, because the minimum holds it.
    s.main()->resize(least / 2);
    QCOMPARE(s.main()->size(), least);

    const char *names[] = {"Bevel1",    "LbTitle",       "Label1",   "Label2",
                           "Label3",    "LbColNames",    "Label4",   "LbColFiles",
                           "MmNewName", "DirectoryList", "FileList", "DriveComboBox1"};
    QMap<QString, QRect> designed;
    for (const char *name : names)
        designed[QLatin1String(name)] = s.place(name);
    // Gives the change since the start as a rectangle: how far the control moved in x and y, and
    // how much wider and higher it became. A control that did neither compares equal to an empty
    // QRect().
    const auto moved = [&](const char *name) {
        const QRect now = s.place(name);
        const QRect was = designed.value(QLatin1String(name));
        return QRect(now.x() - was.x(), now.y() - was.y(), now.width() - was.width(),
                     now.height() - was.height());
    };
    s.main()->resize(least + QSize(400, 300));
    // Waited for, since the layout follows the new size through events. The widths of both lists
    // together must have grown by the full 400, with nothing lost to the gap between them.
    QTRY_COMPARE(s.place("MmNewName").width() + s.place("FileList").width(),
                 designed.value(u"MmNewName"_s).width() + designed.value(u"FileList"_s).width() +
                     400);
    // Equal shares up to one pixel of rounding.
    QVERIFY(std::abs(moved("MmNewName").width() - moved("FileList").width()) <= 1);
    QCOMPARE(moved("MmNewName"), QRect(0, 0, moved("MmNewName").width(), 300));
    // The file list starts further right by what the names gained. If the names take 200, the
    // files move by 200 and grow by 400 - 200 = 200.
    const int shift = moved("FileList").x();
    QCOMPARE(moved("FileList"), QRect(shift, 0, 400 - shift, 300));
    QCOMPARE(moved("Bevel1"), QRect(0, 0, 400, 300));
    QCOMPARE(moved("LbTitle"), QRect());
    // The counters under the lists go down with the lower edge; those of the files also go right
    // with their list, while those of the names keep their x.
    for (const char *name : {"Label3", "LbColNames"})
        QCOMPARE(moved(name), QRect(0, 300, 0, 0));
    for (const char *name : {"Label4", "LbColFiles"})
        QCOMPARE(moved(name), QRect(shift, 300, 0, 0));
    // The drive selector and the folder tree stand over the file list.
    for (const char *name : {"DriveComboBox1", "DirectoryList"}) {
        QCOMPARE(s.place(name).left(), s.place("FileList").left());
        QCOMPARE(s.place(name).right(), s.place("FileList").right());
        QCOMPARE(moved(name).top(), 0);
    }
    // Each heading stays over the middle of its list.
    QVERIFY(std::abs(moved("Label1").x() - moved("MmNewName").width() / 2) <= 1);
    QVERIFY(std::abs(moved("Label2").x() - (shift + moved("FileList").width() / 2)) <= 1);

    // The splitter gives the names the room of the files; the folder tree stays right of
    // the title.
    auto *splitter = s.control<QSplitter>("ListsSplitter");
    const int both = splitter->sizes().at(0) + splitter->sizes().at(1);
    // The names get the larger part here, the files 200; the counters under the files have to keep
    // their distance from the left edge of the list.
    splitter->setSizes({both - 200, 200});
    QTRY_COMPARE(s.place("FileList").width(), 200);
    QCOMPARE(s.place("Label4").x() - s.place("FileList").x(),
             designed.value(u"Label4"_s).x() - designed.value(u"FileList"_s).x());
    // The other way round: the file list grows leftwards past its designed place. The folder tree
    // above it may not follow with its left edge, because the title stands there, but it keeps the
    // right edge in common.
    splitter->setSizes({100, both - 100});
    QTRY_VERIFY(s.place("MmNewName").width() < designed.value(u"MmNewName"_s).width());
    QCOMPARE(s.place("DirectoryList").left(), designed.value(u"DirectoryList"_s).left());
    QCOMPARE(s.place("DirectoryList").right(), s.place("FileList").right());
}

// Its size and whether it was maximized come back at the next start; it opens centred.
void TestMainWindow::sizeAndMaximizedStateAreRemembered()
{
    // Runs also when a comparison fails and leaves the test early, so a strange window size does
    // not reach the other tests.
    const auto cleanUp = qScopeGuard([] { ProgramSettings().remove(u"window"_s); });
    QSize least;
    {
        const StartedProgram s({});
        s.show();
        least = s.main()->size();
        s.main()->resize(least + QSize(50, 40));
        QTRY_COMPARE(s.main()->size(), least + QSize(50, 40));
        // Closing the window is what the test relies on to have the size stored; the block then
        // destroys this window before the next one starts.
        s.main()->close();
    }
    {
        const StartedProgram s({});
        // Compared before show(): the size has to be right when the window first appears, not be
        // corrected afterwards.
        QCOMPARE(s.main()->size(), least + QSize(50, 40));
        QVERIFY(!s.main()->isMaximized());
        const QRect area = s.main()->screen()->availableGeometry();
        const QRect frame(s.main()->pos(), WindowPlacement::frameSize(s.main()));
        // The frame, title bar included, must stand where placeWithin() puts a frame of that size
        // on the free part of the screen.
        QCOMPARE(frame, WindowPlacement::placeWithin(frame.size(), area));
        s.show();
        s.main()->showMaximized();
        QTRY_VERIFY(s.main()->isMaximized());
        s.main()->close();
    }
    {
        const StartedProgram s({});
        // The maximized state is already set on the window before it is shown, so it does not
        // first appear small.
        QVERIFY(s.main()->windowState().testFlag(Qt::WindowMaximized));
        // A size larger than the screen is not given back whole.
        ProgramSettings().setValue(u"window/size"_s, QSize(100000, 100000));
        ProgramSettings().setValue(u"window/maximized"_s, false);
    }
    const StartedProgram s({});
    const QSize room = s.main()->screen()->availableGeometry().size();
    // The limit is the screen's free area, or the layout's smallest size when the screen is
    // smaller still, since the window cannot go below that.
    QVERIFY(s.main()->width() <= std::max(room.width(), least.width()));
    QVERIFY(s.main()->height() <= std::max(room.height(), least.height()));
}

// Maximized on a screen of 1920 by 1080 pixels, each list shows a name of 90 characters
// whole, which at the layout's own size it cuts.
void TestMainWindow::aLargerWindowShowsLongNamesWhole()
{
    const QString name = u"Ансамбль песни и пляски Российской Армии имени Александрова - "
                         "Священная война (1941 г).mp3"_s;
    QCOMPARE(name.size(), 90);
    const StartedProgram s({name});
    s.lists().setNamesText(name);
    s.show();
    const auto shownWhole = [&] {
        QApplication::processEvents();
        QList<bool> whole;
        for (const char *list : {"MmNewName", "FileList"}) {
            const auto *area = s.control<QAbstractScrollArea>(list);
            // The name's width in the list's own font against the room inside the frame and scroll
            // bar; strictly smaller, so the last letter is not cut at the edge.
            whole.append(area->fontMetrics().horizontalAdvance(name) < area->viewport()->width());
        }
        return whole;
    };
    // The first comparison is needed for the second to mean something: at the designed size the
    // name is cut in both lists.
    QCOMPARE(shownWhole(), (QList<bool>{false, false}));
    // The screen's area less a panel and the window's title bar.
    s.main()->resize(1920, 1080 - 32 - 30);
    QTRY_COMPARE(s.main()->width(), 1920);
    QCOMPARE(shownWhole(), (QList<bool>{true, true}));
}

void TestMainWindow::availabilityFollowsTyping()
{
    const StartedProgram s(threeMp3);
    s.show();
    NamesEditor *editor = s.editor();
    editor->setFocus();
    // Asked anew after each step. RENAME needs exactly as many names as files, three here, so it
    // must switch on at the third name and off at the fourth.
    const auto rename = [&] { return s.action("RENAME")->isEnabled(); };

    QTest::keyClicks(editor, u"first"_s);
    QCOMPARE(s.names(), u"1"_s);
    QVERIFY(s.action("ADDNUMER")->isEnabled() && s.action("ADDEXTENSIONS")->isEnabled());
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, u"second"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    // The text now ends in a line break. The empty line after it is no name yet, so the count is
    // two and not three.
    QCOMPARE(s.names(), u"2"_s);
    QVERIFY(!rename());
    QTest::keyClicks(editor, u"t"_s); // the third name's first character
    QCOMPARE(s.names(), u"3"_s);
    QVERIFY(rename());
    QTest::keyClick(editor, Qt::Key_Return); // an empty last line is not counted
    QCOMPARE(s.names(), u"3"_s);
    QVERIFY(rename());
    QTest::keyClicks(editor, u"x"_s);
    QCOMPARE(s.names(), u"4"_s);
    QVERIFY(!rename());
    // Taking the fourth name's one character away leaves an empty last line again, which brings
    // the count back to three.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QVERIFY(rename());

    // Only the last line is left out when it is empty: the one between abc and def is a name the
    // user still owes a file, so this makes three.
    s.lists().setNamesText(u"abc\n\ndef"_s); // an empty line inside counts
    QCOMPARE(s.names(), u"3"_s);
    s.editor()->clear();
    QCOMPARE(s.names(), u"0"_s);
    QVERIFY(!s.action("ADDNUMER")->isEnabled() && !rename());
}

void TestMainWindow::directoryChangeRereadsFilesAndKeepsNames_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("to"); // relative to the test directory, or absolute
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("Enter on a folder") << u"enter"_s << u"album/more"_s << QStringList{u"d.mp3"_s};
    QTest::newRow("double click on a folder")
        << u"double click"_s << u"album/more"_s << QStringList{u"d.mp3"_s};
    QTest::newRow("up to the parent") << u"parent"_s << QString() << QStringList{u"top.mp3"_s};
    // What lies in the root depends on the machine, so the files expected here are not compared
    // for this row.
    QTest::newRow("choosing the root volume") << u"drive"_s << u"/"_s << QStringList{};
}

void TestMainWindow::directoryChangeRereadsFilesAndKeepsNames()
{
    QFETCH(QString, how);
    QFETCH(QString, to);
    QFETCH(QStringList, listed);

    StartedProgram s({u"top.mp3"_s, u"album/a.mp3"_s, u"album/b.mp3"_s, u"album/more/d.mp3"_s},
                     {u"album/more"_s, u"album/Empty"_s});
    QVERIFY(s.windows.FmMain->findChild<QTreeWidget *>(u"DirectoryList"_s));
    auto *tree = s.control<DirectoryListBox>("DirectoryList");
    QVERIFY(s.main()->findChild<QComboBox *>(u"DriveComboBox1"_s));
    // Start in album: two files, two names, RENAME available.
    const QString root = QDir(s.dir.path()).canonicalPath();
    // Opened from code, so the starting point is the same for all rows: two files and two names,
    // with RENAME available.
    QVERIFY(s.main()->openDirectory(root + u"/album"_s));
    QCOMPARE(s.fileItems(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
    s.lists().setNamesText(u"one\ntwo\n"_s);
    QVERIFY(s.action("RENAME")->isEnabled());
    s.show();

    // Entries are found by the path kept with them, because a folder's shown name may occur at
    // several levels of the tree.
    const auto find = [&](const QString &path) {
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == path)
                return *it;
        }
        qFatal("no entry for the folder");
    };
    // The file list tells of its new contents once, not once per file.
    const QSignalSpy fileListChanges(s.control<FileListBox>("FileList"), SIGNAL(changed()));
    if (how == u"drive"_s) {
        auto *drives = s.control<QComboBox>("DriveComboBox1");
        drives->setFocus();
        QTest::keyClick(drives, Qt::Key_Home); // "/" comes first
        QCOMPARE(drives->currentText(), u"/"_s);
        // If the temporary folder lies on the root volume, "/" is the drive already chosen; Home
        // then changes nothing and no signal comes. The choice is made again by emitting the
        // signal, as picking the same entry from the open list would.
        if (s.lists().currentDirectory() != u"/"_s) // already shown: choose it again
            drives->activated(0);
    } else {
        QTreeWidgetItem *item = find(how == u"parent"_s ? root : root + u"/"_s + to);
        tree->setFocus();
        if (how == u"double click"_s) {
            // An entry outside the visible part has no usable rectangle for the mouse, so it is
            // scrolled into view before its middle is taken.
            tree->scrollToItem(item);
            // A user's double click: a click, then the second press that Qt reports as a
            // double click.
            const QPoint at = tree->visualItemRect(item).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        } else {
            tree->setCurrentItem(item);
            QTest::keyClick(tree, Qt::Key_Return);
        }
    }

    // An absolute target is used as it is, an empty one means the test's folder, and anything else
    // is taken below it: "album/more" becomes root/album/more.
    const QString expected = to.startsWith(u'/') ? to : (to.isEmpty() ? root : root + u'/' + to);
    QCOMPARE(s.lists().currentDirectory(), expected);
    QCOMPARE(fileListChanges.count(), 1);
    if (how != u"drive"_s)
        QCOMPARE(s.fileItems(), listed);
    QCOMPARE(s.filesShown(), QString::number(s.fileItems().size()));
    // The names were typed by the user and do not belong to the folder, so they survive the
    // change.
    QCOMPARE(s.lists().namesText(), u"one\ntwo\n"_s);
    QCOMPARE(s.names(), u"2"_s);
    // The two names stay, so RENAME depends on whether the new folder happens to have two files;
    // with the one file in album/more it is off.
    QCOMPARE(s.action("RENAME")->isEnabled(), s.fileItems().size() == 2);
    QCOMPARE(s.action("READMP3TAG")->isEnabled(), !s.fileItems().isEmpty());
    // The tree shows where the user is: the new directory is its current entry.
    QCOMPARE(tree->currentItem()->data(0, Qt::UserRole).toString(), expected);
}

void TestMainWindow::renameThroughTheWindow_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("listedAfter");
    QTest::addColumn<QList<ModalBoxes::Shown>>("expected");

    const QString title = u"Kolvane 1.0"_s;
    // Both rows begin with this question. The details below it contain the temporary path, so they
    // are compared apart from the rest.
    const ModalBoxes::Shown confirm{QMessageBox::Warning, title, Messages::confirmRename()};
    QTest::newRow("confirmed") << QMessageBox::Ok
                               << QStringList{u"01 - Intro.mp3"_s, u"02 - Outro.mp3"_s}
                               << QList<ModalBoxes::Shown>{
                                      confirm,
                                      {QMessageBox::Information, title, Messages::renameDone()}};
    QTest::newRow("cancelled") << QMessageBox::Cancel << QStringList{u"a.mp3"_s, u"b.mp3"_s}
                               << QList<ModalBoxes::Shown>{confirm};
}

void TestMainWindow::renameThroughTheWindow()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, listedAfter);
    QFETCH(QList<ModalBoxes::Shown>, expected);

    const StartedProgram s({u"a.mp3"_s, u"b.mp3"_s});
    s.show();
    s.editor()->setFocus();
    // The second name is typed first and starts with a space; Home, the first name and Return then
    // put a line before it. The space is there to show the trimming.
    QTest::keyClicks(s.editor(), u" 02 - Outro.mp3"_s);
    QTest::keyClick(s.editor(), Qt::Key_Home);
    QTest::keyClicks(s.editor(), u"01 - Intro.mp3"_s);
    QTest::keyClick(s.editor(), Qt::Key_Return);
    QVERIFY(s.action("RENAME")->isEnabled());
    // Kept with its leading space, because a cancelled rename has to leave the text exactly as it
    // was typed.
    const QString typed = s.lists().namesText();

    // Queued before the trigger, since the command runs through to its end, boxes included, before
    // trigger() returns.
    boxes->answerNext(answer);
    s.action("RENAME")->trigger();

    // The question keeps its text and shows the batch below it, trimmed as it will be.
    QList<ModalBoxes::Shown> shown = boxes->takeShown();
    QVERIFY(!shown.isEmpty());
    // The question already shows "02 - Outro.mp3" without the typed space, so the user confirms
    // the names the files will really get.
    QCOMPARE(shown.first().informative,
             u"Папка: "_s + s.dir.path() +
                 u"\nНовое имя получат файлов: 2 из 2\n\na.mp3 → 01 - Intro.mp3\n"
                 "b.mp3 → 02 - Outro.mp3"_s);
    // Emptied after it has been compared, so that the rest of the box can be compared with the
    // data row.
    shown.first().informative.clear();
    QCOMPARE(shown, expected);
    QCOMPARE(s.fileItems(), listedAfter);
    // The folder on the disk is compared with the same list as the window, which shows that both
    // changed, or that neither did.
    QCOMPARE(s.dir.entries(), listedAfter);
    // After OK the list holds the names the files now have, without the space and without a change
    // of order; after Cancel it is untouched.
    QCOMPARE(s.lists().namesText(),
             answer == QMessageBox::Ok ? u"01 - Intro.mp3\n02 - Outro.mp3"_s : typed);
    QCOMPARE(s.filesShown(), u"2"_s);
}

void TestMainWindow::emptyOrRepeatedNameIsNamedAndTheCursorGoesThere_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("informative");
    QTest::addColumn<int>("cursorLine");
    QTest::newRow("empty") << u"x.mp3\ny.mp3\n \nz.mp3"_s << Messages::emptyName() << u"Строка 3"_s
                           << 2;
    QTest::newRow("repeated") << u"x.mp3\ny.mp3\nz.mp3\ny.mp3"_s << Messages::repeatedName()
                              << u"Строки 2 и 4: «y.mp3»"_s << 3;
}

void TestMainWindow::emptyOrRepeatedNameIsNamedAndTheCursorGoesThere()
{
    QFETCH(QString, names);
    QFETCH(QString, text);
    QFETCH(QString, informative);
    QFETCH(int, cursorLine);
    const StartedProgram s({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s});
    s.show();
    s.lists().setNamesText(names);
    // Moved to the start, so that finding it elsewhere later proves the command has put it there.
    s.editor()->setCursorPosition({0, 0});
    qsizetype lineWhileShown = -1;
    // Called for each box, so the value left over is the cursor's line while the last one, the
    // error, was open.
    boxes->whenShown(
        [&](const ModalBoxes::Shown &) { lineWhileShown = s.editor()->cursorPosition().line; });
    boxes->answerNext(QMessageBox::Ok);
    s.action("RENAME")->trigger();

    const QList<ModalBoxes::Shown> shown = boxes->takeShown();
    // The question comes first and is answered with OK; the error is the second box.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(1),
             (ModalBoxes::Shown{QMessageBox::Critical, u"Kolvane 1.0"_s, text, informative}));
    // The cursor moves once the box is closed.
    QVERIFY(lineWhileShown != cursorLine);
    QCOMPARE(s.editor()->cursorPosition().line, qsizetype(cursorLine));
    QCOMPARE(s.editor()->cursorPosition().column, qsizetype(0));
}

void TestMainWindow::failureBoxesOfferToHideTheRest()
{
    // A third file that gets its name, so that the batch does not stop at the question.
    const StartedProgram s({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    s.show();
    // A slash would lead into another folder, so the first two names are refused as no plain file
    // names. The third is valid and gives the batch something to do.
    s.lists().setNamesText(u"x/a.mp3\nx/b.mp3\nd.mp3"_s);
    boxes->answerNext(QMessageBox::Ok);
    // Its check box has an Alt+letter of its own in the box.
    QList<QMultiMap<QChar, QString>> marks;
    // Runs while a box is on the screen, the only time its buttons and check box can be looked at.
    // Boxes without the check box, the question and the summary, are passed over.
    boxes->whenShown([&](const ModalBoxes::Shown &shown) {
        if (shown.checkBox.isEmpty())
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(w) && w->isVisible())
                marks.append(mnemonicsOf(w));
        }
    });
    s.action("RENAME")->trigger();

    const QString title = u"Kolvane 1.0"_s;
    const QString plain = Messages::notAPlainFileName();
    const QString hide = u"&Не показывать остальные ошибки этого переименования"_s;
    QCOMPARE(marks.size(), 2);
    for (const QMultiMap<QChar, QString> &box : marks) {
        // The letter н belongs to the check box alone, and the next line compares the number of
        // different letters with the number of marks, so no letter is given out twice in the box.
        QCOMPARE(box.values(u'н'), QStringList{hide});
        QCOMPARE(QSet<QChar>(box.keyBegin(), box.keyEnd()).size(), box.size());
    }
    QList<ModalBoxes::Shown> shown = boxes->takeShown();
    // The question, one box for each refused name, and the summary, which says 1 of 3 and lists
    // both refusals with their reasons.
    QCOMPARE(shown.size(), 4);
    shown.first().informative.clear();
    QCOMPARE(shown, (QList<ModalBoxes::Shown>{
                        {QMessageBox::Warning, title, Messages::confirmRename()},
                        {QMessageBox::Critical,
                         title,
                         Messages::renameFailed(),
                         RenameFailure::informative(u"a.mp3"_s, u"x/a.mp3"_s, Failure{0, plain}),
                         {},
                         hide},
                        {QMessageBox::Critical,
                         title,
                         Messages::renameFailed(),
                         RenameFailure::informative(u"b.mp3"_s, u"x/b.mp3"_s, Failure{0, plain}),
                         {},
                         hide},
                        {QMessageBox::Warning,
                         title,
                         Messages::renameDoneWithErrors(1, 3),
                         {},
                         Messages::pairWithReason(u"a.mp3"_s, u"x/a.mp3"_s, plain) + u'\n' +
                             Messages::pairWithReason(u"b.mp3"_s, u"x/b.mp3"_s, plain)}}));
}

// The question knows the folder: where no file can get its name, it says why and has no OK.
void TestMainWindow::folderThatCannotBeWrittenOffersOnlyToClose()
{
    const QString chattr = QStandardPaths::findExecutable(u"chattr"_s);
    // Root may write to a folder whatever its permission bits say, so a folder that refuses
    // changes has to be made with the immutable flag, which in turn only root can set.
    if (::geteuid() != 0 || chattr.isEmpty())
        QSKIP("the immutable flag needs root and chattr(1)");
    // Qt's own button in the program's language.
    ProgramTranslations translations;
    // Installed for this test so that the caption of the closing button can be compared in
    // Russian; the object takes its translations along when the test ends.
    translations.use(Language::Russian);
    const StartedProgram s({u"a.mp3"_s, u"b.mp3"_s});
    // The flag is set once the window has listed the folder, and some file systems do not keep it,
    // in which case the test cannot be made.
    if (QProcess::execute(chattr, {u"+i"_s, s.dir.path()}) != 0)
        QSKIP("the folder's file system keeps no immutable flag");
    // Declared after s and so run before s is destroyed: the temporary folder could not be removed
    // with the flag still on it. It runs on a failed comparison too.
    const auto mutableAgain = qScopeGuard([&] {
        QProcess::execute(chattr, {u"-i"_s, s.dir.path()});
    });
    s.show();
    s.lists().setNamesText(u"x.mp3\ny.mp3"_s);
    // No answer is queued, since the box offers nothing but to close it.
    s.action("RENAME")->trigger();

    const QList<ModalBoxes::Shown> shown = boxes->takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().icon, QMessageBox::Warning);
    QCOMPARE(shown.first().text, u"Переименование невозможно."_s);
    // The first two lines of the details: the reason, then the folder. What follows them is left
    // out of the comparison.
    QCOMPARE(shown.first().informative.section(u'\n', 0, 1),
             u"Папка недоступна для записи: Атрибуты папки запрещают изменения (chattr +i или "
             "+a).\nПапка: "_s +
                 s.lists().currentDirectory());
    QCOMPARE(boxes->lastButtons(), QStringList{u"Закрыть"_s});
    QCOMPARE(s.fileItems(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
}

void TestMainWindow::namesFollowTheirFilesAfterARename()
{
    const StartedProgram s({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s});
    // The lines belong to a, b, c and d in turn. "notes" has no .mp3 ending, so that file drops
    // out of the listing once it is renamed, and d.mp3 keeps its name.
    const QString typed = u"2 - Two.mp3\n1 - One.mp3\nnotes\nd.mp3\n"_s;
    s.lists().setNamesText(typed);
    boxes->answerNext(QMessageBox::Ok);
    s.action("RENAME")->trigger();
    boxes->takeShown();

    // The list is sorted anew; each line moved with its file, the one that left the list
    // went with it, and the next batch would leave every file as it is.
    QCOMPARE(s.fileItems(), (QStringList{u"1 - One.mp3"_s, u"2 - Two.mp3"_s, u"d.mp3"_s}));
    QCOMPARE(s.lists().namesText(), u"1 - One.mp3\n2 - Two.mp3\nd.mp3\n"_s);
    QCOMPARE(s.names(), u"3"_s);
    // Three files and three lines match again, so another rename is possible without editing
    // anything.
    QVERIFY(s.action("RENAME")->isEnabled());
    // One undo step gives the lines back as they were typed.
    s.editor()->undo();
    QCOMPARE(s.lists().namesText(), typed);
}

// Another program renames, removes and makes files while the window is open.
void TestMainWindow::listFollowsAnotherProgramsRenames()
{
    const StartedProgram s({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    s.show();
    // Lines one and three repeat their files' own names, the second is a new name the user typed
    // for b.mp3. The two kinds are treated differently when the files are renamed.
    s.lists().setNamesText(u"a.mp3\nПесня.mp3\nc.mp3\n"_s);
    const QDir dir(s.dir.path());
    // A separate process, so the window can learn of the changes from the folder alone. The path
    // is passed as an argument and not written into the command, so the shell does not interpret
    // its characters.
    QCOMPARE(QProcess::execute(u"sh"_s, {u"-c"_s,
                                         u"cd \"$1\" && mv b.mp3 0.mp3 && mv a.mp3 z.mp3 "
                                         "&& rm c.mp3 && : > d.mp3"_s,
                                         u"sh"_s, dir.path()}),
             0);

    QTRY_COMPARE(s.fileItems(), (QStringList{u"0.mp3"_s, u"d.mp3"_s, u"z.mp3"_s}));
    // The typed line stays with its file, the file's own name follows it, the new file is
    // named as it is.
    QCOMPARE(s.lists().namesText(), u"Песня.mp3\nd.mp3\nz.mp3\n"_s);
    QCOMPARE(s.filesShown(), u"3"_s);
    QCOMPARE(s.names(), u"3"_s);
    QCOMPARE(s.control<QLabel>("LbColNames")->toolTip(),
             u"Папка изменилась, список файлов обновлён: появилось 1, пропало 1, переименовано "
             "другой программой 2."_s);
    // The change is told in the counter's tool tip, without a box that would interrupt the user.
    QCOMPARE(boxes->takeShown(), {});

    boxes->answerNext(QMessageBox::Ok);
    s.action("RENAME")->trigger();
    const QList<ModalBoxes::Shown> shown = boxes->takeShown();
    QCOMPARE(shown.size(), 2);
    // Of the three lines two equal their files' present names, so one file gets a new name: 0.mp3
    // becomes Песня.mp3.
    QVERIFY(shown.at(0).informative.contains(u"Новое имя получат файлов: 1 из 3"_s));
    QCOMPARE(shown.at(1).text, Messages::renameDone());
    QCOMPARE(s.fileItems(), (QStringList{u"d.mp3"_s, u"z.mp3"_s, u"Песня.mp3"_s}));
}

void TestMainWindow::listIsCheckedBeforeTheCommandsThatRelyOnIt_data()
{
    QTest::addColumn<QString>("command");
    // Each of these commands reads the files or their number, so each must first learn that b.mp3
    // is now c.mp3.
    QTest::newRow("names from the files") << u"READFILENAME"_s;
    QTest::newRow("names from the ID3v1 tags") << u"READMP3TAG"_s;
    QTest::newRow("the rename") << u"RENAME"_s;
    QTest::newRow("names from the tags") << u"READTAGS"_s;
}

// Another program renames a file and the command comes before the window has heard of it:
// the command reads the folder first, so it works on the files there are.
void TestMainWindow::listIsCheckedBeforeTheCommandsThatRelyOnIt()
{
    QFETCH(QString, command);
    const StartedProgram s({u"a.mp3"_s, u"b.mp3"_s});
    s.show();
    s.lists().setNamesText(u"1.mp3\n2.mp3\n"_s);
    // No events are processed between this rename and the command, so the folder watch has had no
    // chance to report it.
    QVERIFY(QFile::rename(s.dir.filePath(u"b.mp3"_s), s.dir.filePath(u"c.mp3"_s)));

    if (command == u"READTAGS"_s) {
        QStringList samples;
        // This command opens a dialog with sample files. They are read while it is open, and it is
        // then rejected so that the names stay as they are.
        QVERIFY(s.inDialog<QDialog>("READTAGS", [&](QDialog *dialog) {
            const auto *tree = dialog->findChild<QTreeWidget *>(u"TvPreview"_s);
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                samples.append(tree->topLevelItem(i)->text(0));
            dialog->reject();
        }));
        QCOMPARE(samples, (QStringList{u"a.mp3"_s, u"c.mp3"_s}));
    } else {
        // Only the rename asks a question; for the other commands the answer stays unused.
        boxes->answerNext(QMessageBox::Ok);
        s.action(command.toLatin1().constData())->trigger();
    }

    const QList<ModalBoxes::Shown> shown = boxes->takeShown();
    if (command == u"READFILENAME"_s) {
        QCOMPARE(s.lists().namesText(), u"a.mp3\nc.mp3\n"_s);
    } else if (command == u"READMP3TAG"_s) {
        // The files hold no tag: each gives the placeholder, none an empty line.
        QCOMPARE(s.lists().namesText(), u"Artist - Title\nArtist - Title\n"_s);
    } else if (command == u"RENAME"_s) {
        // No box says a file is missing: the typed line went with its renamed file.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(1).text, Messages::renameDone());
        // The second line, typed for b.mp3, went to c.mp3, which became 2.mp3.
        QCOMPARE(s.dir.entries(), (QStringList{u"1.mp3"_s, u"2.mp3"_s}));
    }
    QCOMPARE(s.fileItems().size(), 2);
}

// A batch and its undo rename files of the folder themselves: the window does not read the
// folder again for them, nor says it changed.
void TestMainWindow::ownRenamesAreNotTakenForAnotherProgramsChanges()
{
    const StartedProgram s({u"a.mp3"_s, u"b.mp3"_s});
    s.show();
    s.lists().setNamesText(u"x.mp3\ny.mp3\n"_s);
    // The signal tells of each new listing of the folder. It is counted from here, so the first
    // listing at the start is left out.
    QSignalSpy listed(s.control<FileListBox>("FileList"), &FileListBox::changed);
    boxes->answerNext(QMessageBox::Ok);
    s.action("RENAME")->trigger();
    boxes->answerNext(QMessageBox::Ok);
    s.action("UNDORENAME")->trigger();
    // Two boxes for the rename and two for its undo, the question and the result each time.
    QCOMPARE(boxes->takeShown().size(), 4);
    const qsizetype afterCommands = listed.count();
    // Three times the longest delay the follower allows itself, so that a reading it had planned
    // would have happened by now.
    QTest::qWait(3 * FolderFollower::latestMs);
    QCOMPARE(listed.count(), afterCommands);
    QCOMPARE(s.control<QLabel>("LbColNames")->toolTip(), QString());
    // Undone completely: the files are back under their first names, with no tool tip about a
    // change of the folder.
    QCOMPARE(s.fileItems(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
}

void TestMainWindow::refreshReadsTheFolderAgainByHand()
{
    StartedProgram s({u"a.mp3"_s});
    s.show();
    s.lists().setNamesText(u"Один.mp3\n"_s);
    // Nothing has changed yet, and the answer says so; a command that stayed silent would look as
    // if it had not worked.
    s.action("REFRESH")->trigger();
    QCOMPARE(s.control<QLabel>("LbColNames")->toolTip(), u"Список файлов не изменился."_s);

    s.dir.write(u"b.mp3"_s);
    s.control<QWidget>("FileList")->setFocus();
    // Pressed in the file list, where the user looks when a file seems to be missing; the key has
    // to work there too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(s.fileItems(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
    // The typed name stays with a.mp3 and the new file gets a line with its own name, so the lines
    // still match the files.
    QCOMPARE(s.lists().namesText(), u"Один.mp3\nb.mp3\n"_s);
    QCOMPARE(s.control<QLabel>("LbColNames")->toolTip(),
             u"Папка изменилась, список файлов обновлён: появилось 1."_s);
}

// On a network share the watch hears nothing of another machine's changes: the folder's
// own modification time tells the listing is out of date.
void TestMainWindow::listingOutOfDateIsToldByTheFolderWithoutAWatch()
{
    TempDirectory dir;
    dir.write(u"a.mp3"_s);
    // Tested without a window, so there is no watch that could report the change before the
    // folder's time is compared.
    CurrentFolder folder(TestServices::machine());
    QVERIFY(folder.open(dir.rawPath()).ok());
    QVERIFY(!folder.isStale());
    const timespec longAgo[2] = {{981173106, 0}, {981173106, 0}};
    // Changes the folder's modification time and none of its files. A time that merely differs
    // from the one noted at the listing has to be enough, even one that lies earlier.
    QCOMPARE(::utimensat(AT_FDCWD, dir.rawPath().constData(), longAgo, 0), 0);
    QVERIFY(folder.isStale());
    // Reading the folder again also notes its present time; otherwise it would count as out of
    // date for good.
    folder.refresh();
    QVERIFY(!folder.isStale());
}

void TestMainWindow::undoRenameThroughTheWindow()
{
    // The first comparison below expects nothing to undo, which holds only when no batch of an
    // earlier test is left in the store.
    clearProgramStore();
    const StartedProgram s({u"a.mp3"_s, u"b.mp3"_s});
    QVERIFY(!s.action("UNDORENAME")->isEnabled());
    s.lists().setNamesText(u"x.mp3\ny.mp3"_s);
    boxes->answerNext(QMessageBox::Ok);
    s.action("RENAME")->trigger();
    QCOMPARE(s.fileItems(), (QStringList{u"x.mp3"_s, u"y.mp3"_s}));
    QVERIFY(s.action("UNDORENAME")->isEnabled());
    boxes->takeShown();

    // From another folder: the batch's folder is opened first, then the question.
    QDir(s.dir.path()).mkdir(u"other"_s);
    QVERIFY(s.main()->openDirectory(s.dir.filePath(u"other"_s)));
    // Cancelled the first time, to look at the question and the folder before anything is taken
    // back.
    boxes->answerNext(QMessageBox::Cancel);
    s.action("UNDORENAME")->trigger();
    const QString title = u"Kolvane 1.0"_s;
    const QList<QByteArray> ids = JournalHistory::batchIds(programStore());
    QCOMPARE(ids.size(), 1);
    // The time comes from the stored journal, as the test cannot know the moment at which the
    // batch began.
    const QDateTime when = RenameJournal::load(programStore(), ids.first()).value().startedAt();
    const ModalBoxes::Shown question{
        QMessageBox::Warning, title, Messages::confirmUndo(),
        Messages::undoDetails(s.dir.path(), Messages::batchTime(when), 2)};
    QCOMPARE(boxes->takeShown(), QList<ModalBoxes::Shown>{question});
    // The batch's folder stays open after Cancel, and the batch can still be undone.
    QCOMPARE(s.lists().currentDirectory(), s.dir.path());
    QVERIFY(s.action("UNDORENAME")->isEnabled());

    boxes->answerNext(QMessageBox::Ok);
    s.action("UNDORENAME")->trigger();
    QCOMPARE(boxes->takeShown(),
             (QList<ModalBoxes::Shown>{question,
                                       {QMessageBox::Information, title, Messages::undoDone(2)}}));
    QCOMPARE(s.fileItems(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
    // The undo gives the files their old names and leaves the lines alone, so x and y stand ready
    // to be used again.
    QCOMPARE(s.lists().namesText(), u"x.mp3\ny.mp3"_s);
    QVERIFY(!s.action("UNDORENAME")->isEnabled());
}

// Another file stands under the batch's new name: the closing box offers to try again or
// to leave things as they are, with the program's own button texts; tried again it comes
// back, left as it is the batch is settled.
void TestMainWindow::undoOffersToTryAgainWhereAFileWasReplaced()
{
    clearProgramStore();
    const StartedProgram s({u"a.mp3"_s});
    s.lists().setNamesText(u"x.mp3"_s);
    boxes->answerNext(QMessageBox::Ok);
    s.action("RENAME")->trigger();
    // Removed and then made anew under the same name, so that the name is right and the file is
    // another one. The undo must go by the identity recorded with the batch.
    QVERIFY(QFile::remove(s.dir.filePath(u"x.mp3"_s)));
    QFile other(s.dir.filePath(u"x.mp3"_s));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("another file");
    other.close();
    boxes->takeShown();

    // OK is for the question and Retry for the first closing box; the second closing box finds no
    // queued answer.
    boxes->answerNext(QMessageBox::Ok);
    boxes->answerNext(QMessageBox::Retry);
    s.action("UNDORENAME")->trigger();
    const ModalBoxes::Shown notTakenBack{
        QMessageBox::Warning, u"Kolvane 1.0"_s, u"Не удалось вернуть файлов: 1"_s,
        u"Отмена завершена с ошибками. Прежние имена возвращены файлам: 0 из 1."_s,
        u"x.mp3 → a.mp3: Файл заменён другим после переименования"_s};
    // The question and two closing boxes. They are alike because the second attempt meets the same
    // foreign file.
    const QList<ModalBoxes::Shown> shown = boxes->takeShown();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.at(1), notTakenBack);
    QCOMPARE(shown.at(2), notTakenBack);
    const QStringList buttons = boxes->lastButtons();
    // Compared as sets, since the order of buttons in a box depends on the platform.
    QCOMPARE(QSet<QString>(buttons.cbegin(), buttons.cend()),
             (QSet<QString>{u"Повторить"_s, u"Оставить как есть"_s}));
    QCOMPARE(s.fileItems(), QStringList{u"x.mp3"_s});
    // Once left as it is, the batch is settled and no longer offered, although a.mp3 has not come
    // back.
    QVERIFY(!s.action("UNDORENAME")->isEnabled());
}

void TestMainWindow::interruptedBatchIsAskedAboutOnceTheWindowShows()
{
    clearProgramStore();
    TempDirectory album;
    album.write(u"b.mp3"_s, "a.mp3");
    RenameJournal journal = RenameJournal::begin(QFile::encodeName(album.path()));
    // The file already bears its new name, but the outcome is recorded as unknown: the state left
    // when a program ends between renaming a file and noting that it did. The recorded identity
    // tells that b.mp3 is the batch's own file.
    journal.pairs = {
        {"a.mp3", "b.mp3", {}, RenameJournal::PairOutcome::Unknown, identityOf(album, u"b.mp3"_s)}};
    QVERIFY(journal.save(programStore()).ok());
    // Together with the saved journal this is what makes the batch look cut short when the program
    // starts.
    leaveMarks(journal);

    // The question comes once the window is there: the batch's folder might not answer.
    bool windowShown = false;
    // Looks for the window at the moment the question is on the screen, not afterwards, when it
    // would be there in any case.
    boxes->whenShown([&](const ModalBoxes::Shown &) { windowShown = mainWindowShown(); });
    boxes->answerNext(QMessageBox::Yes);
    // Not started here: the answer and the observer have to be in place first, and startWindows()
    // is the path that asks about such batches.
    StartedProgram s({u"c.mp3"_s}, {}, false);
    s.windows = startWindows(
        parseCommandLine({"kolvane", QFile::encodeName(s.dir.path())}, TestServices::machine()));
    const QList<ModalBoxes::Shown> shown = boxes->takeShown();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.first(),
             (ModalBoxes::Shown{QMessageBox::Question, u"Kolvane 1.0"_s,
                                u"Прошлое переименование в папке «%1» было прервано. Вернуть "
                                u"файлам прежние имена?"_s.arg(album.path()),
                                u"Переименовано файлов: 1 из 1"_s}));
    QVERIFY(windowShown);
    // The answer Yes took the rename back at the start, so there is nothing left to undo from the
    // menu.
    QCOMPARE(album.entries(), QStringList{u"a.mp3"_s});
    QVERIFY(!s.action("UNDORENAME")->isEnabled());
    // The window shows the folder it recovered.
    QCOMPARE(s.lists().currentDirectory(), album.path());
    QCOMPARE(s.fileItems(), QStringList{u"a.mp3"_s});
}

void TestMainWindow::previousRunsBatchCanBeUndoneFromTheStart_data()
{
    QTest::addColumn<RenameJournal::State>("state");
    QTest::newRow("a batch that ended") << RenameJournal::State::Finished;
    // Asked about at the start and kept as it is: it can still be taken back later.
    QTest::newRow("an interrupted batch, kept") << RenameJournal::State::Running;
}

// The batch of the program's last run can still be taken back after a restart.
void TestMainWindow::previousRunsBatchCanBeUndoneFromTheStart()
{
    QFETCH(RenameJournal::State, state);

    clearProgramStore();
    TempDirectory album;
    album.write(u"b.mp3"_s, "a.mp3");
    RenameJournal journal = RenameJournal::begin(QFile::encodeName(album.path()));
    journal.pairs = {
        {"a.mp3", "b.mp3", {}, RenameJournal::PairOutcome::Done, identityOf(album, u"b.mp3"_s)}};
    // Stores the journal with the state under test. A running batch also needs its marks file, as
    // in the test before.
    QVERIFY(journal.settle(state, programStore()).ok());
    if (state == RenameJournal::State::Running)
        leaveMarks(journal);

    if (state == RenameJournal::State::Running)
        boxes->answerNext(QMessageBox::No); // keep the interrupted batch as it is
    StartedProgram s({u"c.mp3"_s}, {}, false);
    s.windows = startWindows(
        parseCommandLine({"kolvane", QFile::encodeName(s.dir.path())}, TestServices::machine()));
    // Nothing may be renamed at the start in either row, and the command to undo is available.
    QCOMPARE(album.entries(), QStringList{u"b.mp3"_s});
    QVERIFY(s.action("UNDORENAME")->isEnabled());
    // One question for the interrupted batch, and none for the batch that had ended.
    QCOMPARE(boxes->takeShown().size(), state == RenameJournal::State::Running ? 1 : 0);

    // The album is opened first, so the window already shows the batch's folder when the undo
    // begins.
    QVERIFY(s.main()->openDirectory(album.path()));
    boxes->answerNext(QMessageBox::Ok);
    s.action("UNDORENAME")->trigger();
    QCOMPARE(album.entries(), QStringList{u"a.mp3"_s});
    QVERIFY(!s.action("UNDORENAME")->isEnabled());
}

void TestMainWindow::errorEscapingACommandShowsTheStandardBox_data()
{
    QTest::addColumn<bool>("namesFile");
    QTest::newRow("a names file that is no text") << true;
    QTest::newRow("a standard exception") << false;
}

void TestMainWindow::errorEscapingACommandShowsTheStandardBox()
{
    QFETCH(bool, namesFile);

    StartedProgram s(threeMp3);
    s.lists().setNamesText(u"kept\n"_s);
    // A names file the dialog lets through but the command refuses: it is no text.
    s.dir.write(u"binary.txt"_s, QByteArray("one\0two", 7));
    const QString refused = s.dir.filePath(u"binary.txt"_s);
    if (namesFile) {
        boxes->chooseNextFile(refused);
        s.action("READFROMFILE")->trigger();
    } else {
        // Stands for a command of the program that throws something it did not foresee;
        // runCommand() has to catch it and show it instead of letting it reach Qt's event loop.
        runCommand(s.main(), [] { throw std::runtime_error("cannot read"); });
    }
    const QList<ModalBoxes::Shown> shown = boxes->takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).icon, QMessageBox::Critical);
    // The title is the bare program name here, while the boxes of the commands themselves carry
    // the window's title with the version.
    QCOMPARE(shown.at(0).title, u"Kolvane"_s);
    if (namesFile)
        QVERIFY2(shown.at(0).text.contains(refused), qPrintable(shown.at(0).text));
    else
        QCOMPARE(shown.at(0).text, u"cannot read"_s);
    // The program goes on.
    QCOMPARE(s.lists().namesText(), u"kept\n"_s);
    // Three names for three files: that RENAME switches on shows the window still reacts after the
    // error.
    s.lists().setNamesText(u"1\n2\n3"_s);
    QVERIFY(s.action("RENAME")->isEnabled());
}

void TestMainWindow::tagCommandHintsAtThePatternCommandWithoutABox()
{
    StartedProgram s({u"b.mp3"_s});
    // This file has an ID3v2 tag with a title but no ID3v1 tag, while b.mp3 has neither.
    // READMP3TAG reads ID3v1, so both lines become the placeholder and the hint counts 2 and 1.
    s.dir.write(u"a.mp3"_s,
                TagFixtures::id3v2(3, {{"TIT2", u"Intro"_s}}) + TagFixtures::audio(300));
    // The file was written after the start, so the folder is read again before the command.
    s.lists().refreshFiles();
    s.show();
    auto *counter = s.control<QLabel>("LbColNames");
    // All places are noted after the window has shown and its layout has settled, so that any
    // movement later comes from the hint.
    const QList<QWidget *> controls =
        s.control<QWidget>("centralwidget")->findChildren<QWidget *>();
    QList<QRect> places;
    for (const QWidget *w : controls)
        places.append(w->geometry());

    s.action("READMP3TAG")->trigger();
    QCOMPARE(s.lists().namesText(), u"Artist - Title\nArtist - Title\n"_s);
    QCOMPARE(counter->toolTip(),
             u"У 2 файлов нет тэга ID3v1 — их строки «Artist - Title». У 1 из них есть тэги "
             u"ID3v2 или APE — их прочтёт «Загрузить имена по шаблону тэгов…» (Ctrl+Shift+T)."_s);
    QCOMPARE(boxes->takeShown(), {});
    // The counter's own width follows its text; no control moves or grows.
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // The counter is left out because its width depends on the number it shows.
        if (controls.at(i) != counter)
            QCOMPARE(controls.at(i)->geometry(), places.at(i));
    }
    // The next change of the names takes the hint away.
    QTest::keyClicks(s.editor(), u"x"_s);
    QCOMPARE(counter->toolTip(), QString());
}

void TestMainWindow::typicalRunThroughTheMenu()
{
    StartedProgram s({u"b.mp3"_s});
    // An ID3v1 tag is the last 128 bytes of a file: "TAG", then fields of 30 bytes for the title
    // and the artist. These take 3 + 30 + 30 = 63 bytes and the rest is filled up with zeros.
    QByteArray tag = "TAG" + QByteArray("Title Y").leftJustified(30, '\0') +
                     QByteArray("Artist X").leftJustified(30, '\0');
    s.dir.write(u"a.mp3"_s, QByteArray(500, 'x') + tag.leftJustified(128, '\0'));
    // There are no names yet, so the action is disabled, and triggering a disabled action does
    // nothing, not even a question.
    s.action("RENAME")->trigger(); // not available yet: nothing happens
    s.lists().refreshFiles();
    QCOMPARE(s.fileItems(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));

    s.action("READFILENAME")->trigger();
    QCOMPARE(s.lists().namesText(), u"a.mp3\nb.mp3\n"_s);
    s.action("READMP3TAG")->trigger();
    // a.mp3 gives its artist and title; b.mp3 has no tag and gives the placeholder, so that the
    // lines still match the files.
    QCOMPARE(s.lists().namesText(), u"Artist X - Title Y\nArtist - Title\n"_s);
    QCOMPARE(s.names(), u"2"_s);
    // The numbers go in front and the extensions to the end, each command working on the lines the
    // one before has left: "Artist - Title" becomes "02 - Artist - Title" and then gets ".mp3".
    s.action("ADDNUMER")->trigger();
    s.action("ADDEXTENSIONS")->trigger();
    QCOMPARE(s.lists().namesText(), u"01 - Artist X - Title Y.mp3\n02 - Artist - Title.mp3\n"_s);
    QVERIFY(s.action("RENAME")->isEnabled());
    boxes->answerNext(QMessageBox::Ok);
    s.action("RENAME")->trigger();
    QCOMPARE(s.dir.entries(),
             (QStringList{u"01 - Artist X - Title Y.mp3"_s, u"02 - Artist - Title.mp3"_s}));
    QCOMPARE(boxes->takeShown().size(), 2); // the question and the done box

    // A names file replaces the list; the open dialog is filtered to text files.
    s.dir.write(u"names.txt"_s, "one\r\ntwo\r\n");
    boxes->chooseNextFile(s.dir.filePath(u"names.txt"_s));
    s.action("READFROMFILE")->trigger();
    QCOMPARE(s.lists().namesText(), u"one\ntwo\n"_s);
    QCOMPARE(boxes->lastFilters(), QStringList{u"Текстовый файл *.txt (*.txt)"_s});
    // No file was queued this time, which stands for closing the dialog without a choice.
    s.action("READFROMFILE")->trigger(); // cancelled: the list stays
    QCOMPARE(s.lists().namesText(), u"one\ntwo\n"_s);
    QCOMPARE(boxes->takeShown(), {});
}

void TestMainWindow::namesEditorKeepsTextAndUndoesEachWrite()
{
    const StartedProgram s({});
    const QString text = u"a\u00a0b\n\nc\n"_s; // a no-break space stays one
    s.lists().setNamesText(u"before"_s);
    s.lists().setNamesText(text);
    QCOMPARE(s.lists().namesText(), text);
    // The empty line in the middle counts and the final line break adds none, so the text has
    // three names.
    QCOMPARE(s.lists().nameCount(), 3);
    QCOMPARE(s.names(), u"3"_s);
    // Each setNamesText() is one step, so two undo calls lead back to the empty editor and a third
    // would have nothing to do. The counter follows along the way.
    s.editor()->undo();
    QCOMPARE(s.lists().namesText(), u"before"_s);
    QCOMPARE(s.names(), u"1"_s);
    s.editor()->undo();
    QCOMPARE(s.lists().namesText(), QString());
    QCOMPARE(s.names(), u"0"_s);
    QVERIFY(!s.editor()->isUndoAvailable());
}

// Each command that rewrites the names is one step among the typed ones: Ctrl+Z gives the
// typed lines back, Ctrl+Shift+Z the command's, and the typing before stays undoable.
void TestMainWindow::namesCommandsAreUndoStepsAmongTheTypedOnes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("made");
    QTest::newRow("file names") << u"READFILENAME"_s << u"a.mp3\nb.mp3\n"_s;
    QTest::newRow("tags") << u"READMP3TAG"_s << u"Artist - Title\nArtist - Title\n"_s;
    // The typed lines keep their blanks: the second one is a single space, so "02 - " is followed
    // by another space.
    QTest::newRow("numbers") << u"ADDNUMER"_s << u"01 - x.mp3  \n02 -  "_s;
    QTest::newRow("extensions") << u"ADDEXTENSIONS"_s << u"x.mp3  .mp3\n .mp3"_s;
    QTest::newRow("a names file") << u"READFROMFILE"_s << u"one\ntwo\n"_s;
    // The rename trims each name before it checks them, and stops at the empty one.
    QTest::newRow("the rename's trimming") << u"RENAME"_s << u"x.mp3\n\n"_s;
}

void TestMainWindow::namesCommandsAreUndoStepsAmongTheTypedOnes()
{
    QFETCH(QString, action);
    QFETCH(QString, made);
    StartedProgram s({u"a.mp3"_s, u"b.mp3"_s});
    s.dir.write(u"names.txt"_s, QByteArray("one\ntwo\n"));
    s.show();
    s.editor()->setFocus();
    // Typed with keys, not set from code, since the test is about typed steps and commands in one
    // history.
    QTest::keyClicks(s.editor(), u"x.mp3  "_s);
    QTest::keyClick(s.editor(), Qt::Key_Return);
    QTest::keyClicks(s.editor(), u" "_s);
    const QString typed = u"x.mp3  \n "_s;
    QCOMPARE(s.lists().namesText(), typed);
    // Both answers are queued for all rows. A row that needs neither leaves them unused, and
    // cleanup() drops them with boxes.
    boxes->chooseNextFile(s.dir.filePath(u"names.txt"_s));
    boxes->answerNext(QMessageBox::Ok);
    s.action(action.toLatin1().constData())->trigger();
    QCOMPARE(s.lists().namesText(), made);
    // A command may have moved the focus, and Ctrl+Z has to reach the editor.
    s.editor()->setFocus();
    QTest::keyClick(s.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s.lists().namesText(), typed);
    QTest::keyClick(s.editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(s.lists().namesText(), made);
    // Twice: the first takes the command back again after the redo, the second the typing before
    // it, the single space on the last line.
    QTest::keyClick(s.editor(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(s.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s.lists().namesText(), u"x.mp3  \n"_s);
}

void TestMainWindow::namesEditorShowsWhatANameLeavesOut_data()
{
    QTest::addColumn<QString>("mark");
    // Marks of several kinds that have no picture of their own. In a file name they would go
    // unnoticed, and two names that look alike could differ.
    QTest::newRow("left-to-right mark") << u"\u200e"_s;
    QTest::newRow("right-to-left override") << u"\u202e"_s;
    QTest::newRow("first strong isolate") << u"\u2068"_s;
    QTest::newRow("a C1 control") << u"\u009b"_s;
    QTest::newRow("zero-width space") << u"\u200b"_s;
    QTest::newRow("zero-width no-break space") << u"\ufeff"_s;
}

// Characters Qt draws as nothing take room of their own, so the user sees that the line
// holds one where it holds it.
void TestMainWindow::namesEditorShowsWhatANameLeavesOut()
{
    QFETCH(QString, mark);
    const StartedProgram s({});
    s.show();
    s.lists().setNamesText(u"a"_s + mark + u"\nab"_s);
    // Shown in another way, but not changed: the text handed to the commands still holds the very
    // character.
    QCOMPARE(s.lists().namesText(), u"a"_s + mark + u"\nab"_s);
    const auto xAt = [&](int column) {
        // Places the cursor on the first line before the given column and tells where it stands in
        // pixels. Column 1 lies before the mark and column 2 after it.
        s.editor()->setCursorPosition({0, column});
        return s.editor()->cursorRect().x();
    };
    // Three pixels at least, so the gap can be seen; without special drawing the cursor would
    // hardly move.
    QVERIFY2(xAt(2) - xAt(1) >= 3, qPrintable(u"%1 %2"_s.arg(xAt(1)).arg(xAt(2))));
}

void TestMainWindow::progressAppearsOnlyForLongCommands()
{
    QWidget owner;
    qint64 now = 1000;
    // The clock is a function given by the test, so the delays are exact and the test waits for
    // nothing.
    BatchProgress progress(&owner, [&] { return now; });
    progress.report(0, 10);
    // At 1499, that is 499 ms after the first report, the bar may not be there yet; one
    // millisecond later it has to be.
    now += 499;
    progress.report(1, 10);
    QVERIFY(!progressShown());
    now += 1; // half a second since the command's first report
    progress.report(2, 10);
    QVERIFY(progressShown());
    // It says how far the command has got, and follows at most every 50 ms.
    const auto *bar = owner.findChild<QProgressDialog *>();
    QVERIFY(bar && bar->labelText().contains(u"2 из 10"_s));
    // The bar was last written at 1500. At 1549 the new count is held back, and at 1550 it is
    // written; the skipped 3 is never shown.
    now += 49;
    progress.report(3, 10);
    QVERIFY(bar->labelText().contains(u"2 из 10"_s));
    now += 1;
    progress.report(4, 10);
    QVERIFY(bar->labelText().contains(u"4 из 10"_s));
    // Reaching the total closes the bar, without a call to finish().
    progress.report(10, 10);
    QVERIFY(!progressShown());

    // The next command starts its own half second.
    progress.report(0, 10);
    progress.report(1, 10);
    QVERIFY(!progressShown());
}

void TestMainWindow::onlyAStoppableCommandOffersToStop()
{
    QWidget owner;
    qint64 now = 0;
    BatchProgress progress(&owner, [&] { return now; });
    for (const bool stoppable : {false, true}) {
        progress.setStoppable(stoppable);
        progress.report(0, 10);
        // 600 ms are past the half second after which the bar appears, so the second report puts
        // it up.
        now += 600;
        progress.report(1, 10);
        auto *bar = owner.findChild<QProgressDialog *>();
        QVERIFY(bar);
        auto *stop = bar->findChild<QPushButton *>();
        // Null when the bar has no button at all; the command that cannot be stopped must not show
        // one, not even a disabled one.
        QCOMPARE(stop != nullptr, stoppable);
        if (stop) {
            QCOMPARE(stop->text(), u"Остановить"_s);
            stop->click();
            QVERIFY(progress.stopRequested());
        }
        // Ends the command without reaching the total, so that the second pass begins with a new
        // bar of its own kind.
        progress.finish();
    }
}

// A second Enter after the question, or a key held down since, does not stop the batch;
// Esc does.
void TestMainWindow::stopTakesEscapeButNoKeyMeantForTheQuestion()
{
    // Counts the keys that reach the window behind the bar. They would act on whatever has the
    // focus there.
    struct Owner : QWidget {
        int keys = 0;
        void keyPressEvent(QKeyEvent *) override { ++keys; }
    } owner;
    owner.show();
    qint64 now = 0;
    BatchProgress progress(&owner, [&] { return now; });
    progress.setStoppable(true);
    progress.report(0, 10);
    now += 600;
    // Pressed while the batch started, before the window appeared.
    KeyQueue::post(&owner, Qt::Key_Return, u"\r"_s);
    KeyQueue::post(&owner, Qt::Key_Escape);
    progress.report(1, 10);
    auto *bar = owner.findChild<QProgressDialog *>();
    QVERIFY(bar);
    QApplication::processEvents();
    QCOMPARE(owner.keys, 0);
    QVERIFY(!progress.stopRequested());
    // Repeats of a key still held down from before. Even Escape does not count in this form.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape})
        KeyQueue::repeat(bar, key);
    QVERIFY(!progress.stopRequested());
    // Fresh presses of the keys that usually push a button. Stopping takes a deliberate act, so
    // they are ignored and Escape alone works.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(bar, key);
    QVERIFY(!progress.stopRequested());
    QTest::keyClick(bar, Qt::Key_Escape);
    QVERIFY(progress.stopRequested());
    progress.finish();
}

void TestMainWindow::progressClosesBeforeAnErrorBox()
{
    TempDirectory dir;
    dir.writeAll(threeMp3);
    dir.write(u"binary.txt"_s, QByteArray("one\0two", 7));
    qint64 now = 0;
    // The window is made directly, because StartedProgram gives no way to pass in a clock.
    TFmMain window(testServices(), QFile::encodeName(dir.path()), [&] { return now; });
    // A bar that a long command has put up and not yet closed.
    window.dialogs().progress(0, 10);
    now += 600;
    window.dialogs().progress(1, 10);
    QVERIFY(progressShown());
    // Optional, to tell "no box came" (empty) from "a box came and the bar was gone" (false).
    std::optional<bool> barDuringBox;
    boxes->whenShown([&](const ModalBoxes::Shown &) { barDuringBox = progressShown(); });

    // The command fails: the names file cannot be read.
    boxes->chooseNextFile(dir.filePath(u"binary.txt"_s));
    window.findChild<QAction *>(u"READFROMFILE"_s)->trigger();
    QCOMPARE(boxes->takeShown().size(), 1);
    QCOMPARE(barDuringBox, std::optional(false));
}

void TestMainWindow::waitCursorWhileACommandRuns()
{
    const StartedProgram s(threeMp3);
    std::optional<Qt::CursorShape> during;
    // The names change in the middle of the command, so this signal is a way to look at the
    // pointer while it runs. Without an override cursor the value stays empty and the comparison
    // fails.
    QObject::connect(s.editor(), &NamesEditor::textChanged, s.main(), [&] {
        if (const QCursor *cursor = QGuiApplication::overrideCursor())
            during = cursor->shape();
    });
    s.action("READFILENAME")->trigger();
    QCOMPARE(during, std::optional(Qt::WaitCursor));
    // Qt keeps override cursors on a stack, and one left behind would keep the wait pointer for
    // the whole program.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // A box in the middle of a command is answered with the normal pointer.
    const BusyCursor busy;
    {
        const BusyCursor::Pause pause;
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

void TestMainWindow::f1OpensHelpAndBringsItToFront()
{
    const StartedProgram s({});
    s.show();
    TFmHelp *help = s.windows.FmHelp;
    QVERIFY(!help->isVisible());
    QCOMPARE(help->windowTitle(), u"Помощь"_s);

    QTest::keyClick(s.main(), Qt::Key_F1);
    QVERIFY(help->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(help));
    // On the screen, and beside the main window or below its title bar.
    const QRect owner = s.main()->frameGeometry();
    const QRect place = help->frameGeometry();
    // The main window has to lie on the screen for the next comparisons to mean anything.
    QVERIFY(s.main()->screen()->availableGeometry().contains(owner));
    QVERIFY(s.main()->screen()->availableGeometry().contains(place));
    // The help may stand clear of the main window, or over it but low enough to leave the title
    // bar free, so the main window can still be reached with the mouse.
    QVERIFY(!place.intersects(owner) ||
            place.top() >= owner.top() + WindowPlacement::titleBarHeight(s.main()));

    // The main window is brought to the front again, so the help is open but behind: the second F1
    // must raise it and not leave it there.
    s.main()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.main()));
    QTest::keyClick(s.main(), Qt::Key_F1);
    QVERIFY(QTest::qWaitForWindowActive(help));
    QVERIFY(help->isVisible());
}

void TestMainWindow::enterClosesAbout()
{
    const StartedProgram s({});
    s.show();
    // Empty until a dialog has come up, so a missing one fails the comparison below.
    std::optional<QString> shownTitle;
    whenModal([&](QWidget *modal) {
        shownTitle = modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    s.action("ABOUT")->trigger(); // returns when the dialog closes
    QCOMPARE(shownTitle, std::optional<QString>(u"О программе"_s));
    // Accepted and not Rejected: Enter pushed the dialog's button, where Escape would have
    // cancelled it.
    QCOMPARE(s.windows.AboutDlg->result(), int(QDialog::Accepted));
    QVERIFY(!s.windows.AboutDlg->isVisible());
}

void TestMainWindow::closingTheMainWindowWithHelpOpenEndsTheProgram()
{
    const StartedProgram s({});
    s.show();
    // The help is a window of its own. Qt ends the program when the last window closes, so a help
    // window left open would keep it running with nothing else on the screen.
    s.action("_HELP")->trigger();
    QVERIFY(s.windows.FmHelp->isVisible());

    bool ended = true;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // Keeps a failure from hanging the suite: after ten seconds the loop is ended from here and
    // ended turns false.
    connect(&giveUp, &QTimer::timeout, qApp, [&] {
        ended = false;
        QApplication::quit();
    });
    giveUp.start(10000);
    // Closed from inside the event loop, because a request to quit made before exec() starts would
    // have no effect.
    QTimer::singleShot(0, s.main(), [&] { s.main()->close(); });
    QApplication::exec();
    QVERIFY(ended);
    QVERIFY(!s.windows.FmHelp->isVisible());
}

// Creates the QApplication these widgets need and runs the slots in the order in which the class
// declares them.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
