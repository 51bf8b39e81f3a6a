/*
 * Checks that pairedLinesAfterRename puts each line beside the file it belongs to once the folder
 * is listed again after a rename. The tests write pairs and listings as short strings, which
 * pairsOf and listingOf turn into the structures that function takes. Where subfolders matter,
 * both must go through the same Folders object, because a row number names a folder only within
 * the object that gave it out. The flat tests leave the folders out of both sides.
 */
#include "core/rename/pairsafterrename.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The folders of the tests' listings, before and after alike: "Кино/a.mp3" is a.mp3 in the
// folder Кино below the chosen one, its row given as the folder first comes.
struct Folders {
    // The table and rows grow together, so an index in rows is also the row in the table. The
    // empty string comes first and stands for files directly in the chosen folder.
    ListedFolders table{"/music"};
    QStringList rows{QString()};

    // A path without a slash gives row 0. On a fresh object "1988/x.mp3" adds the folder 1988 as
    // row 1, and a later path in 1988 finds that row again instead of adding another.
    quint32 rowOf(const QString &path)
    {
        const qsizetype slash = path.lastIndexOf(u'/');
        const QString folder = slash < 0 ? QString() : path.left(slash);
        if (!rows.contains(folder)) {
            rows.append(folder);
            table.add({folder.toUtf8(), folder, 1});
        }
        return quint32(rows.indexOf(folder));
    }
};

// "old => line": renamed to the line; "old -> line": the rename failed or was not needed.
PairsAfterRename pairsOf(const QStringList &written, Folders &folders)
{
    PairsAfterRename pairs;
    std::vector<quint32> folderOf;
    for (const QString &pair : written) {
        const bool renamed = pair.contains(u" => "_s);
        // A pair must hold one of the two arrows with its blanks; otherwise split gives a single
        // side and there is no at(1) to read.
        const QStringList sides = pair.split(renamed ? u" => "_s : u" -> "_s);
        pairs.lines.append(sides.at(1));
        pairs.renamed.push_back(renamed);
        // Only pairs that were not renamed add a kept name, so keptNames is not indexed like
        // lines: for "a => 1", "b -> 2" it holds just b, at index 0. The folder is cut off here
        // because the row carries it.
        if (!renamed)
            pairs.keptNames.append(sides.at(0).section(u'/', -1).toUtf8());
        folderOf.push_back(folders.rowOf(sides.at(0)));
    }
    // With row 0 alone no pair lies in a subfolder, and folderOf and folders stay as they were
    // made.
    if (folders.rows.size() > 1) {
        pairs.folderOf = std::move(folderOf);
        pairs.folders = folders.table;
    }
    return pairs;
}
PairsAfterRename pairsOf(const QStringList &written)
{
    Folders folders;
    return pairsOf(written, folders);
}

QList<ListedFile> listingOf(const QStringList &names, Folders *folders = nullptr)
{
    QList<ListedFile> files;
    for (const QString &name : names) {
        files.append(listedFileNamed(name.section(u'/', -1)));
        // The name above has lost its folder, so the row is all that tells files of the same name
        // apart.
        if (folders)
            files.last().folder = folders->rowOf(name);
    }
    return files;
}

} // namespace

class TestPairsAfterRename : public QObject {
    Q_OBJECT

private slots:
    void everyLineStaysBesideItsFile_data();
    void everyLineStaysBesideItsFile();
    void manyPairsAreEachFoundOnce();
    void filesOfTheSameNameInTwoFoldersKeepTheirOwnLines();
};

void TestPairsAfterRename::everyLineStaysBesideItsFile_data()
{
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QStringList>("listing");
    // One line is expected for each listed file, in the listing's order, however many pairs there
    // were.
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("renamed files sorted anew")
        << QStringList{u"01.mp3 => 06 - Осень.mp3"_s, u"02.mp3 => 03 - Let It Be.mp3"_s}
        << QStringList{u"03 - Let It Be.mp3"_s, u"06 - Осень.mp3"_s}
        << QStringList{u"03 - Let It Be.mp3"_s, u"06 - Осень.mp3"_s};
    QTest::newRow("a failed rename keeps the line as written beside the old name")
        << QStringList{u"a.mp3 -> z.mp3"_s, u"b.mp3 => 0.mp3"_s}
        << QStringList{u"0.mp3"_s, u"a.mp3"_s} << QStringList{u"0.mp3"_s, u"z.mp3"_s};
    // Each line here is also the other file's kept name. Looking a failed pair up by its line
    // would give a.mp3 the line a.mp3 instead of b.mp3.
    QTest::newRow("a swap that failed both ways stays as it was")
        << QStringList{u"a.mp3 -> b.mp3"_s, u"b.mp3 -> a.mp3"_s}
        << QStringList{u"a.mp3"_s, u"b.mp3"_s} << QStringList{u"b.mp3"_s, u"a.mp3"_s};
    QTest::newRow("a file that was not to change keeps its line")
        << QStringList{u"c.mp3 -> c.mp3"_s, u"b.mp3 => a.mp3"_s}
        << QStringList{u"a.mp3"_s, u"c.mp3"_s} << QStringList{u"a.mp3"_s, u"c.mp3"_s};
    QTest::newRow("a file without .mp3 left the list and its line goes")
        << QStringList{u"a.mp3 => notes"_s, u"b.mp3 => c.mp3"_s} << QStringList{u"c.mp3"_s}
        << QStringList{u"c.mp3"_s};
    QTest::newRow("a file that appeared meanwhile is named as it is")
        << QStringList{u"b.mp3 => d.mp3"_s} << QStringList{u"a.mp3"_s, u"d.mp3"_s}
        << QStringList{u"a.mp3"_s, u"d.mp3"_s};
    QTest::newRow("a letter case change is found under the new spelling")
        << QStringList{u"b.mp3 => B.mp3"_s, u"a.mp3 -> c.mp3"_s}
        << QStringList{u"a.mp3"_s, u"B.mp3"_s} << QStringList{u"c.mp3"_s, u"B.mp3"_s};
    QTest::newRow("files listed in the order of their pairs")
        << QStringList{u"a.mp3 => 01.mp3"_s, u"b.mp3 -> 02.mp3"_s, u"c.mp3 => 03.mp3"_s}
        << QStringList{u"01.mp3"_s, u"b.mp3"_s, u"03.mp3"_s}
        << QStringList{u"01.mp3"_s, u"02.mp3"_s, u"03.mp3"_s};
    // The counts agree and the first file matches its pair, so only a look at the last one shows
    // that 02.mp3 is gone. x.mp3 must not inherit its line.
    QTest::newRow("as many files, the last of them another")
        << QStringList{u"a.mp3 => 01.mp3"_s, u"b.mp3 => 02.mp3"_s}
        << QStringList{u"01.mp3"_s, u"x.mp3"_s} << QStringList{u"01.mp3"_s, u"x.mp3"_s};
    QTest::newRow("nothing listed any more")
        << QStringList{u"a.mp3 => a"_s} << QStringList{} << QStringList{};
}

void TestPairsAfterRename::everyLineStaysBesideItsFile()
{
    QFETCH(QStringList, pairs);
    QFETCH(QStringList, listing);
    QFETCH(QStringList, lines);
    QCOMPARE(pairedLinesAfterRename(pairsOf(pairs), listingOf(listing)), lines);
}

// Enough pairs that their table fills and wraps: every third rename failed, and the
// listing comes in reverse order with one file of its own.
void TestPairsAfterRename::manyPairsAreEachFoundOnce()
{
    QStringList written;
    QStringList listing{u"zz.mp3"_s};
    QStringList expected{u"zz.mp3"_s};
    for (int i = 0; i < 5000; ++i) {
        const QString oldName = u"%1.mp3"_s.arg(i);
        const QString line = u"Трек %1.mp3"_s.arg(i);
        // Pair 0 counts as failed too. Pair 3 is listed as 3.mp3 and pair 4 under its line, yet
        // both are expected to show their lines.
        const bool renamed = i % 3 != 0;
        written.append(oldName + (renamed ? u" => "_s : u" -> "_s) + line);
        // Prepending reverses the order of the pairs and leaves zz.mp3, which has no pair, at the
        // end.
        listing.prepend(renamed ? line : oldName);
        expected.prepend(line);
    }
    QCOMPARE(pairedLinesAfterRename(pairsOf(written), listingOf(listing)), expected);
}

// A file renamed to the name another folder's file kept: each keeps its own line, also where
// the new listing is not in the order of the pairs.
void TestPairsAfterRename::filesOfTheSameNameInTwoFoldersKeepTheirOwnLines()
{
    Folders folders;
    const PairsAfterRename pairs =
        pairsOf({u"1988/x.mp3 => y.mp3"_s, u"1989/y.mp3 -> q.mp3"_s}, folders);
    // Both files are now called y.mp3, so the name alone fits two pairs: row 1 leads to the line
    // y.mp3, row 2 to q.mp3. Both folders already have their rows, so listingOf adds none to the
    // table passed beside it.
    QCOMPARE(pairedLinesAfterRename(pairs, listingOf({u"1988/y.mp3"_s, u"1989/y.mp3"_s}, &folders),
                                    folders.table),
             (QStringList{u"y.mp3"_s, u"q.mp3"_s}));
    // new.mp3 has no pair and moves the others down by one, so matching by position no longer
    // works.
    QCOMPARE(pairedLinesAfterRename(
                 pairs, listingOf({u"1988/new.mp3"_s, u"1988/y.mp3"_s, u"1989/y.mp3"_s}, &folders),
                 folders.table),
             (QStringList{u"new.mp3"_s, u"y.mp3"_s, u"q.mp3"_s}));
}

// No application object is created, so the tests cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestPairsAfterRename)
#include "tst_pairsafterrename.moc"
