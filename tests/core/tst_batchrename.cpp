#include "core/batchrename.h"
#include "core/messages.h"
#include "tests/support/isolateduserfiles.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The directory as "name<-original name": every test file holds its original name.
QStringList traced(const TempDirectory &dir)
{
    QStringList result;
    const auto contents = dir.contents();
    for (auto it = contents.begin(); it != contents.end(); ++it)
        result.append(it.key() + u"<-"_s + QString::fromUtf8(it.value()));
    return result;
}

// The journal and the settings go to fresh folders of this run.
Q_CONSTRUCTOR_FUNCTION(isolateUserFiles)

const QString confirm = Messages::confirmRename();
const QString done = Messages::renameDone();
const QString failed = Messages::renameFailed();
QString doneWithErrors(qsizetype done, qsizetype needed)
{
    return Messages::renameDoneWithErrors(done, needed);
}
} // namespace

class TestBatchRename : public QObject {
    Q_OBJECT

private slots:
    void rename_data();
    void rename();
    void disappearedFileIsReportedAndTheBatchGoesOn();
    void caseOnlyChangeBesideAnotherFileFails();
    void progressCoversTheBatch();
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
    QTest::newRow("repeated names")
        << ab << u"x.mp3\nx.mp3 \n"_s << true << QStringList{confirm, Messages::repeatedName()}
        << u"x.mp3\nx.mp3\n"_s << abUnchanged << ab;
    QTest::newRow("names differing in case are not repeats")
        << ab << u"x.mp3\nX.mp3"_s << true << QStringList{confirm, done} << u"x.mp3\nX.mp3"_s
        << QStringList{u"X.mp3<-b.mp3"_s, u"x.mp3<-a.mp3"_s} << QStringList{u"X.mp3"_s, u"x.mp3"_s};
    QTest::newRow("blanks around a name are trimmed, in the editor and on disk")
        << QStringList{u"a.mp3"_s} << u"  song.mp3 \n"_s << true << QStringList{confirm, done}
        << u"song.mp3\n"_s << QStringList{u"song.mp3<-a.mp3"_s} << QStringList{u"song.mp3"_s};
    QTest::newRow("unchanged names are skipped silently")
        << ab << u"a.mp3\nb.mp3"_s << true << QStringList{confirm, done} << u"a.mp3\nb.mp3"_s
        << abUnchanged << ab;
    QTest::newRow("a chain fails where the next file still has the name")
        << ab << u"b.mp3\nc.mp3"_s << true << QStringList{confirm, failed, doneWithErrors(1, 2)}
        << u"b.mp3\nc.mp3"_s << QStringList{u"a.mp3<-a.mp3"_s, u"c.mp3<-b.mp3"_s}
        << QStringList{u"a.mp3"_s, u"c.mp3"_s};
    QTest::newRow("a swap fails both pairs")
        << ab << u"b.mp3\na.mp3"_s << true
        << QStringList{confirm, failed, failed, doneWithErrors(0, 2)} << u"b.mp3\na.mp3"_s
        << abUnchanged << ab;
    QTest::newRow("separators are refused, the rest renamed")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s} << u"../a.mp3\nsub\\b.mp3\nC.mp3"_s
        << true << QStringList{confirm, failed, failed, doneWithErrors(1, 3)}
        << u"../a.mp3\nsub\\b.mp3\nC.mp3"_s
        << QStringList{u"C.mp3<-c.mp3"_s, u"a.mp3<-a.mp3"_s, u"b.mp3<-b.mp3"_s}
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"C.mp3"_s};
    QTest::newRow("a name without the extension leaves the list")
        << ab << u"a.mp3\nsong"_s << true << QStringList{confirm, done} << u"a.mp3\nsong"_s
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

    TempDirectory dir;
    dir.writeAll(files);
    StubWorkLists lists(dir.path());
    QCOMPARE(lists.files().size(), files.size());
    lists.setNamesText(names);
    ScriptedDialogs dialogs;
    dialogs.confirmAnswer = answer;

    renameBatch(lists, dialogs);

    QCOMPARE(dialogs.texts(), boxes);
    QCOMPARE(lists.namesText(), namesAfter);
    QCOMPARE(traced(dir), directoryAfter);
    QCOMPARE(lists.files(), listAfter);
    // Only a batch that reached the rename pass re-reads the directory.
    const bool reachedRenames =
        boxes.size() > 1 &&
        (boxes.last() == done || boxes.last().startsWith(doneWithErrors(0, 0).left(20)));
    QCOMPARE(lists.refreshCount, reachedRenames ? 1 : 0);
}

void TestBatchRename::disappearedFileIsReportedAndTheBatchGoesOn()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    StubWorkLists lists(dir.path());
    QVERIFY(QFile::remove(dir.filePath(u"b.mp3"_s)));
    lists.setNamesText(u"1.mp3\n2.mp3\n3.mp3\n"_s);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs);

    QCOMPARE(dialogs.texts(), (QStringList{confirm, failed, doneWithErrors(2, 3)}));
    QCOMPARE(traced(dir), (QStringList{u"1.mp3<-a.mp3"_s, u"3.mp3<-c.mp3"_s}));
    QCOMPARE(lists.files(), (QStringList{u"1.mp3"_s, u"3.mp3"_s}));
}

void TestBatchRename::caseOnlyChangeBesideAnotherFileFails()
{
    // On a file system that tells case apart, "A.mp3" may be a different file: it must be
    // neither replaced nor disturbed, and "a.mp3" must keep its name.
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"A.mp3"_s});
    StubWorkLists lists(dir.path());
    lists.setFiles({u"a.mp3"_s});
    lists.setNamesText(u"A.mp3"_s);
    ScriptedDialogs dialogs;

    renameBatch(lists, dialogs);

    QCOMPARE(dialogs.texts(), (QStringList{confirm, failed, doneWithErrors(0, 1)}));
    QCOMPARE(traced(dir), (QStringList{u"A.mp3<-A.mp3"_s, u"a.mp3<-a.mp3"_s}));
}

void TestBatchRename::progressCoversTheBatch()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"x.mp3\ny.mp3\nz.mp3"_s);
    ScriptedDialogs dialogs;
    renameBatch(lists, dialogs);
    QCOMPARE(dialogs.progressTotal, 3);
    QCOMPARE(dialogs.lastProgress, 3);
}

QTEST_GUILESS_MAIN(TestBatchRename)
#include "tst_batchrename.moc"
