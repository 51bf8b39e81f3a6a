#include "core/tags/tagnames.h"

#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/listing/folderhandles.h"
#include "core/listing/namelines.h"
#include "core/listing/worklists.h"
#include "core/tags/id3v1tag.h"
#include "core/tags/parallelreader.h"
#include "core/tags/tagreader.h"

#include <algorithm>
#include <array>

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

// An ID3v1 field's bytes, held in the read itself: a record's field has at most 30 bytes.
// As a QByteArray each field would be a small block made by one of the reading threads,
// and what a thread's heap gets back at its end stays with the process (malloc_trim gives
// back the main heap's end and the pages inside free blocks, not a thread heap's end): at
// a million files the threads' heaps kept some 150 MB so, under every later command.
struct Id3v1Field {
    std::array<char, Id3v1Tag::fieldSize> bytes{};
    quint8 size = 0;
    TagText::Kind kind = TagText::Kind::EightBit;

    static Id3v1Field of(const TagText &text)
    {
        Q_ASSERT(text.bytes.size() <= Id3v1Tag::fieldSize);
        Id3v1Field field;
        field.size = quint8(std::min(text.bytes.size(), Id3v1Tag::fieldSize));
        std::copy_n(text.bytes.constData(), field.size, field.bytes.begin());
        field.kind = text.kind;
        return field;
    }
    TagText text() const { return {QByteArray(bytes.data(), size), kind}; }
};

// One file's ID3v1 artist and title, and whether a file without the record carries ID3v2
// or APE tags instead. Only the two fields are kept until every file is read: all seven
// would hold some 240 bytes per file, 240 MB for a folder of a million files.
struct TagRead {
    Id3v1Field artist;
    Id3v1Field title;
    TagFields::Status status = TagFields::Status::Untagged;
    bool otherTags = false;

    static TagRead of(const RawTagFields &fields)
    {
        return {Id3v1Field::of(fields[TagField::Artist]), Id3v1Field::of(fields[TagField::Title]),
                fields.status};
    }
    // The fields again, as the decoding takes them, for one file at a time.
    RawTagFields fields() const
    {
        RawTagFields fields;
        fields[TagField::Artist] = artist.text();
        fields[TagField::Title] = title.text();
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
    const ListedFolders folders = lists.listedFolders();
    // Each file relative to its own folder's descriptor.
    const FolderHandles handles(fileSystem, folders, files);
    const TagFileReader reader(fileSystem);
    const qsizetype total = files.size();
    // Many reads in flight: on a cold cache the disk answers them together far sooner
    // than one after the other.
    const QList<TagRead> reads = readInParallel<TagRead>(
        total,
        [&](qsizetype i) {
            const FolderHandles::Use file = handles.use(i);
            TagRead read =
                TagRead::of(reader.readId3v1ArtistAndTitleIn(file.folder(), file.entry()));
            // Only a file without the record is looked at again, for the hint below.
            if (read.status == TagFields::Status::Untagged)
                read.otherTags =
                    reader.readIn(file.folder(), file.entry()).status == TagFields::Status::Tagged;
            return read;
        },
        progressTo(dialogs), threadsFor(handles));
    if (page == CodePage::Auto) {
        CodePageDetector detector;
        for (const TagRead &read : reads)
            addEightBitText(detector, read.fields());
        page = detector.result();
    }
    QStringList lines;
    lines.reserve(total);
    qsizetype placeholders = 0;
    qsizetype withOtherTagsOnly = 0;
    for (const TagRead &read : reads) {
        lines.append(tagNameLine(read.fields(), page));
        placeholders += read.status == TagFields::Status::Untagged ? 1 : 0;
        withOtherTagsOnly += read.otherTags ? 1 : 0;
    }
    // One change for the whole list, as the editor's per-line append would leave it.
    lists.setNameLines(NameLines::appended(std::move(lines)));
    // Their lines say "Artist - Title" as this command always did, and once numbered would
    // be names like any other; the hint says how many there are and where the names of
    // those with other tags are to be had.
    if (placeholders > 0)
        dialogs.hint(Messages::placeholderLines(placeholders, withOtherTagsOnly));
}
