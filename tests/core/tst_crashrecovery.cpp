#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/platform/posixfilestore.h"
#include "core/platform/services.h"
#include "core/rename/batchrename.h"
#include "core/undo/recovery.h"
#include "tests/support/killedbatch.h"
#include "tests/support/mixedbatch.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int fileCount = 3000;

QString oldName(int i)
{
    return u"f%1.mp3"_s.arg(i, 4, 10, QLatin1Char('0'));
}
// Letter-case changes, swaps, rotations and chains (mixedbatch.h).
QString newName(int i)
{
    return mixedBatchName(
        i, oldName, [](int j) { return u"renamed %1.mp3"_s.arg(j, 4, 10, QLatin1Char('0')); });
}

// The child's names, by position.
QStringList newNames(const QList<ListedFile> &)
{
    QStringList names;
    for (int i = 0; i < fileCount; ++i)
        names.append(newName(i));
    return names;
}
} // namespace

// Two batches in two folders, run by two processes into one journal store, both killed with
// SIGKILL at random moments (fixed seeds), in the middle of a swap or a rotation as likely as not,
// then settled by a fresh instance at start-up: it offers each batch cut short, once; Yes leaves
// its folder exactly as before the batch, No leaves every file under its old or its new name and
// none under a temporary one.
class TestCrashRecovery : public QObject {
    Q_OBJECT

private slots:
    void killedBatchesAreRecovered_data();
    void killedBatchesAreRecovered();
};

void TestCrashRecovery::killedBatchesAreRecovered_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("yes");
    for (quint32 seed : {11u, 23u, 37u, 41u, 59u, 67u}) {
        QTest::addRow("seed %u, yes", seed) << seed << true;
        QTest::addRow("seed %u, no", seed) << seed << false;
    }
}

void TestCrashRecovery::killedBatchesAreRecovered()
{
    QFETCH(quint32, seed);
    QFETCH(bool, yes);
    QRandomGenerator random(seed);
    testServices().clearJournals();
    platform::FileStore &store = testServices().store();
    QVERIFY(store.makeFolder().ok());
    TempDirectory dirs[2];
    QStringList before;
    for (int i = 0; i < fileCount; ++i)
        before.append(oldName(i));
    before.sort();
    for (TempDirectory &dir : dirs) {
        for (int i = 0; i < fileCount; ++i)
            dir.write(oldName(i));
    }

    QProcess children[2];
    for (int c = 0; c < 2; ++c)
        QVERIFY(startBatchToBeKilled(children[c], dirs[c].path(), store));
    // Kill once both batches are under way (their marks files are there), each after a
    // random wait of its own, or now and then before they even wrote their journals.
    const bool early = random.bounded(6) == 0;
    QDeadlineTimer deadline(10000);
    while (!early && batchesUnderWay(store) < 2 && !deadline.hasExpired())
        QThread::usleep(200);
    for (QProcess &child : children) {
        QThread::usleep(early ? random.bounded(20000) : random.bounded(30000));
        child.kill();
        QVERIFY(child.waitForFinished());
    }

    // Which batches were cut short, by their folders, and which of them renamed a file.
    QSet<QString> interrupted;
    QSet<QString> renamedSome;
    for (const QByteArray &id : JournalHistory::batchIds(store)) {
        if (RenameJournal::savedState(store, id) != RenameJournal::State::Running)
            continue;
        const QString folder = QFile::decodeName(RenameJournal::load(store, id).value().folder);
        interrupted.insert(folder);
        for (const TempDirectory &dir : dirs) {
            if (dir.path() == folder && dir.entries() != before)
                renamedSome.insert(folder);
        }
    }
    ScriptedDialogs dialogs;
    dialogs.askAnswer = yes;
    recoverInterruptedRenames(dialogs, testServices());
    // One question at most, naming every batch that renamed something: alone, in its text;
    // with the other, in its list.
    QSet<QString> asked;
    const auto questions = std::count_if(
        dialogs.shown.cbegin(), dialogs.shown.cend(),
        [](const ScriptedDialogs::Shown &box) { return box.kind == ScriptedDialogs::Kind::Ask; });
    QVERIFY(questions <= 1);
    for (const ScriptedDialogs::Shown &box : std::as_const(dialogs.shown)) {
        if (box.kind != ScriptedDialogs::Kind::Ask)
            continue;
        for (const QString &folder : std::as_const(interrupted)) {
            const QString shown = QDir::toNativeSeparators(folder);
            if (box.text.contains(u"«"_s + shown + u"»"_s) ||
                box.informative.contains(u"«"_s + shown + u"»"_s))
                asked.insert(folder);
        }
    }
    QCOMPARE(asked, renamedSome);
    QCOMPARE(dialogs.errors(), QStringList());
    qInfo("batches cut short: %lld of 2, %lld of them after a rename",
          qlonglong(interrupted.size()), qlonglong(renamedSome.size()));

    for (TempDirectory &dir : dirs) {
        const QMap<QString, QByteArray> after = dir.contents();
        const bool back = yes && interrupted.contains(dir.path());
        if (back) {
            QCOMPARE(after.keys(), before);
        } else {
            // Each file, known by its content, under its old name or its new one: in a
            // rotation, one file's new name is another's old one.
            QCOMPARE(after.size(), fileCount);
            QMap<QByteArray, QString> nameOf;
            for (auto it = after.begin(); it != after.end(); ++it)
                nameOf.insert(it.value(), it.key());
            for (int i = 0; i < fileCount; ++i) {
                const QString name = nameOf.value(oldName(i).toUtf8());
                QVERIFY2(name == oldName(i) || name == newName(i), qPrintable(oldName(i)));
            }
        }
        for (auto it = after.begin(); it != after.end(); ++it) {
            QVERIFY2(!RenameJournal::isTemporaryName(it.key().toUtf8()), qPrintable(it.key()));
            if (back)
                QCOMPARE(it.value(), it.key().toUtf8());
        }
    }
    // Settled: the next start asks nothing.
    ScriptedDialogs next;
    recoverInterruptedRenames(next, testServices());
    QCOMPARE(next.shown, QList<ScriptedDialogs::Shown>());
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (isBatchToBeKilled(argc, argv))
        return runBatchToBeKilled(argv, newNames);
    TestCrashRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashrecovery.moc"
