#include "core/tags/tagnames.h"

#include "core/base/messages.h"
#include "core/base/trim.h"
#include "core/base/userdialogs.h"
#include "core/listing/worklists.h"
#include "core/names/namelines.h"
#include "core/tags/id3v1tag.h"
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

// Trimming acts on the bytes, before decoding: the bytes 32 and below are the same
// characters in UTF-8 and in every code page the fields may be read in.
QString fieldName(const QByteArray &field, CodePage page)
{
    QString text = field.size() == Id3v1Tag::fieldSize
                       ? decodeCutWithCodePage(trimControl(field), page)
                       : decodeWithCodePage(trimControl(field), page);
    // A line break inside a field would split the name over two lines and shift every
    // later name onto the wrong file, and a letter the editor does not show would end up in
    // the file name unseen; each becomes a blank instead.
    for (QChar &c : text) {
        if (breaksOrVanishes(c.unicode()))
            c = QLatin1Char(' ');
    }
    return text;
}

// One file's record, and whether a file without one carries ID3v2 or APE tags instead.
struct TagRead {
    Id3v1Tag tag;
    bool otherTags = false;
};

} // namespace

QString tagNameLine(const Id3v1Tag &tag, CodePage page)
{
    static const QString separator = QStringLiteral(" - ");
    switch (tag.status) {
    case Id3v1Tag::Status::CannotOpen:
        return QString();
    case Id3v1Tag::Status::Untagged:
        return QStringLiteral("Artist") + separator + QStringLiteral("Title");
    case Id3v1Tag::Status::Tagged:
        break;
    }
    return fieldName(tag.artist, page) + separator + fieldName(tag.title, page);
}

void readMp3TagNames(WorkLists &lists, UserDialogs &dialogs, CodePage page)
{
    const QList<ListedFile> files = lists.listedFiles();
    const Id3v1DirectoryReader reader(lists.currentDirectory());
    const TagFileReader otherTags(lists.currentDirectory());
    const qsizetype total = files.size();
    // Many reads in flight: on a cold cache the disk answers them together far sooner
    // than one after the other.
    const QList<TagRead> reads = readInParallel<TagRead>(
        total,
        [&](qsizetype i) {
            TagRead read{reader.read(files.at(i).name), false};
            // Only a file without the record is looked at again, for the hint below.
            if (read.tag.status == Id3v1Tag::Status::Untagged)
                read.otherTags =
                    otherTags.read(files.at(i).name).status == TagFields::Status::Tagged;
            return read;
        },
        dialogs);
    QList<Id3v1Tag> tags;
    tags.reserve(total);
    qsizetype withOtherTagsOnly = 0;
    for (const TagRead &read : reads) {
        tags.append(read.tag);
        withOtherTagsOnly += read.otherTags ? 1 : 0;
    }
    if (page == CodePage::Auto) {
        // The fields as the lines show them: trimmed, then cut UTF-8 taken as UTF-8.
        CodePageDetector detector;
        for (const Id3v1Tag &tag : tags) {
            for (const QByteArray &field : {tag.artist, tag.title}) {
                if (field.size() == Id3v1Tag::fieldSize)
                    detector.addCut(trimControl(field));
                else
                    detector.add(trimControl(field));
            }
        }
        page = detector.result();
    }
    QStringList lines;
    lines.reserve(total);
    for (const Id3v1Tag &tag : std::as_const(tags))
        lines.append(tagNameLine(tag, page));
    // One change for the whole list, as the editor's per-line append would leave it.
    lists.setNamesText(NameLines::appended(std::move(lines)).toText());
    // Their lines say "Artist - Title" as this command always did; the hint tells where
    // their names are to be had.
    if (withOtherTagsOnly > 0)
        dialogs.hint(Messages::otherTagsOnly(withOtherTagsOnly));
}
