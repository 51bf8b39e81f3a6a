#include "core/tags/tagnames.h"

#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/listing/namelines.h"
#include "core/listing/worklists.h"
#include "core/tags/parallelreader.h"
#include "core/tags/tagreader.h"

namespace {

// The characters the editor takes as the end of a line, and those it draws as nothing.
// QTextDocument keeps its blocks apart with U+2029 and its frames with U+FDD0 and U+FDD1
// (the other noncharacters up to U+FDEF it keeps and draws as any unknown letter); it lays
// out U+FFFC, the stand-in for an embedded object, with no width at all.
bool breaksOrVanishes(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator || c == 0xfdd0 || c == 0xfdd1 ||
           c == QChar::ObjectReplacementCharacter;
}

QString fieldName(const TagText &field, CodePage page)
{
    QString text = decodeTagText(field, page);
    // A line break inside a field would split the name over two lines and shift every
    // later name onto the wrong file, and a letter the editor does not show would end up in
    // the file name unseen; each becomes a blank instead.
    for (QChar &c : text) {
        if (breaksOrVanishes(c.unicode()))
            c = QLatin1Char(' ');
    }
    return text;
}

// One file's ID3v1 artist and title, and whether a file without the record carries ID3v2
// or APE tags instead. Only the two fields are kept until every file is read: all seven
// would hold some 240 bytes per file, 240 MB for a folder of a million files.
struct TagRead {
    TagText artist;
    TagText title;
    TagFields::Status status = TagFields::Status::Untagged;
    bool otherTags = false;

    static TagRead of(const RawTagFields &fields)
    {
        return {fields[TagField::Artist], fields[TagField::Title], fields.status};
    }
    // The fields again, as the decoding takes them; the bytes are shared, not copied.
    RawTagFields fields() const
    {
        RawTagFields fields;
        fields[TagField::Artist] = artist;
        fields[TagField::Title] = title;
        fields.status = status;
        return fields;
    }
};

} // namespace

QString tagNameLine(const RawTagFields &fields, CodePage page)
{
    static const QString separator = QStringLiteral(" - ");
    switch (fields.status) {
    case TagFields::Status::CannotOpen:
        return QString();
    case TagFields::Status::Untagged:
        return QStringLiteral("Artist") + separator + QStringLiteral("Title");
    case TagFields::Status::Tagged:
        break;
    }
    return fieldName(fields[TagField::Artist], page) + separator +
           fieldName(fields[TagField::Title], page);
}

void readMp3TagNames(WorkLists &lists, UserDialogs &dialogs, CodePage page,
                     const platform::FileSystem &fileSystem)
{
    const QList<ListedFile> files = lists.listedFiles();
    const TagFileReader reader(lists.currentDirectoryPath(), fileSystem);
    const qsizetype total = files.size();
    // Many reads in flight: on a cold cache the disk answers them together far sooner
    // than one after the other.
    const QList<TagRead> reads = readInParallel<TagRead>(
        total,
        [&](qsizetype i) {
            TagRead read = TagRead::of(reader.readId3v1ArtistAndTitle(files.at(i).name));
            // Only a file without the record is looked at again, for the hint below.
            if (read.status == TagFields::Status::Untagged)
                read.otherTags = reader.read(files.at(i).name).status == TagFields::Status::Tagged;
            return read;
        },
        progressTo(dialogs));
    if (page == CodePage::Auto) {
        CodePageDetector detector;
        for (const TagRead &read : reads)
            addEightBitText(detector, read.fields());
        page = detector.result();
    }
    QStringList lines;
    lines.reserve(total);
    qsizetype withOtherTagsOnly = 0;
    for (const TagRead &read : reads) {
        lines.append(tagNameLine(read.fields(), page));
        withOtherTagsOnly += read.otherTags ? 1 : 0;
    }
    // One change for the whole list, as the editor's per-line append would leave it.
    lists.setNameLines(NameLines::appended(std::move(lines)));
    // Their lines say "Artist - Title" as this command always did; the hint tells where
    // their names are to be had.
    if (withOtherTagsOnly > 0)
        dialogs.hint(Messages::otherTagsOnly(withOtherTagsOnly));
}
