#include "core/journal/renamejournal.h"
#include "core/rename/batchrename.h"
#include "core/undo/recovery.h"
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
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {
const char *childMode = "--batch-to-be-killed";
constexpr int fileCount = 3000;

QString oldName(int i)
{
    return u"f%1.mp3"_s.arg(i, 4, 10, QLatin1Char('0'));
}
// Every third pair changes letter case only; the others get a new name.
QString newName(int i)
{
    return i % 3 == 0 ? oldName(i).toUpper() : u"renamed %1.mp3"_s.arg(i, 4, 10, QLatin1Char('0'));
}

// The child: one batch over the folder, as the program runs it, until it is killed.
int runBatchAsChild(const QString &folder, const QByteArray &home)
{
    // The parent's home, where the fresh instance looks for the journal.
    qputenv("HOME", home);
    StubWorkLists lists(folder);
    QStringList names;
    for (int i = 0; i < fileCount; ++i)
        names.append(newName(i));
    lists.setNamesText(names.join(u'\n'));
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs, testServices());
    return 0;
}
} // namespace

// The journal and the settings go to fresh folders of this run.

// A batch killed with SIGKILL at a random moment (fixed seeds), then settled by a fresh
// instance at start-up: Yes leaves the folder exactly as before the batch, No leaves every
// file under its old or its new name and none under a temporary one.
class TestCrashRecovery : public QObject {
    Q_OBJECT

private slots:
    void killedBatchIsRecovered_data();
    void killedBatchIsRecovered();
};

void TestCrashRecovery::killedBatchIsRecovered_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("yes");
    for (quint32 seed : {11u, 23u, 37u, 41u, 59u, 67u}) {
        QTest::addRow("seed %u, yes", seed) << seed << true;
        QTest::addRow("seed %u, no", seed) << seed << false;
    }
}

void TestCrashRecovery::killedBatchIsRecovered()
{
    QFETCH(quint32, seed);
    QFETCH(bool, yes);
    QRandomGenerator random(seed);
    QFile::remove(testServices().journalPath());
    QFile::remove(testServices().marksPath());
    TempDirectory dir;
    QStringList before;
    for (int i = 0; i < fileCount; ++i) {
        dir.write(oldName(i));
        before.append(oldName(i));
    }
    before.sort();

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(childMode), dir.path(), QDir::homePath()});
    QVERIFY(child.waitForStarted());
    // Kill once the batch is under way (its marks file is there), after a random wait, or
    // now and then before it even wrote its journal.
    const bool early = random.bounded(6) == 0;
    QDeadlineTimer deadline(10000);
    while (!early && !QFile::exists(testServices().marksPath()) && !deadline.hasExpired() &&
           child.state() == QProcess::Running)
        QThread::usleep(200);
    QThread::usleep(early ? random.bounded(20000) : random.bounded(40000));
    child.kill();
    QVERIFY(child.waitForFinished());

    ScriptedDialogs dialogs;
    dialogs.askAnswer = yes;
    const auto state = RenameJournal::savedState(testServices().store());
    recoverInterruptedRename(dialogs, testServices());
    const bool interrupted = state == RenameJournal::State::Running;
    QCOMPARE(!dialogs.shown.isEmpty() && dialogs.shown.first().kind == ScriptedDialogs::Kind::Ask,
             interrupted);
    QCOMPARE(dialogs.errors(), QStringList());
    if (!interrupted)
        qInfo("the batch was %s when killed", state ? "finished" : "not yet started");

    const QMap<QString, QByteArray> after = dir.contents();
    if (yes && interrupted) {
        QCOMPARE(after.keys(), before);
    } else {
        QCOMPARE(after.size(), fileCount);
        for (int i = 0; i < fileCount; ++i) {
            const bool underOld = after.contains(oldName(i));
            const bool underNew = after.contains(newName(i));
            QVERIFY2(underOld != underNew, qPrintable(oldName(i)));
            QCOMPARE(after.value(underOld ? oldName(i) : newName(i)), oldName(i).toUtf8());
        }
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        QVERIFY2(!RenameJournal::isTemporaryName(it.key().toUtf8()), qPrintable(it.key()));
        if (yes && interrupted)
            QCOMPARE(it.value(), it.key().toUtf8());
    }
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], childMode) == 0)
        return runBatchAsChild(QFile::decodeName(argv[2]), argv[3]);
    TestCrashRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashrecovery.moc"
