#include "core/rename/batchrename.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

// The journal and the settings go to fresh folders of this run.

// Whatever names the user gives, a rename batch never loses or duplicates a file: the
// directory holds the same contents before and after, only under other names.
class TestRenameNoLosses : public QObject {
    Q_OBJECT

private slots:
    void randomBatchesKeepEveryFile_data();
    void randomBatchesKeepEveryFile();
};

namespace {

QString drawName(QRandomGenerator &random, const QStringList &existing)
{
    static const QStringList fresh{
        u"new.mp3"_s,   u"song.mp3"_s,      u"Song.MP3"_s, u"x"_s,
        u"песня.mp3"_s, u".hidden.mp3"_s,   u"a/b.mp3"_s,  u"..\\up.mp3"_s,
        u".."_s,        u"  padded.mp3 "_s, u" "_s};
    switch (random.bounded(5)) {
    case 0: // one of the directory's own names, as it is
        return existing.at(random.bounded(existing.size()));
    case 1: { // one of its names in other letter case
        QString name = existing.at(random.bounded(existing.size()));
        return random.bounded(2) ? name.toUpper() : name.toLower();
    }
    case 2:
        return fresh.at(random.bounded(fresh.size()));
    default:
        return QStringLiteral("n%1.mp3").arg(random.bounded(8));
    }
}

QStringList sortedContents(const TempDirectory &dir)
{
    QStringList result;
    for (const QByteArray &content : dir.contents())
        result.append(QString::fromUtf8(content));
    result.sort();
    return result;
}

} // namespace

void TestRenameNoLosses::randomBatchesKeepEveryFile_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 7u, 42u, 2024u, 65537u})
        QTest::addRow("seed %u", seed) << seed;
}

void TestRenameNoLosses::randomBatchesKeepEveryFile()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    TempDirectory dir;
    dir.writeAll(
        {u"a.mp3"_s, u"B.mp3"_s, u"c.MP3"_s, u"d.mp3"_s, u"e.mp3"_s, u"n1.mp3"_s, u"other.txt"_s});
    const QStringList before = sortedContents(dir);
    StubWorkLists lists(dir.path());
    int returned = 0;

    for (int batch = 0; batch < 60; ++batch) {
        lists.refreshFiles();
        const QStringList files = lists.files();
        if (files.isEmpty())
            break;
        QStringList names;
        for (qsizetype i = 0; i < files.size(); ++i)
            names.append(drawName(random, files));
        lists.setNamesText(names.join(u'\n'));
        ScriptedDialogs dialogs;
        renameBatch(lists, dialogs, testServices());
        QCOMPARE(sortedContents(dir), before);
        // No temporary name is ever left behind.
        for (const QString &entry : dir.entries())
            QVERIFY2(!entry.startsWith(u".kolvane-"_s), qPrintable(entry));
        // Bring files that left the list back into it, so every batch has work to do.
        for (const QString &entry : dir.entries()) {
            const bool listed =
                entry.endsWith(u".mp3"_s, Qt::CaseInsensitive) && !entry.startsWith(u'.');
            if (!listed && entry != u"other.txt"_s)
                QVERIFY(QFile::rename(dir.filePath(entry),
                                      dir.filePath(u"back%1.mp3"_s.arg(++returned))));
        }
    }
}

QTEST_GUILESS_MAIN(TestRenameNoLosses)
#include "tst_renamenolosses.moc"
