#include "core/base/messages.h"
#include "core/journal/renamejournal.h"
#include "core/names/namelistcommands.h"
#include "core/platform/posixfilesystem.h"
#include "core/rename/batchrename.h"
#include "core/rename/renamecontext.h"
#include "core/rename/saferename.h"
#include "core/undo/undorename.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The journal and the settings go to fresh folders of this run.

const QString confirm = Messages::confirmRename();
const QString done = Messages::renameDone();
const QString failed = Messages::renameFailed();
QString doneWithErrors(qsizetype renamed, qsizetype needed)
{
    return Messages::renameDoneWithErrors(renamed, needed);
}

// A file system that ignores letter case and keeps its own spelling: after a rename to
// the new spelling, the directory still lists the old one and the old one still resolves.
class KeepsOldSpelling : public platform::PosixFileSystem {
public:
    KeepsOldSpelling(QByteArray oldName, QByteArray newName)
        : m_old(std::move(oldName)), m_new(std::move(newName))
    {}
    bool exists(const platform::DirectoryHandle &directory, const QByteArray &name) const override
    {
        return name == m_old || name.endsWith('/' + m_old) ||
               PosixFileSystem::exists(directory, name);
    }
    Outcome<void> readDirectory(const QByteArray &path, const EntryFilter &wanted,
                                const EntrySink &add) const override
    {
        const auto spelt = [this](QByteArrayView name) {
            return name == m_new ? QByteArrayView(m_old) : name;
        };
        return PosixFileSystem::readDirectory(
            path, [&](QByteArrayView name) { return wanted(spelt(name)); },
            [&](QByteArrayView name, platform::EntryKind kind) { add(spelt(name), kind); });
    }

private:
    QByteArray m_old;
    QByteArray m_new;
};

// What another program puts under a listed file's name while a batch or its undo runs.
enum class SwappedIn { Directory, AnotherFile, LinkToADirectory };

// A file system on which, just before its first rename, another program puts something
// else under one name of the folder: after the program looked at it, before it renames it.
class SwapsBeforeFirstRename : public platform::PosixFileSystem {
public:
    SwapsBeforeFirstRename(TempDirectory &dir, QString name, SwappedIn what)
        : m_dir(dir), m_name(std::move(name)), m_what(what)
    {}
    Outcome<void> renameWithoutReplacing(const platform::DirectoryHandle &directory,
                                         const QByteArray &from,
                                         const QByteArray &to) const override
    {
        if (!m_swapped) {
            m_swapped = true;
            const QString path = m_dir.filePath(m_name);
            const QByteArray contents = m_dir.read(m_name);
            if (m_what != SwappedIn::AnotherFile)
                QFile::remove(path);
            switch (m_what) {
            case SwappedIn::Directory:
                QDir().mkdir(path);
                break;
            case SwappedIn::AnotherFile:
                // Written beside it first, so that it cannot get the file's inode.
                m_dir.write(m_name + u".copy"_s, contents);
                ::rename(QFile::encodeName(m_dir.filePath(m_name + u".copy"_s)).constData(),
                         QFile::encodeName(path).constData());
                break;
            case SwappedIn::LinkToADirectory:
                QDir().mkdir(m_dir.filePath(u"folder"_s));
                QFile::link(m_dir.filePath(u"folder"_s), path);
                break;
            }
        }
        return PosixFileSystem::renameWithoutReplacing(directory, from, to);
    }

private:
    TempDirectory &m_dir;
    QString m_name;
    SwappedIn m_what;
    mutable bool m_swapped = false;
};

// A store whose last journal write, the one that settles the batch, waits until the folder
// has been read again (at most ten seconds): a slow disk, while the program goes on.
class SlowSettlingStore : public platform::PosixFileStore {
public:
    using PosixFileStore::PosixFileStore;
    Outcome<void> writeWhole(const QByteArray &name, const Pieces &pieces) override
    {
        if (name.endsWith(".journal") && m_journalWrites++ > 0) {
            const QDeadlineTimer patience(std::chrono::seconds(10));
            while (!relisted && !patience.hasExpired())
                std::this_thread::yield();
        }
        return PosixFileStore::writeWhole(name, pieces);
    }
    std::atomic<bool> relisted{false};

private:
    std::atomic<int> m_journalWrites{0};
};

class RelistingWorkLists : public StubWorkLists {
public:
    RelistingWorkLists(const QString &directory, SlowSettlingStore &store)
        : StubWorkLists(directory), m_store(store)
    {}
    void refreshFiles() override
    {
        StubWorkLists::refreshFiles();
        m_store.relisted = true;
    }

private:
    SlowSettlingStore &m_store;
};

// What the closing box finds: the newest journal's state and whether its marks are still
// there.
class JournalAtTheEnd : public ScriptedDialogs {
public:
    explicit JournalAtTheEnd(const QString &storeFolder) : m_storeFolder(storeFolder) {}
    void information(const QString &text, const QString &informative) override
    {
        ScriptedDialogs::information(text, informative);
        const std::optional<RenameJournal> journal = testServices().newestJournal();
        stateAtTheEnd = journal ? std::optional(journal->state) : std::nullopt;
        marksAtTheEnd = QDir(m_storeFolder).entryList({u"*.marks"_s}, QDir::Files).size();
    }
    std::optional<RenameJournal::State> stateAtTheEnd;
    qsizetype marksAtTheEnd = -1;

private:
    QString m_storeFolder;
};

nlink_t linkCount(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_nlink : 0;
}
} // namespace

Q_DECLARE_METATYPE(SwappedIn)

class TestBatchRename : public QObject {
    Q_OBJECT

private slots:
    void rename_data();
    void rename();
    void questionWithoutAFileToRenameOffersOnlyToClose_data();
    void questionWithoutAFileToRenameOffersOnlyToClose();
    void disappearedFileIsReportedAndTheBatchGoesOn();
    void caseOnlyChangeBesideAnotherFileFails();
    void progressCoversTheBatch();
    void namesThatAreNotPlainAreRefused_data();
    void namesThatAreNotPlainAreRefused();
    void nameChecksKnowWhatNoFileCanBeCalled_data();
    void nameChecksKnowWhatNoFileCanBeCalled();
    void nameHoldingNulNeverReachesTheFileSystem_data();
    void nameHoldingNulNeverReachesTheFileSystem();
    void letterCaseOnlyChangeIsToldFromTheName_data();
    void letterCaseOnlyChangeIsToldFromTheName();
    void letterCaseOnlyChangeCountsOnlyWhenListed();
    void fallbacksNeverReplace_data();
    void fallbacksNeverReplace();
    void onlyTheListedFileIsRenamed();
    void listedNameNoLongerAFileIsRefused_data();
    void listedNameNoLongerAFileIsRefused();
    void entryPutInAFilesPlaceIsNeverRenamed_data();
    void entryPutInAFilesPlaceIsNeverRenamed();
    void closingBoxFollowsTheSettledJournal();
    void journalHoldsThePairsInTheOrderTheyWereRenamed();
    void shownNamesGiveUtf8Names();
    void nameLeftAsShownKeepsAFileWithControlCharacters_data();
    void nameLeftAsShownKeepsAFileWithControlCharacters();
};

void TestBatchRename::rename_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("names");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("namesAfter");
    QTest::addColumn<QStringList>("directoryAfter");
    QTest::addColumn<QStringList>("listAfter");

    const QStringList ab{u"a.mp3"_s, u"b.mp3"_s};
    const QStringList abUnchanged{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s};

    QTest::newRow("cancel changes nothing, not even trimming")
        << ab << u" x.mp3\n y.mp3 \n"_s << false << QStringList{confirm} << u" x.mp3\n y.mp3 \n"_s
        << abUnchanged << ab;
    QTest::newRow("fewer names than files")
        << ab << u"x.mp3"_s << true << QStringList{confirm, Messages::countMismatch()} << u"x.mp3"_s
        << abUnchanged << ab;
    QTest::newRow("no names at all")
        << ab << QString() << true << QStringList{confirm, Messages::countMismatch()} << QString()
        << abUnchanged << ab;
    QTest::newRow("blanks-only name: trimmed up to it, the rest untouched")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s} << u" x.mp3 \n  \t \n z.mp3 "_s << true
        << QStringList{confirm, Messages::emptyName()} << u"x.mp3\n\n z.mp3 "_s
        << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s, u"c.mp3<-c.mp3"_s}
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s};
    QTest::newRow("an empty name after a repeat is told first, trimmed up to it")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s}
        << u" x.mp3\nx.mp3\n  \n z.mp3 "_s << true << QStringList{confirm, Messages::emptyName()}
        << u"x.mp3\nx.mp3\n\n z.mp3 "_s
        << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s, u"c.mp3<-c.mp3"_s, u"d.mp3<-d.mp3"_s}
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s};
    QTest::newRow("repeated names")
        << ab << u"x.mp3\nx.mp3 \n"_s << true << QStringList{confirm, Messages::repeatedName()}
        << u"x.mp3\nx.mp3\n"_s << abUnchanged << ab;
    QTest::newRow("names differing in case are not repeats")
        << ab << u"x.mp3\nX.mp3"_s << true << QStringList{confirm, done} << u"X.mp3\nx.mp3"_s
        << QStringList{u"X.mp3<-b.mp3"_s, u"x.mp3<-a.mp3"_s} << QStringList{u"X.mp3"_s, u"x.mp3"_s};
    QTest::newRow("blanks around a name are trimmed, in the editor and on disk")
        << QStringList{u"a.mp3"_s} << u"  song.mp3 \n"_s << true << QStringList{confirm, done}
        << u"song.mp3\n"_s << QStringList{u"song.mp3<-a.mp3"_s} << QStringList{u"song.mp3"_s};
    QTest::newRow("control and direction marks leave every name, in the editor and on disk")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}
        // A NUL among them: the system would read the name only up to it.
        << u"song\u202e3pm.exe\n\x1b[31mred\x07.mp3\n\u2066\u0085c\x7f\u200e.mp3\t\u202a"_s +
               QChar(0)
        // The ".exe" leaves the listing, and its line with it.
        << true << QStringList{confirm, done} << u"[31mred.mp3\nc.mp3"_s
        << QStringList{u"[31mred.mp3<-b.mp3"_s, u"c.mp3<-c.mp3"_s, u"song3pm.exe<-a.mp3"_s}
        << QStringList{u"[31mred.mp3"_s, u"c.mp3"_s};
    QTest::newRow("unchanged names are skipped silently")
        << ab << u"a.mp3\nb.mp3"_s << true << QStringList{confirm, done} << u"a.mp3\nb.mp3"_s
        << abUnchanged << ab;
    // The file whose name is wanted moves on first; names that go round pass through a
    // temporary name.
    QTest::newRow("a chain goes from its end")
        << ab << u"b.mp3\nc.mp3"_s << true << QStringList{confirm, done} << u"b.mp3\nc.mp3"_s
        << QStringList{u"b.mp3<-a.mp3"_s, u"c.mp3<-b.mp3"_s} << QStringList{u"b.mp3"_s, u"c.mp3"_s};
    QTest::newRow("a swap") << ab << u"b.mp3\na.mp3"_s << true << QStringList{confirm, done}
                            << u"a.mp3\nb.mp3"_s
                            << QStringList{u"a.mp3<-b.mp3"_s, u"b.mp3<-a.mp3"_s} << ab;
    QTest::newRow("a rotation of three")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s} << u"b.mp3\nc.mp3\na.mp3"_s << true
        << QStringList{confirm, done} << u"a.mp3\nb.mp3\nc.mp3"_s
        << QStringList{u"a.mp3<-c.mp3"_s, u"b.mp3<-a.mp3"_s, u"c.mp3<-b.mp3"_s}
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s};
    QTest::newRow("a file that keeps its name holds back the chain that waits for it")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s}
        << u"b.mp3\nc.mp3\nx/c.mp3\ne.mp3"_s << true
        << QStringList{confirm, failed, failed, failed, doneWithErrors(1, 4)}
        << u"b.mp3\nc.mp3\nx/c.mp3\ne.mp3"_s
        << QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s, u"c.mp3<-c.mp3"_s, u"e.mp3<-d.mp3"_s}
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"e.mp3"_s};
    QTest::newRow("separators are refused, the rest renamed")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s} << u"../a.mp3\nsub\\b.mp3\nC.mp3"_s
        << true << QStringList{confirm, failed, failed, doneWithErrors(1, 3)}
        << u"../a.mp3\nsub\\b.mp3\nC.mp3"_s
        << QStringList{u"C.mp3<-c.mp3"_s, u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s}
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"C.mp3"_s};
    QTest::newRow("a name without the extension leaves the list")
        << ab << u"a.mp3\nsong"_s << true << QStringList{confirm, done} << u"a.mp3"_s
        << QStringList{u"a.mp3<-a.mp3"_s, u"song<-b.mp3"_s} << QStringList{u"a.mp3"_s};
    QTest::newRow("letter case alone changes")
        << QStringList{u"a.mp3"_s} << u"A.MP3"_s << true << QStringList{confirm, done} << u"A.MP3"_s
        << QStringList{u"A.MP3<-a.mp3"_s} << QStringList{u"A.MP3"_s};
}

void TestBatchRename::rename()
{
    QFETCH(QStringList, files);
    QFETCH(QString, names);
    QFETCH(bool, answer);
    QFETCH(QStringList, boxes);
    QFETCH(QString, namesAfter);
    QFETCH(QStringList, directoryAfter);
    QFETCH(QStringList, listAfter);

    // The folder sits in a folder of its own, so a name that climbs out stays in sight.
    TempDirectory outer;
    TempDirectory dir(outer.path());
    dir.writeAll(files);
    StubWorkLists lists(dir.path());
    QCOMPARE(lists.files().size(), files.size());
    lists.setNamesText(names);
    ScriptedDialogs dialogs;
    dialogs.confirmAnswer = answer;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.texts(), boxes);
    QCOMPARE(lists.namesText(), namesAfter);
    QCOMPARE(dir.traced(), directoryAfter);
    QCOMPARE(lists.files(), listAfter);
    // Only a batch that reached the rename pass re-reads the directory.
    const bool reachedRenames =
        boxes.size() > 1 &&
        (boxes.last() == done || boxes.last().startsWith(doneWithErrors(0, 0).left(20)));
    QCOMPARE(lists.refreshCount, reachedRenames ? 1 : 0);
    QCOMPARE(outer.entries(), QStringList{QFileInfo(dir.path()).fileName()});
}

void TestBatchRename::questionWithoutAFileToRenameOffersOnlyToClose_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<ScriptedDialogs::Kind>("question");
    QTest::addColumn<QString>("firstLine");
    const QString folder = u"Папка: "_s;
    QTest::newRow("every name taken by a file that keeps its own")
        << u"b.mp3\nb.mp3\nc.mp3"_s << ScriptedDialogs::Kind::Refusal
        << u"Ни один файл не получит нового имени: каждое переименование будет отклонено."_s;
    QTest::newRow("every name refused for itself")
        << u"x/a.mp3\n../b.mp3\nc.mp3"_s << ScriptedDialogs::Kind::Refusal
        << u"Ни один файл не получит нового имени: каждое переименование будет отклонено."_s;
    // The boxes come in their own order after OK: the empty name's, the done box.
    QTest::newRow("an empty name beside the refused ones")
        << u"b.mp3\n\nc.mp3"_s << ScriptedDialogs::Kind::Confirm << folder;
    QTest::newRow("a swap") << u"b.mp3\na.mp3\nc.mp3"_s << ScriptedDialogs::Kind::Confirm << folder;
    QTest::newRow("every name the file's own")
        << u"a.mp3\nb.mp3\nc.mp3"_s << ScriptedDialogs::Kind::Confirm << folder;
    QTest::newRow("one of three renamed")
        << u"b.mp3\na.mp3\nd.mp3"_s << ScriptedDialogs::Kind::Confirm << folder;
}

void TestBatchRename::questionWithoutAFileToRenameOffersOnlyToClose()
{
    QFETCH(QString, names);
    QFETCH(ScriptedDialogs::Kind, question);
    QFETCH(QString, firstLine);
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    StubWorkLists lists(dir.path());
    lists.setNamesText(names);
    ScriptedDialogs dialogs;
    dialogs.confirmAnswer = false;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().kind, question);
    QVERIFY2(dialogs.shown.first().informative.startsWith(firstLine),
             qPrintable(dialogs.shown.first().informative));
    if (question == ScriptedDialogs::Kind::Refusal)
        QCOMPARE(dialogs.shown.first().text, u"Переименование невозможно."_s);
    QCOMPARE(dir.entries(), (QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}));
}

void TestBatchRename::disappearedFileIsReportedAndTheBatchGoesOn()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    StubWorkLists lists(dir.path());
    QVERIFY(QFile::remove(dir.filePath(u"b.mp3"_s)));
    lists.setNamesText(u"1.mp3\n2.mp3\n3.mp3\n"_s);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.texts(), (QStringList{confirm, failed, doneWithErrors(2, 3)}));
    QCOMPARE(dir.traced(), (QStringList{u"1.mp3<-a.mp3"_s, u"3.mp3<-c.mp3"_s}));
    QCOMPARE(lists.files(), (QStringList{u"1.mp3"_s, u"3.mp3"_s}));
}

void TestBatchRename::caseOnlyChangeBesideAnotherFileFails()
{
    // On a file system that tells case apart, "A.mp3" may be a different file: it must be
    // neither replaced nor disturbed, and "a.mp3" must keep its name.
    // A second pair that renames keeps the batch going past its question.
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"A.mp3"_s, u"c.mp3"_s});
    StubWorkLists lists(dir.path());
    lists.setFiles({u"a.mp3"_s, u"c.mp3"_s});
    lists.setNamesText(u"A.mp3\nd.mp3"_s);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.texts(), (QStringList{confirm, failed, doneWithErrors(1, 2)}));
    QCOMPARE(dir.traced(), (QStringList{u"A.mp3<-A.mp3"_s, u"a.mp3<-a.mp3"_s, u"d.mp3<-c.mp3"_s}));
}

void TestBatchRename::progressCoversTheBatch()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"x.mp3\ny.mp3\nz.mp3"_s);
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs, testServices());
    QCOMPARE(dialogs.progressTotal, 3);
    QCOMPARE(dialogs.lastProgress, 3);
}

void TestBatchRename::namesThatAreNotPlainAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("up into the parent folder") << u"../x.mp3"_s;
    QTest::newRow("into a subfolder that exists") << u"sub/x.mp3"_s;
    QTest::newRow("a backslash") << u"sub\\x.mp3"_s;
}

void TestBatchRename::namesThatAreNotPlainAreRefused()
{
    // Each of these names would be a valid path for the system: only the refusal keeps the
    // file in its folder under its name.
    QFETCH(QString, name);
    // A second pair that renames keeps the batch going past its question, so that the
    // pass itself is seen to refuse the name.
    TempDirectory outer;
    TempDirectory dir(outer.path());
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
    StubWorkLists lists(dir.path());
    lists.setNamesText(name + u"\nc.mp3"_s);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.texts(), (QStringList{confirm, failed, doneWithErrors(1, 2)}));
    QCOMPARE(dir.traced(), (QStringList{u"a.mp3<-a.mp3"_s, u"c.mp3<-b.mp3"_s, u"sub<-"_s}));
    QCOMPARE(QDir(dir.filePath(u"sub"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(outer.entries(), QStringList{QFileInfo(dir.path()).fileName()});
    QVERIFY(dialogs.shown.at(1).informative.endsWith(Messages::notAPlainFileName()));
}

void TestBatchRename::nameChecksKnowWhatNoFileCanBeCalled_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("unsafe");   // refused as a name the user typed
    QTest::addColumn<bool>("listable"); // taken as a name a folder can hold
    QTest::newRow("a plain name") << QByteArray("a.mp3") << false << true;
    QTest::newRow("a NUL inside") << QByteArray("a\0b.mp3", 7) << true << false;
    QTest::newRow("a NUL alone") << QByteArray("\0", 1) << true << false;
    QTest::newRow("a NUL at the end") << QByteArray("a.mp3\0", 6) << true << false;
    QTest::newRow("a separator") << QByteArray("sub/a.mp3") << true << false;
    QTest::newRow("a backslash, which Linux holds") << QByteArray("a\\b.mp3") << true << true;
    QTest::newRow("empty") << QByteArray() << true << false;
    QTest::newRow("the folder itself") << QByteArray(".") << true << false;
    QTest::newRow("the parent") << QByteArray("..") << true << false;
}

// The system takes a name up to its first NUL: "a\0b.mp3" is "a" to it.
void TestBatchRename::nameChecksKnowWhatNoFileCanBeCalled()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, unsafe);
    QFETCH(bool, listable);
    QCOMPARE(isUnsafeFileName(name), unsafe);
    QCOMPARE(isListableName(name), listable);
}

void TestBatchRename::nameHoldingNulNeverReachesTheFileSystem_data()
{
    QTest::addColumn<QByteArray>("oldName");
    QTest::addColumn<QByteArray>("newName");
    QTest::addColumn<bool>("fileA"); // beside x.mp3, a file named what the NUL cuts to
    const QByteArray withNul("a\0b.mp3", 7);
    // A name line never holds one by the time it is written (the characters a name leaves
    // out, NUL among them, are gone); a journal or another caller may still hand one in.
    QTest::newRow("new name: x.mp3 would become a") << QByteArray("x.mp3") << withNul << false;
    QTest::newRow("old name: the file a would move") << withNul << QByteArray("y.mp3") << true;
}

void TestBatchRename::nameHoldingNulNeverReachesTheFileSystem()
{
    QFETCH(QByteArray, oldName);
    QFETCH(QByteArray, newName);
    QFETCH(bool, fileA);
    TempDirectory dir;
    dir.writeRaw("x.mp3", "x");
    if (fileA)
        dir.writeRaw("a", "a");
    const QMap<QByteArray, QByteArray> before = dir.rawContents();
    RenameContext context(TestServices::machine(), QFile::encodeName(dir.path()));

    const Outcome<platform::FileIdentity> refused = context.rename(oldName, newName);

    QVERIFY(!refused);
    QCOMPARE(refused.failure().reason,
             u"Имя файла не может быть «.» или «..» и не может содержать знаки «/», «\\» и "
             u"нулевой символ"_s);
    QCOMPARE(dir.rawContents(), before);
}

void TestBatchRename::letterCaseOnlyChangeIsToldFromTheName_data()
{
    // Such a change goes through a temporary name: taken for one where it is none, a rename
    // would take a detour; missed, it would fail on a file system that ignores case.
    QTest::addColumn<QByteArray>("oldName");
    QTest::addColumn<QByteArray>("newName");
    QTest::addColumn<bool>("caseOnly");
    QTest::newRow("ASCII letters") << QByteArray("a song.mp3") << QByteArray("A Song.MP3") << true;
    QTest::newRow("the same name") << QByteArray("a.mp3") << QByteArray("a.mp3") << false;
    QTest::newRow("another letter") << QByteArray("a.mp3") << QByteArray("B.mp3") << false;
    QTest::newRow("case-only ends, then more") << QByteArray("ab") << QByteArray("ABc") << false;
    QTest::newRow("shorter") << QByteArray("abc.mp3") << QByteArray("ABC.mp") << false;
    QTest::newRow("Cyrillic after ASCII")
        << QByteArray("01 ёлка.mp3") << QByteArray("01 ЁЛКА.mp3") << true;
    QTest::newRow("Cyrillic, another letter")
        << QByteArray("01 ёлка.mp3") << QByteArray("01 ЕЛКА.mp3") << false;
    // Letters outside ASCII that fold to ASCII ones, and names of other lengths in bytes.
    QTest::newRow("long s folds to s") << QByteArray("\xc5\xbf.mp3") << QByteArray("S.mp3") << true;
    QTest::newRow("Kelvin sign folds to k")
        << QByteArray("x\xe2\x84\xaa.mp3") << QByteArray("xk.mp3") << true;
}

void TestBatchRename::letterCaseOnlyChangeIsToldFromTheName()
{
    QFETCH(QByteArray, oldName);
    QFETCH(QByteArray, newName);
    QFETCH(bool, caseOnly);
    QCOMPARE(isCaseOnlyChange(oldName, newName), caseOnly);
    QCOMPARE(isCaseOnlyChange(newName, oldName), caseOnly);
}

void TestBatchRename::letterCaseOnlyChangeCountsOnlyWhenListed()
{
    // Where the file system keeps the old spelling, the rename is reported as failed
    // instead of passing for done, and the journal does not offer it for undo.
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    const KeepsOldSpelling fileSystem("a.mp3", "A.mp3");
    TestServices services(fileSystem);
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"A.mp3\nc.mp3"_s);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, services);

    QCOMPARE(dialogs.texts(), (QStringList{confirm, failed, doneWithErrors(1, 2)}));
    QVERIFY(dialogs.shown.at(1).informative.endsWith(Messages::letterCaseNotTaken()));
    // No temporary name is left behind.
    QCOMPARE(dir.entries(), (QStringList{u"A.mp3"_s, u"c.mp3"_s}));
    const auto journal = services.newestJournal();
    QVERIFY(journal);
    QCOMPARE(journal->pairs.at(0).outcome, RenameJournal::PairOutcome::Failed);
    QCOMPARE(journal->pairs.at(1).outcome, RenameJournal::PairOutcome::Done);
}

void TestBatchRename::fallbacksNeverReplace_data()
{
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("withinHandle");
    QTest::newRow("link and unlink, names within the folder's handle") << true << true;
    QTest::newRow("look, then rename, names within the folder's handle") << false << true;
    QTest::newRow("link and unlink, paths") << true << false;
    QTest::newRow("look, then rename, paths") << false << false;
}

void TestBatchRename::fallbacksNeverReplace()
{
    // The renames for file systems without RENAME_NOREPLACE, called directly here: as a
    // pass calls them, with the names in the folder's handle, and with whole paths.
    QFETCH(bool, link);
    QFETCH(bool, withinHandle);
    const auto fallback = link ? &platform::PosixFileSystem::linkThenUnlink
                               : &platform::PosixFileSystem::lookThenRename;
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    const platform::DirectoryHandle folder =
        withinHandle ? platform::PosixFileSystem().openDirectory(QFile::encodeName(dir.path()))
                     : platform::DirectoryHandle();
    QCOMPARE(folder.isOpen(), withinHandle);
    const auto path = [&](const char *name) {
        return withinHandle ? QByteArray(name)
                            : QFile::encodeName(dir.filePath(QString::fromLatin1(name)));
    };

    const Outcome<void> onto = fallback(folder, path("a.mp3"), path("b.mp3"));
    QVERIFY(!onto);
    QCOMPARE(onto.failure().systemError, EEXIST);
    QCOMPARE(dir.traced(), (QStringList{u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s}));
    QCOMPARE(linkCount(dir.filePath(u"a.mp3"_s)), nlink_t(1));

    const Outcome<void> renamed = fallback(folder, path("a.mp3"), path("c.mp3"));
    if (!renamed && link && renamed.failure().systemError == EPERM)
        QSKIP("this file system has no hard links");
    QVERIFY2(renamed, qPrintable(renamed ? QString() : renamed.failure().reason));
    QCOMPARE(dir.traced(), (QStringList{u"b.mp3<-b.mp3"_s, u"c.mp3<-a.mp3"_s}));
    QCOMPARE(linkCount(dir.filePath(u"c.mp3"_s)), nlink_t(1));
}

void TestBatchRename::onlyTheListedFileIsRenamed()
{
    // Names that are not UTF-8 beside the names a lossy decoding would give them (U+FFFD
    // for each bad byte): a directory, a broken link and a file. Each rename reaches only
    // the listed file.
    const QByteArray replacement = "\xef\xbf\xbd"; // U+FFFD in UTF-8
    TempDirectory dir;
    dir.writeRaw("a\xff.mp3", "a");
    QVERIFY(QDir(dir.path()).mkdir(u"a\uFFFD.mp3"_s));
    dir.writeRaw("b\xfe.mp3", "b");
    QVERIFY(QFile::link(dir.filePath(u"gone"_s), dir.filePath(u"b\uFFFD.mp3"_s)));
    dir.writeRaw("c\xff.mp3", "c");
    dir.writeRaw("c" + replacement + ".mp3", "c twin");
    StubWorkLists lists(dir.path());
    // Shown in the tags' code page, Windows-1251, so they read apart from their twins.
    QCOMPARE(lists.files(), (QStringList{u"aя.mp3"_s, u"bю.mp3"_s, u"cя.mp3"_s, u"c\uFFFD.mp3"_s}));
    lists.setNamesText(u"1.mp3\n2.mp3\n3.mp3\n4.mp3\n"_s);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.texts(), (QStringList{confirm, done}));
    const QMap<QByteArray, QByteArray> after{
        {"1.mp3", "a"},
        {"2.mp3", "b"},
        {"3.mp3", "c"},
        {"4.mp3", "c twin"},
        {"a" + replacement + ".mp3", "<directory>"},
        {"b" + replacement + ".mp3", "-> " + QFile::encodeName(dir.filePath(u"gone"_s))}};
    QCOMPARE(dir.rawContents(), after);
}

void TestBatchRename::listedNameNoLongerAFileIsRefused_data()
{
    QTest::addColumn<bool>("directory");
    QTest::addColumn<int>("error");
    QTest::newRow("a directory") << true << EISDIR;
    QTest::newRow("a broken link") << false << ENOENT;
}

void TestBatchRename::listedNameNoLongerAFileIsRefused()
{
    // The file was listed, then something else took its name behind the program's back.
    QFETCH(bool, directory);
    QFETCH(int, error);
    TempDirectory dir;
    if (directory)
        QVERIFY(QDir(dir.path()).mkdir(u"x.mp3"_s));
    else
        QVERIFY(QFile::link(dir.filePath(u"gone"_s), dir.filePath(u"x.mp3"_s)));
    const QMap<QByteArray, QByteArray> before = dir.rawContents();
    StubWorkLists lists(dir.path());
    lists.setFiles(QStringList{u"x.mp3"_s});
    lists.setNamesText(u"y.mp3"_s);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.texts(), (QStringList{confirm, failed, doneWithErrors(0, 1)}));
    QCOMPARE(dir.rawContents(), before);
    RenameContext context(TestServices::machine(), QFile::encodeName(dir.path()));
    const Outcome<platform::FileIdentity> refused = context.rename("x.mp3", "y.mp3");
    QVERIFY(!refused);
    QCOMPARE(refused.failure().systemError, error);
}

void TestBatchRename::entryPutInAFilesPlaceIsNeverRenamed_data()
{
    QTest::addColumn<bool>("undo");
    QTest::addColumn<SwappedIn>("what");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QByteArray>("swapped");
    for (const bool undo : {false, true}) {
        const char *where = undo ? "undo" : "batch";
        QTest::addRow("%s: a directory", where)
            << undo << SwappedIn::Directory << u"Это папка"_s << QByteArray("<directory>");
        QTest::addRow("%s: another file", where)
            << undo << SwappedIn::AnotherFile << u"Под прежним именем теперь другой файл"_s
            << QByteArray("2.mp3");
        QTest::addRow("%s: a link to a directory", where)
            << undo << SwappedIn::LinkToADirectory << u"Это папка"_s << QByteArray("-> ");
    }
}

// Something else takes the name of the second file after the program looked at it, just
// before its rename: the rename moves it, the look after the rename sees that it is not
// the file, and it gets its name back at once; the pair fails with its reason.
void TestBatchRename::entryPutInAFilesPlaceIsNeverRenamed()
{
    QFETCH(bool, undo);
    QFETCH(SwappedIn, what);
    QFETCH(QString, reason);
    QFETCH(QByteArray, swapped);
    TempDirectory dir;
    dir.writeAll({u"1.mp3"_s, u"2.mp3"_s});
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"a.mp3\nb.mp3"_s);
    // The undo goes last pair first: its first rename is the second file's.
    const QString name = undo ? u"b.mp3"_s : u"2.mp3"_s;
    const QString newName = undo ? u"2.mp3"_s : u"b.mp3"_s;
    SwapsBeforeFirstRename fileSystem(dir, name, what);
    TestServices services(fileSystem);
    ScriptedDialogs dialogs;
    if (undo) {
        const SteadyClock clock;
        ScriptedDialogs batch;
        renameBatch(lists, batch,
                    platform::Services{TestServices::machine(), services.store(), clock});
        undoLastRename(lists, dialogs, services);
    } else {
        renameBatch(lists, dialogs, services);
    }

    QCOMPARE(dialogs.shown.size(), 3);
    QCOMPARE(dialogs.shown.at(1),
             (ScriptedDialogs::Shown{
                 ScriptedDialogs::Kind::Error, u"Не могу переименовать файл!"_s,
                 u"Файл: %1\nНовое имя: %2\nПричина: %3"_s.arg(name, newName, reason)}));
    QCOMPARE(dialogs.shown.at(2).text,
             undo ? u"Отмена завершена с ошибками. Прежние имена возвращены файлам: 1 из 2."_s
                  : u"Переименование завершено с ошибками. Переименовано файлов: 1 из 2."_s);
    const QMap<QByteArray, QByteArray> after = dir.rawContents();
    QVERIFY2(after.value(QFile::encodeName(name)).startsWith(swapped),
             after.value(QFile::encodeName(name)).constData());
    QCOMPARE(after.value(undo ? "1.mp3" : "a.mp3"), "1.mp3");
    QCOMPARE(after.size(), what == SwappedIn::LinkToADirectory ? 3 : 2);
}

// The journal may be written while the folder is read again, but the batch is over, and
// the closing box shows, only once it is settled.
// What undo and recovery rely on: the pairs in the order the pass renamed them, a chain
// from its end, a rotation ending in its opener, the one pair of it with a temporary name.
void TestBatchRename::journalHoldsThePairsInTheOrderTheyWereRenamed()
{
    testServices().clearJournals();
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s, u"e.mp3"_s, u"f.mp3"_s});
    StubWorkLists lists(dir.path());
    // a → b → c → a go round; d → e → f → g is a chain.
    lists.setNamesText(u"b.mp3\nc.mp3\na.mp3\ne.mp3\nf.mp3\ng.mp3"_s);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.shown.last().text, done);
    const std::optional<RenameJournal> journal = testServices().newestJournal();
    QVERIFY(journal);
    QStringList pairs;
    for (const RenameJournal::Pair &pair : journal->pairs) {
        QCOMPARE(pair.outcome, RenameJournal::PairOutcome::Done);
        pairs.append(
            QString::fromUtf8(pair.oldName + " → " + pair.newName) +
            (RenameJournal::isTemporaryName(pair.temporaryName) ? u" (aside)"_s : QString()));
    }
    QCOMPARE(pairs, (QStringList{u"c.mp3 → a.mp3"_s, u"b.mp3 → c.mp3"_s, u"a.mp3 → b.mp3 (aside)"_s,
                                 u"f.mp3 → g.mp3"_s, u"e.mp3 → f.mp3"_s, u"d.mp3 → e.mp3"_s}));
    QCOMPARE(dir.traced(), (QStringList{u"a.mp3<-c.mp3"_s, u"b.mp3<-a.mp3"_s, u"c.mp3<-b.mp3"_s,
                                        u"e.mp3<-d.mp3"_s, u"f.mp3<-e.mp3"_s, u"g.mp3<-f.mp3"_s}));
}

void TestBatchRename::closingBoxFollowsTheSettledJournal()
{
    testServices().clearJournals();
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    SlowSettlingStore store(testServices().store().pathOf({}));
    RelistingWorkLists lists(dir.path(), store);
    lists.setNamesText(u"x.mp3\ny.mp3"_s);
    JournalAtTheEnd dialogs(testServices().storeFolder());
    const SteadyClock clock;

    renameBatch(lists, dialogs, platform::Services{TestServices::machine(), store, clock});

    QCOMPARE(dialogs.texts(), (QStringList{confirm, done}));
    QCOMPARE(lists.files(), (QStringList{u"x.mp3"_s, u"y.mp3"_s}));
    QCOMPARE(dialogs.stateAtTheEnd, RenameJournal::State::Finished);
    QCOMPARE(dialogs.marksAtTheEnd, 0);
}

void TestBatchRename::shownNamesGiveUtf8Names()
{
    // Names from an old Windows system, in Windows-1251: the file list reads them as
    // Cyrillic, and renaming them with their own shown names writes those in UTF-8.
    TempDirectory dir;
    dir.writeRaw("\xcf\xe5\xf1\xed\xff.mp3", "song");
    StubWorkLists lists(dir.path());
    QCOMPARE(lists.files(), QStringList{u"Песня.mp3"_s});
    lists.setNamesText(lists.files().join(u'\n'));
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.texts(), (QStringList{confirm, done}));
    QCOMPARE(dir.rawContents(), (QMap<QByteArray, QByteArray>{{u"Песня.mp3"_s.toUtf8(), "song"}}));
    QCOMPARE(lists.files(), QStringList{u"Песня.mp3"_s});
}

void TestBatchRename::nameLeftAsShownKeepsAFileWithControlCharacters_data()
{
    QTest::addColumn<QStringList>("edits"); // the names text, one line per file
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("namesAfter"); // the names on disk, escaped

    QTest::newRow("every line as shown: nothing to do")
        << QStringList{u"a\u240ab.mp3"_s, u"c\u241b\u2407.mp3"_s, u"d\u2421\u2424.mp3"_s}
        << QStringList{confirm, done}
        << QStringList{u"a\\nb.mp3"_s, u"c\\x1b\\x07.mp3"_s, u"d\\x7f\\u2028.mp3"_s};
    QTest::newRow("one line edited: only that file renamed")
        << QStringList{u"a\u240ab.mp3"_s, u"c.mp3"_s, u"d\u2421\u2424.mp3"_s}
        << QStringList{confirm, done}
        << QStringList{u"a\\nb.mp3"_s, u"c.mp3"_s, u"d\\x7f\\u2028.mp3"_s};
}

// A name holding a line break or another control character stands on one line, its
// characters shown as symbols; READFILENAME gives those lines, and a line left as shown
// leaves its file alone instead of writing the symbols into its name.
void TestBatchRename::nameLeftAsShownKeepsAFileWithControlCharacters()
{
    QFETCH(QStringList, edits);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, namesAfter);

    TempDirectory dir;
    dir.writeRaw("a\nb.mp3", "a");
    dir.writeRaw("c\x1b\x07.mp3", "c");
    dir.writeRaw("d\x7f\u2028.mp3", "d");
    StubWorkLists lists(dir.path());
    readFileNames(lists);
    QCOMPARE(lists.namesText(), u"a\u240ab.mp3\nc\u241b\u2407.mp3\nd\u2421\u2424.mp3\n"_s);
    QCOMPARE(lists.nameCount(), 3);
    lists.setNamesText(edits.join(u'\n'));
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.texts(), boxes);
    QStringList onDisk;
    for (const QByteArray &name : dir.rawContents().keys()) {
        QString escaped = QString::fromUtf8(name);
        escaped.replace(u'\n', u"\\n"_s)
            .replace(u'\x1b', u"\\x1b"_s)
            .replace(u'\x07', u"\\x07"_s)
            .replace(u'\x7f', u"\\x7f"_s)
            .replace(QChar::LineSeparator, u"\\u2028"_s);
        onDisk.append(escaped);
    }
    QCOMPARE(onDisk, namesAfter);
}

QTEST_GUILESS_MAIN(TestBatchRename)
#include "tst_batchrename.moc"
