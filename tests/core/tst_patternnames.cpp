/*
 * Checks how file names are built from a pattern and the files' tags, both through the
 * readPatternNames command and through patternNameLines directly. For the command, TableReader
 * stands in for the tag reader and StubWorkLists and ScriptedDialogs record what reached the lists
 * and the user. The direct tests hand over files and tag fields as parallel lists, which leaves
 * only the text rules to check. Throughout, a file must get exactly one line, even an empty one,
 * so that names and files stay side by side.
 */
#include "core/names/patternnames.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tagfieldsamples.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A reader that answers from a table by file name and reports its progress as the real
// readers do.
struct TableReader {
    // A file that is missing here is answered as one that cannot be opened.
    QMap<QString, TagFields> table;
    // Holds the names of the latest call only, since each call overwrites it.
    QStringList askedFor;

    // The function returned captures this object by pointer, so the TableReader must outlive it.
    TagFieldsReader reader()
    {
        return
            [this](const ListedFolders &, const QList<ListedFile> &listed, UserDialogs &dialogs) {
                const QStringList files = shownNames(listed);
                askedFor = files;
                QList<TagFields> fields;
                // Progress starts at 0 and then rises by one per file, so a run over five files
                // ends at 5 of 5.
                dialogs.progress(0, files.size());
                for (const QString &file : files) {
                    fields.append(table.value(file, withStatus(TagFields::Status::CannotOpen)));
                    dialogs.progress(fields.size(), files.size());
                }
                return fields;
            };
    }
};

} // namespace

class TestPatternNames : public QObject {
    Q_OBJECT

private slots:
    void commandFillsOneLinePerFileInOneChange();
    void namesAreMadeFitForFileNames();
    void aShortAnswerStillGivesEveryFileALine();
    void filesWithoutTagTextKeepTheirNames_data();
    void filesWithoutTagTextKeepTheirNames();
};

void TestPatternNames::commandFillsOneLinePerFileInOneChange()
{
    TempDirectory dir;
    StubWorkLists lists(dir.path());
    // The order is deliberately not alphabetical: the table sorts its keys, so lines that followed
    // the table instead of the list would show up. gone.mp3 has no entry there.
    lists.setFiles({u"b.mp3"_s, u"a.mp3"_s, u"gone.mp3"_s, u"plain.MP3"_s, u"c.mp3"_s});
    lists.setNamesText(u"old\nnames\n"_s);
    // Filling the lists above may have counted as changes; from here on only the command's own are
    // counted.
    lists.namesChangedCount = 0;
    TableReader table;
    table.table = {{u"a.mp3"_s, tagged(u"A"_s, u"One"_s, u"1/12"_s)},
                   {u"b.mp3"_s, tagged(u"B"_s, u"Two"_s)},
                   {u"plain.MP3"_s, withStatus(TagFields::Status::Untagged)},
                   {u"c.mp3"_s, tagged({}, u"Three"_s, u"3"_s)}};
    ScriptedDialogs dialogs;

    readPatternNames(
        lists, dialogs, u"{track} - {artist} - {title} ({filename})"_s, table.reader(),
        FileNameRules::forDirectory(TestServices::machine(), lists.currentDirectoryPath()));

    QCOMPARE(table.askedFor, lists.files());
    // b.mp3 has no track, so its separator goes as well. The track "1/12" becomes 01, without the
    // total and padded to two digits. gone.mp3 leaves an empty line, and plain.MP3 gets its bare
    // name, not the pattern's brackets around it.
    QCOMPARE(lists.namesText(), u"B - Two (b)\n"
                                "01 - A - One (a)\n"
                                "\n"
                                "plain\n"
                                "03 - Three (c)\n"_s);
    QCOMPARE(lists.nameCount(), lists.fileCount());
    QCOMPARE(lists.namesChangedCount, 1);
    QCOMPARE(dialogs.lastProgress, 5);
    // The file that could not be opened brings up no box; its empty line is the only sign.
    QCOMPARE(dialogs.shown, {});
}

void TestPatternNames::namesAreMadeFitForFileNames()
{
    const QStringList lines = patternNameLines(
        u"{artist}: {title}?"_s, {u"a.mp3"_s, u"b.mp3"_s},
        {tagged(u"AC/DC"_s, u"Line\nbreak"_s), tagged(QString(200, u'я'), u"Title"_s)},
        FileNameRules(FileNameRules::System::Windows));
    // The slash, the colon and the question mark each become a hyphen, and the line break becomes
    // a blank.
    QCOMPARE(lines.at(0), u"AC-DC- Line break-"_s);
    // The artist alone is longer than the name may be, so nothing of the title is left. The 125
    // letters take 250 bytes in UTF-8, or 254 with .mp3; one more letter would make 256.
    QCOMPARE(lines.at(1), QString(125, u'я'));
    // Blanks at either end of the pattern do not reach the name.
    QCOMPARE(
        patternNameLines(u" [{title}] "_s, {u"a.mp3"_s}, {tagged({}, u"One"_s)}, FileNameRules()),
        QStringList{u"[One]"_s});
}

void TestPatternNames::aShortAnswerStillGivesEveryFileALine()
{
    // Two files but only one set of fields: the second file gets an empty line rather than none.
    const QStringList lines = patternNameLines(u"{title}"_s, {u"a.mp3"_s, u"b.mp3"_s},
                                               {tagged({}, u"One"_s)}, FileNameRules());
    QCOMPARE(lines, (QStringList{u"One"_s, QString()}));
}

void TestPatternNames::filesWithoutTagTextKeepTheirNames_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("file");
    QTest::addColumn<TagFields>("fields");
    QTest::addColumn<QString>("line");
    // True where the line is the file's own name, used because the tags gave the pattern nothing.
    QTest::addColumn<bool>("ownName");

    const QString artistTitle = u"{artist} - {title}"_s;
    const TagFields untagged = withStatus(TagFields::Status::Untagged);
    QTest::newRow("no tag at all")
        << artistTitle << u"Intro.mp3"_s << untagged << u"Intro"_s << true;
    QTest::newRow("no tag, letter case of the extension")
        << artistTitle << u"Intro.MP3"_s << untagged << u"Intro"_s << true;
    // The pattern needs no tag, yet an untagged file still keeps its name; otherwise all such
    // files would get the same one.
    QTest::newRow("no tag, a pattern of plain text")
        << u"Альбом"_s << u"Intro.mp3"_s << untagged << u"Intro"_s << true;
    // This file does have tags, but neither album nor year, and the brackets left over do not
    // count as a name.
    QTest::newRow("tags that give the pattern nothing")
        << u"{album} ({year})"_s << u"02 Outro.mp3"_s << tagged(u"A"_s, u"T"_s) << u"02 Outro"_s
        << true;
    QTest::newRow("one field missing: the rest stands")
        << artistTitle << u"x.mp3"_s << tagged({}, u"Title"_s) << u"Title"_s << false;
    QTest::newRow("tags and text")
        << artistTitle << u"x.mp3"_s << tagged(u"A"_s, u"T"_s) << u"A - T"_s << false;
    // Unlike an untagged file, one that could not be read does not fall back to its own name, and
    // ownName stays false.
    QTest::newRow("cannot open: still empty")
        << artistTitle << u"x.mp3"_s << withStatus(TagFields::Status::CannotOpen) << QString()
        << false;
}

void TestPatternNames::filesWithoutTagTextKeepTheirNames()
{
    QFETCH(QString, pattern);
    QFETCH(QString, file);
    QFETCH(TagFields, fields);
    QFETCH(QString, line);
    QFETCH(bool, ownName);
    QList<bool> ownNames;
    QCOMPARE(patternNameLines(pattern, {file}, {fields}, FileNameRules(), &ownNames),
             QStringList{line});
    // The list passed in is empty and must come back with exactly one entry for the one file.
    QCOMPARE(ownNames, QList<bool>{ownName});
}

QTEST_APPLESS_MAIN(TestPatternNames)
#include "tst_patternnames.moc"
