#include "core/onebyonetagreader.h"
#include "core/patternnames.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"

#include <QDir>
#include <QStringEncoder>
#include <QTest>

#include <id3v2tag.h>
#include <mpegfile.h>
#include <textidentificationframe.h>

using namespace Qt::StringLiterals;

namespace {

TagFields tagged(const QString &artist, const QString &title, const QString &track = {})
{
    TagFields f;
    f.status = TagFields::Status::Tagged;
    f.artist = artist;
    f.title = title;
    f.track = track;
    return f;
}

TagFields withStatus(TagFields::Status status)
{
    TagFields f;
    f.status = status;
    return f;
}

// A reader that answers from a table by file name and reports its progress as the real
// readers do.
struct TableReader {
    QMap<QString, TagFields> table;
    QStringList askedFor;

    TagFieldsReader reader()
    {
        return [this](const QString &, const QStringList &files, UserDialogs &dialogs) {
            askedFor = files;
            QList<TagFields> fields;
            dialogs.progress(0, files.size());
            for (const QString &file : files) {
                fields.append(table.value(file, withStatus(TagFields::Status::CannotOpen)));
                dialogs.progress(fields.size(), files.size());
            }
            return fields;
        };
    }
};

// A file of silence-like bytes carrying an ID3v2 tag that TagLib itself writes.
void writeId3v2(const QString &path, const QMap<QByteArray, QString> &frames)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\0'));
    file.close();
    TagLib::MPEG::File mpeg(QFile::encodeName(path).constData(), false);
    TagLib::ID3v2::Tag *tag = mpeg.ID3v2Tag(true);
    for (auto it = frames.begin(); it != frames.end(); ++it) {
        auto *frame = new TagLib::ID3v2::TextIdentificationFrame(
            TagLib::ByteVector(it.key().constData(), 4), TagLib::String::UTF8);
        frame->setText(TagLib::String(it.value().toStdString(), TagLib::String::UTF8));
        tag->addFrame(frame);
    }
    QVERIFY(mpeg.save(TagLib::MPEG::File::ID3v2));
}

} // namespace

class TestPatternNames : public QObject {
    Q_OBJECT

private slots:
    void commandFillsOneLinePerFileInOneChange();
    void namesAreMadeFitForFileNames();
    void aShortAnswerStillGivesEveryFileALine();
    void oneByOneReaderReadsTagsAndStates();
};

void TestPatternNames::commandFillsOneLinePerFileInOneChange()
{
    TempDirectory dir;
    StubWorkLists lists(dir.path());
    lists.setFiles({u"b.mp3"_s, u"a.mp3"_s, u"gone.mp3"_s, u"plain.MP3"_s, u"c.mp3"_s});
    lists.setNamesText(u"old\nnames\n"_s);
    lists.namesChangedCount = 0;
    TableReader table;
    table.table = {{u"a.mp3"_s, tagged(u"A"_s, u"One"_s, u"1/12"_s)},
                   {u"b.mp3"_s, tagged(u"B"_s, u"Two"_s)},
                   {u"plain.MP3"_s, withStatus(TagFields::Status::Untagged)},
                   {u"c.mp3"_s, tagged({}, u"Three"_s, u"3"_s)}};
    ScriptedDialogs dialogs;

    readPatternNames(lists, dialogs, u"{track} - {artist} - {title} ({filename})"_s,
                     table.reader());

    QCOMPARE(table.askedFor, lists.files());
    QCOMPARE(lists.namesText(), u"B - Two (b)\n"
                                "01 - A - One (a)\n"
                                "\n"
                                "Artist - Title (plain)\n"
                                "03 - Three (c)\n"_s);
    QCOMPARE(lists.nameCount(), lists.fileCount());
    QCOMPARE(lists.namesChangedCount, 1);
    QCOMPARE(dialogs.lastProgress, 5);
    QCOMPARE(dialogs.shown, {});
}

void TestPatternNames::namesAreMadeFitForFileNames()
{
    const QStringList lines = patternNameLines(
        u"{artist}: {title}?"_s, {u"a.mp3"_s, u"b.mp3"_s},
        {tagged(u"AC/DC"_s, u"Line\nbreak"_s), tagged(QString(200, u'я'), u"Title"_s)},
        FileNameRules(FileNameRules::System::Windows));
    QCOMPARE(lines.at(0), u"AC-DC- Line break-"_s);
    QCOMPARE(lines.at(1), QString(125, u'я'));
}

void TestPatternNames::aShortAnswerStillGivesEveryFileALine()
{
    const QStringList lines = patternNameLines(u"{title}"_s, {u"a.mp3"_s, u"b.mp3"_s},
                                               {tagged({}, u"One"_s)}, FileNameRules());
    QCOMPARE(lines, (QStringList{u"One"_s, QString()}));
}

void TestPatternNames::oneByOneReaderReadsTagsAndStates()
{
    TempDirectory dir;
    writeId3v2(dir.filePath(u"v2.mp3"_s), {{"TPE1", u"Кино"_s},
                                           {"TIT2", u"Звезда по имени Солнце"_s},
                                           {"TRCK", u"3/12"_s},
                                           {"TPOS", u"1/2"_s},
                                           {"TDRC", u"1989-05-01"_s},
                                           {"TCON", u"(17)"_s}});
    // An ID3v1 record with Windows-1251 text, after some audio bytes.
    QStringEncoder encoder("windows-1251");
    const QByteArray artist = encoder.encode(u"Ария"_s);
    dir.write(u"v1.mp3"_s, QByteArray(1000, '\0') + "TAG" +
                               QByteArray("Title").leftJustified(30, '\0') +
                               artist.leftJustified(30, '\0') + QByteArray(65, '\0'));
    dir.write(u"empty.mp3"_s, QByteArray());
    dir.write(u"untagged.mp3"_s, QByteArray(2000, '\0'));
    QVERIFY(QDir(dir.path()).mkdir(u"folder.mp3"_s));

    ScriptedDialogs dialogs;
    const QList<TagFields> fields =
        readTagFieldsOneByOne(dir.path(),
                              {u"v2.mp3"_s, u"v1.mp3"_s, u"empty.mp3"_s, u"untagged.mp3"_s,
                               u"folder.mp3"_s, u"gone.mp3"_s},
                              dialogs);
    QCOMPARE(fields.size(), 6);
    QCOMPARE(fields.at(0).status, TagFields::Status::Tagged);
    QCOMPARE(fields.at(0).artist, u"Кино"_s);
    QCOMPARE(fields.at(0).title, u"Звезда по имени Солнце"_s);
    QCOMPARE(fields.at(0).track, u"3/12"_s);
    QCOMPARE(fields.at(0).disc, u"1/2"_s);
    QCOMPARE(fields.at(0).year, u"1989-05-01"_s);
    QCOMPARE(fields.at(0).genre, u"Rock"_s);
    QCOMPARE(fields.at(1).status, TagFields::Status::Tagged);
    QCOMPARE(fields.at(1).artist, u"Ария"_s);
    QCOMPARE(fields.at(1).title, u"Title"_s);
    QCOMPARE(fields.at(2).status, TagFields::Status::Untagged);
    QCOMPARE(fields.at(3).status, TagFields::Status::Untagged);
    QCOMPARE(fields.at(4).status, TagFields::Status::CannotOpen);
    QCOMPARE(fields.at(5).status, TagFields::Status::CannotOpen);
    QCOMPARE(dialogs.lastProgress, 6);
}

QTEST_APPLESS_MAIN(TestPatternNames)
#include "tst_patternnames.moc"
