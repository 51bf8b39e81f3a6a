#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/platform/posixfilestore.h"
#include "core/platform/services.h"
#include "core/rename/batchrename.h"
#include "core/undo/recovery.h"
#include "core/undo/undorename.h"
#include "tests/support/killedbatch.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"
#include "tests/support/withoutoverride.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cerrno>

using namespace Qt::StringLiterals;
using Kind = ScriptedDialogs::Kind;

namespace {

// Every file below the folder by its path below it, with its content where it differs from
// the name it was written under ("path<-content"), in code-point order.
QStringList treeOf(const TempDirectory &dir)
{
    QStringList files;
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString below = QDir(dir.path()).relativeFilePath(path);
        QFile file(path);
        (void)file.open(QIODevice::ReadOnly);
        const QString content = QString::fromUtf8(file.readAll());
        files.append(content == below ? below : below + u"<-"_s + content);
    }
    files.sort();
    return files;
}

// The collection of the tests: a file of its own in the chosen folder, and three albums.
const QStringList collection{u"top.mp3"_s, u"Аквариум/x.mp3"_s, u"Кино/1988/a.mp3"_s,
                             u"Кино/1988/b.mp3"_s, u"Кино/1989/a.mp3"_s};

// A file system whose renames in one folder fail as on a disk gone read-only.
class FolderGoesReadOnly : public platform::PosixFileSystem {
public:
    explicit FolderGoesReadOnly(QByteArray failing) : m_failing(std::move(failing)) {}
    Outcome<void> renameWithoutReplacing(const platform::DirectoryHandle &directory,
                                         const QByteArray &from,
                                         const QByteArray &to) const override
    {
        if (from.startsWith(m_failing))
            return Failure::fromErrno(EROFS);
        return PosixFileSystem::renameWithoutReplacing(directory, from, to);
    }

private:
    QByteArray m_failing;
};

constexpr int filesPerAlbum = 1000;
const QStringList albums{u"Кино/1988"_s, u"Кино/1989"_s, u"Аквариум/1987"_s};

QString oldName(int i)
{
    return u"f%1.mp3"_s.arg(i, 4, 10, QLatin1Char('0'));
}
// Every third pair changes letter case only, every seventh swaps with the one before it;
// the others get a new name, the same in every album.
QString newName(int i)
{
    if (i % 7 == 1)
        return oldName(i - 1);
    if (i % 7 == 0 && i + 1 < filesPerAlbum)
        return oldName(i + 1);
    return i % 3 == 0 ? oldName(i).toUpper() : u"renamed %1.mp3"_s.arg(i, 4, 10, QLatin1Char('0'));
}

// The killed child's names: each file's by its number, in every album.
QStringList killedBatchNames(const QList<ListedFile> &files)
{
    QStringList names;
    for (const ListedFile &file : files)
        names.append(newName(QString::fromUtf8(file.name).mid(1, 4).toInt()));
    return names;
}

} // namespace

// One batch over a folder and the folders below it: each file renamed in its own folder.
class TestTreeBatch : public QObject {
    Q_OBJECT

private slots:
    void batchOverThreeFoldersIsOneAndIsUndone();
    void undoDoesNotFollowAFolderPutBehindALink_data();
    void undoDoesNotFollowAFolderPutBehindALink();
    void namesRepeatOnlyWithinAFolder_data();
    void namesRepeatOnlyWithinAFolder();
    void readOnlyFolderIsLeftAndTheOthersRenamed();
    void noFolderWritableRefusesTheBatch();
    void folderThatFailsStopsAloneAndIsNamed();
    void swapsAndChainsGoWithinEachFolder();
    void killedBatchOverFoldersIsRecovered_data();
    void killedBatchOverFoldersIsRecovered();
};

void TestTreeBatch::batchOverThreeFoldersIsOneAndIsUndone()
{
    testServices().clearJournals();
    TempDirectory dir;
    dir.writeAll(collection);
    StubWorkLists lists(dir.path());
    lists.setSubfolders(true);
    QCOMPARE(lists.files(),
             (QStringList{u"top.mp3"_s, u"x.mp3"_s, u"a.mp3"_s, u"b.mp3"_s, u"a.mp3"_s}));
    // Three albums may each get "01 - Intro.mp3".
    lists.setNamesText(u"top.mp3\n01 - Intro.mp3\n01 - Intro.mp3\n02 - Outro.mp3\n"
                       "01 - Intro.mp3\n"_s);
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.texts(), (QStringList{u"Вы уверены, что хотите выполнить переименование?"_s,
                                           u"Переименование успешно завершено!"_s}));
    const QString question = dialogs.shown.first().informative;
    QVERIFY2(question.contains(u"Новое имя получат файлов: 4 из 5 в 3 папках"_s),
             qPrintable(question));
    QVERIFY2(question.contains(u"Кино/1988/b.mp3 → 02 - Outro.mp3"_s), qPrintable(question));
    QCOMPARE(dialogs.pairLists.first().first(), u"2. Аквариум/x.mp3 → 01 - Intro.mp3"_s);
    const QStringList renamed{u"top.mp3"_s, u"Аквариум/01 - Intro.mp3<-Аквариум/x.mp3"_s,
                              u"Кино/1988/01 - Intro.mp3<-Кино/1988/a.mp3"_s,
                              u"Кино/1988/02 - Outro.mp3<-Кино/1988/b.mp3"_s,
                              u"Кино/1989/01 - Intro.mp3<-Кино/1989/a.mp3"_s};
    QCOMPARE(treeOf(dir), renamed);
    // The names stay beside their files, each known by its folder and its name.
    QCOMPARE(lists.namesText(), u"top.mp3\n01 - Intro.mp3\n01 - Intro.mp3\n02 - Outro.mp3\n"
                                "01 - Intro.mp3\n"_s);

    // One journal, each pair with its folder.
    const std::optional<RenameJournal> journal = testServices().newestJournal();
    QVERIFY(journal);
    QCOMPARE(journal->folder, QFile::encodeName(dir.path()));
    QCOMPARE(journal->pairs.size(), 4);
    QCOMPARE(journal->folderOf(journal->pairs.at(0)),
             QFile::encodeName(dir.filePath(u"Аквариум"_s)));
    QCOMPARE(journal->folderOf(journal->pairs.at(3)),
             QFile::encodeName(dir.filePath(u"Кино/1989"_s)));
    QFile text(testServices().journalPath());
    QVERIFY(text.open(QIODevice::ReadOnly));
    QVERIFY(text.readLine().startsWith("kolvane-rename-journal 2"));

    // Taken back in one undo, every folder.
    ScriptedDialogs undo;
    undoLastRename(lists, undo, testServices());
    QCOMPARE(undo.texts(), (QStringList{u"Вернуть файлам прежние имена?"_s,
                                        u"Прежние имена возвращены. Файлов: 4."_s}));
    QCOMPARE(treeOf(dir), collection);
    QCOMPARE(lists.files(),
             (QStringList{u"top.mp3"_s, u"x.mp3"_s, u"a.mp3"_s, u"b.mp3"_s, u"a.mp3"_s}));
}

void TestTreeBatch::undoDoesNotFollowAFolderPutBehindALink_data()
{
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QStringList>("refused"); // the folders told, last first
    QTest::addColumn<int>("takenBack");
    QTest::addColumn<QStringList>("leftThere");
    QTest::newRow("the album itself") << u"Кино/1989"_s << QStringList{u"Кино/1989"_s} << 3
                                      << QStringList{u"1989/01 - Intro.mp3<-Кино/1989/a.mp3"_s};
    QTest::newRow("a folder on the way")
        << u"Кино"_s << QStringList{u"Кино/1989"_s, u"Кино/1988"_s} << 1
        << QStringList{u"Кино/1988/01 - Intro.mp3<-Кино/1988/a.mp3"_s,
                       u"Кино/1988/02 - Outro.mp3<-Кино/1988/b.mp3"_s,
                       u"Кино/1989/01 - Intro.mp3<-Кино/1989/a.mp3"_s};
}

// After the batch a folder below is moved out of the chosen one and a symbolic link put in
// its place: the undo does not follow the link to rename files outside the chosen folder,
// names the folder, and takes back the other folders.
void TestTreeBatch::undoDoesNotFollowAFolderPutBehindALink()
{
    QFETCH(QString, moved);
    QFETCH(QStringList, refused);
    QFETCH(int, takenBack);
    QFETCH(QStringList, leftThere);
    testServices().clearJournals();
    TempDirectory dir;
    dir.writeAll(collection);
    StubWorkLists lists(dir.path());
    lists.setSubfolders(true);
    lists.setNamesText(u"top.mp3\n01 - Intro.mp3\n01 - Intro.mp3\n02 - Outro.mp3\n"
                       "01 - Intro.mp3\n"_s);
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs, testServices());
    QCOMPARE(dialogs.texts().last(), u"Переименование успешно завершено!"_s);

    TempDirectory elsewhere;
    const QString away = elsewhere.filePath(QFileInfo(moved).fileName());
    QVERIFY(QDir().rename(dir.filePath(moved), away));
    QVERIFY(QFile::link(away, dir.filePath(moved)));
    ScriptedDialogs undo;
    undoLastRename(lists, undo, testServices());
    QStringList boxes{u"Вернуть файлам прежние имена?"_s};
    for (const QString &folder : refused)
        boxes.append(u"Не могу открыть папку «%1»."_s.arg(dir.filePath(folder)));
    boxes.append(
        u"Отмена завершена с ошибками. Прежние имена возвращены файлам: %1 из 4."_s.arg(takenBack));
    QCOMPARE(undo.texts(), boxes);
    QCOMPARE(undo.shown.at(1).informative,
             u"Папка больше не лежит в выбранной: на пути к ней символическая ссылка или другая "
             "файловая система."_s);
    QCOMPARE(treeOf(elsewhere), leftThere);
    QVERIFY(treeOf(dir).contains(u"top.mp3"_s));
    QVERIFY(treeOf(dir).contains(u"Аквариум/x.mp3"_s));
}

void TestTreeBatch::namesRepeatOnlyWithinAFolder_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("informative");
    QTest::newRow("the same name in two folders")
        << u"top.mp3\nx.mp3\n01.mp3\n02.mp3\n01.mp3\n"_s
        << QStringList{u"Вы уверены, что хотите выполнить переименование?"_s,
                       u"Переименование успешно завершено!"_s}
        << QString();
    QTest::newRow("a name twice in one folder")
        << u"top.mp3\nx.mp3\n01.mp3\n01.mp3\nc.mp3\n"_s
        << QStringList{u"Вы уверены, что хотите выполнить переименование?"_s,
                       u"Имена файлов повторяются!"_s}
        << u"Папка «Кино/1988», строки 3 и 4: «01.mp3»"_s;
    QTest::newRow("an empty name after a repeat in another folder")
        << u"top.mp3\nx.mp3\n01.mp3\n01.mp3\n \n"_s
        << QStringList{u"Вы уверены, что хотите выполнить переименование?"_s,
                       u"Для некоторых файлов не указано имен!"_s}
        << u"Строка 5"_s;
    QTest::newRow("an empty name anywhere")
        << u"top.mp3\nx.mp3\n01.mp3\n\t\nc.mp3\n"_s
        << QStringList{u"Вы уверены, что хотите выполнить переименование?"_s,
                       u"Для некоторых файлов не указано имен!"_s}
        << u"Строка 4"_s;
}

void TestTreeBatch::namesRepeatOnlyWithinAFolder()
{
    QFETCH(QString, names);
    QFETCH(QStringList, boxes);
    QFETCH(QString, informative);
    TempDirectory dir;
    dir.writeAll(collection);
    StubWorkLists lists(dir.path());
    lists.setSubfolders(true);
    lists.setNamesText(names);
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs, testServices());
    QCOMPARE(dialogs.texts(), boxes);
    if (!informative.isEmpty()) {
        QCOMPARE(dialogs.shown.last().informative, informative);
        QCOMPARE(treeOf(dir), collection);
    }
}

// A folder the user cannot write to is named in the question; the batch goes on with the
// others, and the closing box names the folder.
void TestTreeBatch::readOnlyFolderIsLeftAndTheOthersRenamed()
{
    TempDirectory dir;
    dir.writeAll(collection);
    const QString locked = dir.filePath(u"Кино/1988"_s);
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    ScriptedDialogs dialogs;
    {
        const WithoutOverride asAnyUser;
        StubWorkLists lists(dir.path());
        lists.setSubfolders(true);
        lists.setNamesText(u"top.mp3\n01.mp3\n01.mp3\n02.mp3\n01.mp3\n"_s);
        renameBatch(lists, dialogs, testServices());
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(dialogs.shown.size(), 2);
    const QString question = dialogs.shown.first().informative;
    QVERIFY2(question.contains(u"Новое имя получат файлов: 2 из 5 в 2 папках"_s),
             qPrintable(question));
    QVERIFY2(question.contains(u"Папок, недоступных для записи: 1. Их файлы останутся как есть:\n"
                               "«Кино/1988»: "_s),
             qPrintable(question));
    QCOMPARE(dialogs.pairLists.first(),
             (QStringList{u"2. Аквариум/x.mp3 → 01.mp3"_s,
                          u"3. Кино/1988/a.mp3 → 01.mp3: Папка файла недоступна для записи"_s,
                          u"4. Кино/1988/b.mp3 → 02.mp3: Папка файла недоступна для записи"_s,
                          u"5. Кино/1989/a.mp3 → 01.mp3"_s}));
    QCOMPARE(dialogs.shown.last(),
             (ScriptedDialogs::Shown{Kind::Warning,
                                     u"Переименование прервано в некоторых папках: ошибка "
                                     "касается всей папки, остальные папки переименованы. "
                                     "Переименовано файлов: 2 из 4, не опробовано: 2."_s,
                                     u"Прерваны папки:\nКино/1988"_s, QString()}));
    QCOMPARE(treeOf(dir),
             (QStringList{u"top.mp3"_s, u"Аквариум/01.mp3<-Аквариум/x.mp3"_s, u"Кино/1988/a.mp3"_s,
                          u"Кино/1988/b.mp3"_s, u"Кино/1989/01.mp3<-Кино/1989/a.mp3"_s}));
}

void TestTreeBatch::noFolderWritableRefusesTheBatch()
{
    TempDirectory dir;
    dir.writeAll({u"Кино/1988/a.mp3"_s, u"Кино/1989/a.mp3"_s});
    const QStringList locked{dir.filePath(u"Кино/1988"_s), dir.filePath(u"Кино/1989"_s)};
    for (const QString &folder : locked)
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    ScriptedDialogs dialogs;
    {
        const WithoutOverride asAnyUser;
        StubWorkLists lists(dir.path());
        lists.setSubfolders(true);
        lists.setNamesText(u"01.mp3\n01.mp3\n"_s);
        renameBatch(lists, dialogs, testServices());
    }
    for (const QString &folder : locked)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(dialogs.texts(), QStringList{u"Переименование невозможно."_s});
    QCOMPARE(dialogs.shown.first().kind, Kind::Refusal);
    QVERIFY(dialogs.shown.first().informative.startsWith(
        u"Ни одна из папок недоступна для записи.\n"_s));
}

// A failure of the folder itself in the middle of the pass (the disk gone read-only)
// stops that folder's remaining pairs; the folders after it go on.
void TestTreeBatch::folderThatFailsStopsAloneAndIsNamed()
{
    TempDirectory dir;
    dir.writeAll(
        {u"Кино/1988/a.mp3"_s, u"Кино/1988/b.mp3"_s, u"Кино/1988/c.mp3"_s, u"Кино/1989/b.mp3"_s});
    const FolderGoesReadOnly system("b");
    TestServices services(system);
    StubWorkLists lists(dir.path());
    lists.setSubfolders(true);
    lists.setNamesText(u"01.mp3\n02.mp3\n03.mp3\n01.mp3\n"_s);
    ScriptedDialogs dialogs;
    // The failure of the last folder's only file is the first of the series too.
    dialogs.tickCheckBoxAt = 0;
    renameBatch(lists, dialogs, services);
    QCOMPARE(treeOf(dir), (QStringList{u"Кино/1988/01.mp3<-Кино/1988/a.mp3"_s, u"Кино/1988/b.mp3"_s,
                                       u"Кино/1988/c.mp3"_s, u"Кино/1989/b.mp3"_s}));
    const ScriptedDialogs::Shown &closing = dialogs.shown.last();
    QCOMPARE(closing.text, u"Переименование прервано в некоторых папках: ошибка касается всей "
                           "папки, остальные папки переименованы. Переименовано файлов: 1 из 4, "
                           "не опробовано: 1."_s);
    QCOMPARE(closing.informative, u"Прерваны папки:\nКино/1988\nКино/1989"_s);
    // The journal knows the one rename done, for undo.
    const std::optional<RenameJournal> journal = services.newestJournal();
    QVERIFY(journal);
    QCOMPARE(journal->countOutcome(RenameJournal::PairOutcome::Done), 1);
    QCOMPARE(journal->countOutcome(RenameJournal::PairOutcome::Unknown), 0);
}

// The order of the pass (chains from their end, swaps through a temporary name) holds within
// each folder.
void TestTreeBatch::swapsAndChainsGoWithinEachFolder()
{
    TempDirectory dir;
    dir.writeAll(
        {u"Кино/1988/a.mp3"_s, u"Кино/1988/b.mp3"_s, u"Кино/1989/a.mp3"_s, u"Кино/1989/b.mp3"_s});
    StubWorkLists lists(dir.path());
    lists.setSubfolders(true);
    // A swap in one album, a chain in the other.
    lists.setNamesText(u"b.mp3\na.mp3\nb.mp3\nc.mp3\n"_s);
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs, testServices());
    QCOMPARE(dialogs.texts(), (QStringList{u"Вы уверены, что хотите выполнить переименование?"_s,
                                           u"Переименование успешно завершено!"_s}));
    QCOMPARE(treeOf(dir), (QStringList{u"Кино/1988/a.mp3<-Кино/1988/b.mp3"_s,
                                       u"Кино/1988/b.mp3<-Кино/1988/a.mp3"_s,
                                       u"Кино/1989/b.mp3<-Кино/1989/a.mp3"_s,
                                       u"Кино/1989/c.mp3<-Кино/1989/b.mp3"_s}));
    ScriptedDialogs undo;
    undoLastRename(lists, undo, testServices());
    QCOMPARE(undo.texts().last(), u"Прежние имена возвращены. Файлов: 4."_s);
    QCOMPARE(treeOf(dir), (QStringList{u"Кино/1988/a.mp3"_s, u"Кино/1988/b.mp3"_s,
                                       u"Кино/1989/a.mp3"_s, u"Кино/1989/b.mp3"_s}));
}

void TestTreeBatch::killedBatchOverFoldersIsRecovered_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("yes");
    for (quint32 seed : {13u, 29u, 43u, 71u}) {
        QTest::addRow("seed %u, yes", seed) << seed << true;
        QTest::addRow("seed %u, no", seed) << seed << false;
    }
}

// A batch over three albums killed with SIGKILL at a random moment (a fixed seed), then
// settled at start-up: Yes gives every album back as it was, No leaves every file under its
// old or its new name, none under a temporary one.
void TestTreeBatch::killedBatchOverFoldersIsRecovered()
{
    QFETCH(quint32, seed);
    QFETCH(bool, yes);
    QRandomGenerator random(seed);
    testServices().clearJournals();
    platform::FileStore &store = testServices().store();
    QVERIFY(store.makeFolder().ok());
    TempDirectory dir;
    QStringList before;
    for (const QString &album : albums) {
        for (int i = 0; i < filesPerAlbum; ++i) {
            dir.write(album + u'/' + oldName(i));
            before.append(album + u'/' + oldName(i));
        }
    }
    before.sort();

    QProcess child;
    QVERIFY(startBatchToBeKilled(child, dir.path(), store));
    // Once the batch is under way (its marks are there), after a random wait.
    QDeadlineTimer deadline(10000);
    while (batchesUnderWay(store) == 0 && !deadline.hasExpired())
        QThread::usleep(200);
    QThread::usleep(random.bounded(60000));
    child.kill();
    QVERIFY(child.waitForFinished());
    // How far the batch came: files renamed, and in how many albums.
    const QStringList cut = treeOf(dir);
    QSet<QString> albumsReached;
    for (const QString &file : cut) {
        if (file.contains(u"<-"_s))
            albumsReached.insert(file.section(u'/', 0, 1));
    }
    const auto renamedBefore = std::count_if(
        cut.cbegin(), cut.cend(), [](const QString &file) { return file.contains(u"<-"_s); });

    ScriptedDialogs dialogs;
    dialogs.askAnswer = yes;
    recoverInterruptedRenames(dialogs, testServices());
    QCOMPARE(dialogs.errors(), QStringList());
    const QStringList after = treeOf(dir);
    QCOMPARE(after.size(), before.size());
    for (const QString &file : after)
        QVERIFY2(
            !RenameJournal::isTemporaryName(file.section(u'/', -1).section(u"<-"_s, 0, 0).toUtf8()),
            qPrintable(file));
    const bool asked =
        std::any_of(dialogs.shown.cbegin(), dialogs.shown.cend(),
                    [](const ScriptedDialogs::Shown &box) { return box.kind == Kind::Ask; });
    if (yes && asked) {
        QCOMPARE(after, before);
    } else {
        // Each file under its old name or its new one, in its own album.
        for (const QString &album : albums) {
            for (int i = 0; i < filesPerAlbum; ++i) {
                const QString written = album + u'/' + oldName(i);
                const bool underOld = after.contains(written);
                const bool underNew = after.contains(album + u'/' + newName(i) + u"<-"_s + written);
                QVERIFY2(underOld != underNew, qPrintable(written));
            }
        }
    }
    qInfo("cut short with %lld files renamed in %lld albums", qlonglong(renamedBefore),
          qlonglong(albumsReached.size()));
    // Settled: the next start asks nothing.
    ScriptedDialogs next;
    recoverInterruptedRenames(next, testServices());
    QCOMPARE(next.shown, QList<ScriptedDialogs::Shown>());
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (isBatchToBeKilled(argc, argv))
        return runBatchToBeKilled(argv, killedBatchNames, true);
    TestTreeBatch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_treebatch.moc"
