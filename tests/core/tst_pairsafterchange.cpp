/*
 * Checks that the names typed one per line stay beside their files when another program changes
 * the folder. Shorthand strings become a listing and a set of folder changes.
 * FilesBeforeChange::of takes the old listing with its lines first, then pairedLinesAfterChange
 * works out the lines for the new listing and counts what appeared, left or was renamed. Two
 * table-driven tests take that route, one for a flat folder and one for a tree, and a third does
 * so with raw eight-bit names. The last three run refreshListing over a real temporary directory
 * and look at the names text, the edits counted and the hints given.
 */
#include "core/rename/listingrefresh.h"
#include "core/rename/pairsafterchange.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::FolderChange;

namespace {

// The order given is kept, as nothing is sorted here. A row must therefore write its listing in
// the order in which it expects the lines: "b.mp3", "z.mp3" puts the line of b.mp3 first.
QList<ListedFile> listingOf(const QStringList &names)
{
    QList<ListedFile> files;
    for (const QString &name : names)
        files.append(listedFileNamed(name));
    return files;
}

// A listing with its folders: "Кино/a.mp3" is a.mp3 in the folder Кино below the chosen one.
struct Tree {
    QList<ListedFile> files;
    ListedFolders folders{"/music"};
};
Tree treeOf(const QStringList &paths)
{
    Tree tree;
    // Mirrors the rows of tree.folders, so that a position here can serve as a file's folder
    // number. The empty string holds row 0 for the chosen folder itself, which is why that one is
    // never passed to add().
    QStringList rows{QString()};
    for (const QString &path : paths) {
        // A path without a slash gives -1: its folder is then the empty string, and mid(0) below
        // takes the whole path as the name.
        const qsizetype slash = path.lastIndexOf(u'/');
        const QString folder = slash < 0 ? QString() : path.left(slash);
        if (!rows.contains(folder)) {
            rows.append(folder);
            // Both lists grow together; adding to one alone would shift the number of every later
            // folder. The last value is the depth: "1988" has no slash and gets 1, "a/b" would get
            // 2. Only the folder a file lies in is added, not the parents above it.
            tree.folders.add({folder.toUtf8(), folder, int(folder.count(u'/') + 1)});
        }
        ListedFile file = listedFileNamed(path.mid(slash + 1));
        file.folder = quint32(rows.indexOf(folder));
        tree.files.append(file);
    }
    return tree;
}

// "a => b": renamed; "+a": appeared; "-a": left; "overflow": the queue ran over. A path's
// folder goes apart from its name ("Кино/a.mp3" is a.mp3 in Кино); a rename of paths that
// end in "/" is one of a folder.
platform::FolderChanges changesOf(const QStringList &written)
{
    const auto folderOf = [](const QString &path) {
        const qsizetype slash = path.lastIndexOf(u'/');
        return slash < 0 ? QByteArray() : path.left(slash).toUtf8();
    };
    const auto nameOf = [](const QString &path) {
        return path.mid(path.lastIndexOf(u'/') + 1).toUtf8();
    };
    platform::FolderChanges changes;
    for (const QString &change : written) {
        // Sets a flag on the whole set and adds no change of its own; changes written before or
        // after it stay in the list.
        if (change == u"overflow"_s) {
            changes.overflowed = true;
        } else if (change.contains(u" => "_s)) {
            QStringList sides = change.split(u" => "_s);
            // The right side alone decides, and then both sides lose their last character, so the
            // left one has to end in "/" too. With the slash left on, nameOf("1988/") would be
            // empty and folderOf would return "1988".
            const bool folder = sides.at(1).endsWith(u'/');
            if (folder) {
                sides[0].chop(1);
                sides[1].chop(1);
            }
            // The new name and folder come before the old ones, the reverse of the written order.
            // "1988/01.mp3 => 1989/01.mp3" gives the names 01.mp3 and 01.mp3, then the folders
            // 1989 and 1988.
            changes.changes.append({FolderChange::Kind::Renamed, nameOf(sides.at(1)),
                                    nameOf(sides.at(0)), folder, false, folderOf(sides.at(1)),
                                    folderOf(sides.at(0))});
        } else {
            // Whatever does not begin with "+" is taken as Left, and the first character is
            // dropped in both cases, so an entry of this kind needs its sign.
            changes.changes.append(
                {change.startsWith(u'+') ? FolderChange::Kind::Appeared : FolderChange::Kind::Left,
                 change.mid(1).toUtf8(),
                 {},
                 false,
                 false});
        }
    }
    return changes;
}

} // namespace

class TestPairsAfterChange : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the table of a test by its name plus "_data" and runs the test once for each
    // row; renaming one of the two without the other parts them.
    void linesStayBesideTheirFiles_data();
    void linesStayBesideTheirFiles();
    void linesOfATreeStayBesideTheirFilesInTheirFolders_data();
    void linesOfATreeStayBesideTheirFilesInTheirFolders();
    void lineOfAnEightBitNameFollowsItsRenamedFile();
    void refreshKeepsThePairsAndSaysWhatChanged();
    void refreshOfNamesNotPairedLeavesThemAlone();
    void refreshWithoutAChangeIsSaidOnlyWhenAskedFor();
};

void TestPairsAfterChange::linesStayBesideTheirFiles_data()
{
    // Each row below streams its values in the order of these columns, with exactly these types,
    // and QFETCH later finds them by the column names.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("listing");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QList<qsizetype>>("counts"); // appeared, left, renamed

    const QStringList ab{u"a.mp3"_s, u"b.mp3"_s};
    const QStringList typed{u"Один.mp3"_s, u"Два.mp3"_s};
    QTest::newRow("a file that left takes its line along")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}
        << QStringList{u"Один.mp3"_s, u"Два.mp3"_s, u"Три.mp3"_s} << QStringList{u"-b.mp3"_s}
        << QStringList{u"a.mp3"_s, u"c.mp3"_s} << QStringList{u"Один.mp3"_s, u"Три.mp3"_s}
        << QList<qsizetype>{0, 1, 0};
    QTest::newRow("a new file gets a line of its own name")
        << ab << typed << QStringList{u"+0.mp3"_s}
        << QStringList{u"0.mp3"_s, u"a.mp3"_s, u"b.mp3"_s}
        << QStringList{u"0.mp3"_s, u"Один.mp3"_s, u"Два.mp3"_s} << QList<qsizetype>{1, 0, 0};
    // The lines come out in the order of the new listing: a.mp3 was first, but as z.mp3 it sorts
    // after b.mp3, so its typed line moves down with it.
    QTest::newRow("a renamed file keeps the line typed for it")
        << ab << typed << QStringList{u"a.mp3 => z.mp3"_s} << QStringList{u"b.mp3"_s, u"z.mp3"_s}
        << QStringList{u"Два.mp3"_s, u"Один.mp3"_s} << QList<qsizetype>{0, 0, 1};
    QTest::newRow("a line of the file's own name follows the new name")
        << ab << QStringList{u"a.mp3"_s, u"Два.mp3"_s} << QStringList{u"a.mp3 => z.mp3"_s}
        << QStringList{u"b.mp3"_s, u"z.mp3"_s} << QStringList{u"Два.mp3"_s, u"z.mp3"_s}
        << QList<qsizetype>{0, 0, 1};
    QTest::newRow("renamed twice")
        << ab << typed << QStringList{u"a.mp3 => x.mp3"_s, u"x.mp3 => y.mp3"_s}
        << QStringList{u"b.mp3"_s, u"y.mp3"_s} << QStringList{u"Два.mp3"_s, u"Один.mp3"_s}
        << QList<qsizetype>{0, 0, 1};
    // Followed step by step, the old a.mp3 ends as b.mp3 and the old b.mp3 as a.mp3. The listing
    // looks the same as before, yet the two lines change places and two renames are counted, not
    // three.
    QTest::newRow("a swap through a temporary name")
        << ab << typed << QStringList{u"a.mp3 => t.tmp"_s, u"b.mp3 => a.mp3"_s, u"t.tmp => b.mp3"_s}
        << ab << QStringList{u"Два.mp3"_s, u"Один.mp3"_s} << QList<qsizetype>{0, 0, 2};
    // The temporary file was in neither listing, so it counts neither as appeared nor as a rename.
    QTest::newRow("saved under a temporary name and moved over itself, it keeps its line")
        << ab << typed << QStringList{u"+a.mp3.tmp"_s, u"a.mp3.tmp => a.mp3"_s} << ab << typed
        << QList<qsizetype>{0, 0, 0};
    QTest::newRow("removed and made again under its name, it keeps its line")
        << ab << typed << QStringList{u"-a.mp3"_s, u"+a.mp3"_s} << ab << typed
        << QList<qsizetype>{0, 0, 0};
    // Two files become one: the old b.mp3 counts as left and its line goes, while a.mp3 counts as
    // renamed and brings its own line.
    QTest::newRow("renamed over another file, it takes that one's place")
        << ab << typed << QStringList{u"a.mp3 => b.mp3"_s} << QStringList{u"b.mp3"_s}
        << QStringList{u"Один.mp3"_s} << QList<qsizetype>{0, 1, 1};
    // The rename is in the list but must not be relied on once the overflow flag is set. So a.mp3
    // counts as left, z.mp3 as appeared, and z.mp3 gets its own name for a line instead of the
    // typed one.
    QTest::newRow("the queue ran over: files are known by their names alone")
        << ab << typed << QStringList{u"a.mp3 => z.mp3"_s, u"overflow"_s}
        << QStringList{u"b.mp3"_s, u"z.mp3"_s} << QStringList{u"Два.mp3"_s, u"z.mp3"_s}
        << QList<qsizetype>{1, 1, 0};
    QTest::newRow("nothing the watch saw: by names alone")
        << ab << typed << QStringList{} << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}
        << QStringList{u"Один.mp3"_s, u"Два.mp3"_s, u"c.mp3"_s} << QList<qsizetype>{1, 0, 0};
    QTest::newRow("another kind of file came: nothing listed changed")
        << ab << typed << QStringList{u"+notes.txt"_s} << ab << typed << QList<qsizetype>{0, 0, 0};
    QTest::newRow("every file gone") << ab << typed << QStringList{u"-a.mp3"_s, u"-b.mp3"_s}
                                     << QStringList{} << QStringList{} << QList<qsizetype>{0, 2, 0};
    // No lines against two files means there is no pairing to keep, so the lines stay empty. The
    // counts are still worked out: c.mp3 appeared and a.mp3 was renamed.
    QTest::newRow("names not paired with the files are not touched")
        << ab << QStringList{} << QStringList{u"a.mp3 => z.mp3"_s}
        << QStringList{u"b.mp3"_s, u"c.mp3"_s, u"z.mp3"_s} << QStringList{}
        << QList<qsizetype>{1, 0, 1};
}

void TestPairsAfterChange::linesStayBesideTheirFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, listing);
    QFETCH(QStringList, after);
    QFETCH(QList<qsizetype>, counts);

    const FilesBeforeChange before = FilesBeforeChange::of(listingOf(files), lines);
    const LinesAfterChange paired =
        pairedLinesAfterChange(before, changesOf(changes), listingOf(listing));
    QCOMPARE(paired.lines, after);
    // The extra parentheses are needed because the preprocessor does not see braces as grouping:
    // the commas in the list would otherwise split it into several macro arguments.
    QCOMPARE((QList<qsizetype>{paired.appeared, paired.left, paired.renamed}), counts);
}

void TestPairsAfterChange::linesOfATreeStayBesideTheirFilesInTheirFolders_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("listing");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QList<qsizetype>>("counts"); // appeared, left, renamed

    // Both files are called 01.mp3 on purpose: matching by name without the folder would mix up
    // their lines.
    const QStringList albums{u"1988/01.mp3"_s, u"1989/01.mp3"_s};
    const QStringList typed{u"Группа крови.mp3"_s, u"Звезда.mp3"_s};
    QTest::newRow("files of the same name in two folders are two files")
        << albums << typed << QStringList{u"1988/01.mp3 => 1988/02.mp3"_s}
        << QStringList{u"1988/02.mp3"_s, u"1989/01.mp3"_s} << typed << QList<qsizetype>{0, 0, 1};
    QTest::newRow("one of them gone takes its own line along")
        << albums << typed << QStringList{u"-1989/01.mp3"_s} << QStringList{u"1988/01.mp3"_s}
        << QStringList{u"Группа крови.mp3"_s} << QList<qsizetype>{0, 1, 0};
    QTest::newRow("a file moved to another folder keeps its line")
        << QStringList{u"1988/01.mp3"_s, u"1989/02.mp3"_s} << typed
        << QStringList{u"1988/01.mp3 => 1989/01.mp3"_s}
        << QStringList{u"1989/01.mp3"_s, u"1989/02.mp3"_s} << typed << QList<qsizetype>{0, 0, 1};
    QTest::newRow("a folder renamed keeps its files' lines")
        << albums << typed << QStringList{u"1988/ => 1988 - Группа крови/"_s}
        << QStringList{u"1988 - Группа крови/01.mp3"_s, u"1989/01.mp3"_s} << typed
        << QList<qsizetype>{0, 0, 1};
    // The second change still gives the folder its old name, so the file has to be followed
    // through both to reach Кино/09.mp3, and it counts as one rename. Its line was its own name,
    // so it becomes "09.mp3", without the folder.
    QTest::newRow("a file renamed in a folder renamed before, as the watch tells it")
        << albums << QStringList{u"01.mp3"_s, u"Звезда.mp3"_s}
        << QStringList{u"1988/ => Кино/"_s, u"1988/01.mp3 => 1988/09.mp3"_s}
        << QStringList{u"1989/01.mp3"_s, u"Кино/09.mp3"_s}
        << QStringList{u"Звезда.mp3"_s, u"09.mp3"_s} << QList<qsizetype>{0, 0, 1};
}

void TestPairsAfterChange::linesOfATreeStayBesideTheirFilesInTheirFolders()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, listing);
    QFETCH(QStringList, after);
    QFETCH(QList<qsizetype>, counts);

    const Tree tree = treeOf(files);
    // The folders go in along with the files, because a file's folder number means nothing without
    // the table it points into; the new listing below brings its own table.
    const FilesBeforeChange before = FilesBeforeChange::of(tree.files, lines, tree.folders);
    const Tree now = treeOf(listing);
    const LinesAfterChange paired =
        pairedLinesAfterChange(before, changesOf(changes), now.files, now.folders);
    QCOMPARE(paired.lines, after);
    QCOMPARE((QList<qsizetype>{paired.appeared, paired.left, paired.renamed}), counts);
}

// A name in Windows-1251 shows through the code page: a line that shows it means the file's
// own name as well.
void TestPairsAfterChange::lineOfAnEightBitNameFollowsItsRenamedFile()
{
    // The raw name and the shown one are given apart because they differ: the byte E0 is shown as
    // the Cyrillic "а", which in UTF-8 would be the two bytes D0 B0. The changes below carry the
    // raw bytes, so files have to be matched by those.
    const QList<ListedFile> files{{"\xe0.mp3", u"а.mp3"_s}, {"\xe1.mp3", u"б.mp3"_s}};
    const FilesBeforeChange before = FilesBeforeChange::of(files, {u"а.mp3"_s, u"Песня.mp3"_s});
    platform::FolderChanges changes;
    changes.changes = {{FolderChange::Kind::Renamed, "x.mp3", "\xe0.mp3", false, false},
                       {FolderChange::Kind::Renamed, "y.mp3", "\xe1.mp3", false, false}};
    const LinesAfterChange renamed =
        pairedLinesAfterChange(before, changes, listingOf({u"x.mp3"_s, u"y.mp3"_s}));
    QCOMPARE(renamed.lines, (QStringList{u"x.mp3"_s, u"Песня.mp3"_s}));
    QCOMPARE(renamed.renamed, 2);
}

// The whole refresh over a real folder that another program changed: the listing follows,
// the names stay beside their files in one edit, and the hint says what changed.
void TestPairsAfterChange::refreshKeepsThePairsAndSaysWhatChanged()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
    // Made before the folder is touched, so that the lists hold the old listing for the refresh to
    // compare with the new one.
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"Один.mp3\nb.mp3\nТри.mp3\n"_s);
    QVERIFY(QFile::rename(dir.filePath(u"b.mp3"_s), dir.filePath(u"z.mp3"_s)));
    QVERIFY(QFile::remove(dir.filePath(u"c.mp3"_s)));
    dir.write(u"d.mp3"_s);
    ScriptedDialogs dialogs;
    // Taken after setNamesText, so that only edits made by the refresh itself are measured.
    const int edits = lists.namesChangedCount;

    refreshListing(lists, dialogs, changesOf({u"b.mp3 => z.mp3"_s, u"-c.mp3"_s, u"+d.mp3"_s}),
                   RefreshHint::WhatChanged);

    QCOMPARE(lists.files(), (QStringList{u"a.mp3"_s, u"d.mp3"_s, u"z.mp3"_s}));
    // a.mp3 keeps its typed line, the new d.mp3 gets its own name, and the line "b.mp3" becomes
    // "z.mp3" because it was that file's own name. The line of c.mp3 is gone.
    QCOMPARE(lists.namesText(), u"Один.mp3\nd.mp3\nz.mp3\n"_s);
    QCOMPARE(lists.namesChangedCount, edits + 1);
    QCOMPARE(dialogs.hints, QStringList{u"Папка изменилась, список файлов обновлён: появилось 1, "
                                        "пропало 1, переименовано другой программой 1."_s});
    QVERIFY(dialogs.shown.isEmpty());
}

void TestPairsAfterChange::refreshOfNamesNotPairedLeavesThemAlone()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    StubWorkLists lists(dir.path());
    // One line against two files, so the names count as not paired.
    lists.setNamesText(u"Первая строка"_s);
    dir.write(u"c.mp3"_s);
    ScriptedDialogs dialogs;

    // With no changes handed over, c.mp3 is found by comparing names alone. The hint must report
    // it and also tell why the names were left as they were.
    refreshListing(lists, dialogs, {}, RefreshHint::WhatChanged);

    QCOMPARE(lists.files(), (QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}));
    QCOMPARE(lists.namesText(), u"Первая строка"_s);
    QCOMPARE(dialogs.hints, QStringList{u"Папка изменилась, список файлов обновлён: появилось 1. "
                                        "Имена не тронуты: их было не столько, сколько файлов."_s});
}

void TestPairsAfterChange::refreshWithoutAChangeIsSaidOnlyWhenAskedFor()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"x.mp3\ny.mp3"_s);
    dir.write(u"notes.txt"_s);
    const int edits = lists.namesChangedCount;

    // Each call gets its own dialogs, so that a hint from the first cannot be taken for one from
    // the second.
    ScriptedDialogs watched;
    refreshListing(lists, watched, changesOf({u"+notes.txt"_s}), RefreshHint::WhatChanged);
    QCOMPARE(watched.hints, QStringList());
    ScriptedDialogs asked;
    refreshListing(lists, asked, {}, RefreshHint::AlsoNoChange);
    QCOMPARE(asked.hints, QStringList{u"Список файлов не изменился."_s});

    // The listing is read again both times, even though nothing in it changed; only the edit of
    // the names is left out.
    QCOMPARE(lists.refreshCount, 2);
    QCOMPARE(lists.namesChangedCount, edits);
    QCOMPARE(lists.namesText(), u"x.mp3\ny.mp3"_s);
}

// Runs the tests under QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPairsAfterChange)
#include "tst_pairsafterchange.moc"
