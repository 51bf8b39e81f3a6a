#include "core/tags/tagreader.h"

#include "core/base/freedmemory.h"
#include "core/base/pathjoin.h"
#include "core/base/trim.h"
#include "core/listing/folderhandles.h"
#include "core/tags/descriptorstream.h"
#include "core/tags/formattags.h"
#include "core/tags/id3v1tag.h"
#include "core/tags/id3v2inflation.h"
#include "core/tags/id3v2textframes.h"
#include "core/tags/packedtagfields.h"
#include "core/tags/parallelreader.h"
#include "core/tags/tagbounds.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <taglib/apefooter.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfile.h>
#include <utility>

namespace {

constexpr long id3v1Size = Id3v1Tag::recordSize;
constexpr long apeFooterSize = TagBounds::apeFooterSize;

// A TagLib file that is nothing but its stream, for TagLib's ID3v2 reader, which takes a
// file.
class StreamFile : public TagLib::File {
public:
    explicit StreamFile(TagLib::IOStream *stream) : TagLib::File(stream) {}
    TagLib::Tag *tag() const override { return nullptr; }
    TagLib::AudioProperties *audioProperties() const override { return nullptr; }
    bool save() override { return false; }
};

// TagLib reads 8-bit text (ID3v1 fields, ID3v2 frames marked Latin-1) as Latin-1, which
// maps every byte to the code point of the same value; encoding it back as Latin-1 gives
// the tag's own bytes. This keeps them for the folder's code page without installing one
// of TagLib's string handlers, which are process-wide and shared by every thread.
QByteArray eightBitBytes(const TagLib::String &text)
{
    const std::string bytes = text.to8Bit(false);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QByteArray utf8Bytes(const TagLib::String &text)
{
    const std::string bytes = text.to8Bit(true);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Several values of one field (ID3v2.4 frames and APE items may hold a list) are joined
// the way a name reads them.
void appendValue(QByteArray &joined, const QByteArray &value)
{
    if (value.isEmpty())
        return;
    if (!joined.isEmpty())
        joined += ", ";
    joined += value;
}

void takeIfEmpty(TagText &field, TagText &&candidate)
{
    if (field.bytes.isEmpty() && !candidate.bytes.isEmpty())
        field = std::move(candidate);
}

// The text of an ID3v2 text frame; the first frame with text wins. The genre takes the
// first value alone, which TagLib gives as a name or an ID3v1 number.
TagText id3v2Text(const TagLib::ID3v2::Tag &tag, const char *frameId, bool firstValueOnly = false)
{
    const TagLib::ID3v2::FrameList &frames = tag.frameListMap()[frameId];
    for (const TagLib::ID3v2::Frame *frame : frames) {
        const auto *text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame *>(frame);
        if (!text)
            continue;
        const bool eightBit = text->textEncoding() == TagLib::String::Latin1;
        TagText result{{}, eightBit ? TagText::Kind::EightBit : TagText::Kind::Unicode};
        for (const TagLib::String &value : text->fieldList()) {
            appendValue(result.bytes, eightBit ? eightBitBytes(value) : utf8Bytes(value));
            if (firstValueOnly && !result.bytes.isEmpty())
                break;
        }
        if (!result.bytes.isEmpty())
            return result;
    }
    return {};
}

// The APE item keys of each field, in lower case.
constexpr std::pair<const char *, TagField> apeKeys[] = {
    {"artist", TagField::Artist}, {"title", TagField::Title}, {"album", TagField::Album},
    {"track", TagField::Track},   {"disc", TagField::Disc},   {"discnumber", TagField::Disc},
    {"year", TagField::Year},     {"genre", TagField::Genre},
};

void takeId3v2(RawTagFields &fields, const TagLib::ID3v2::Tag &tag)
{
    for (const auto &[field, frame] : id3v2FieldFrames)
        takeIfEmpty(fields[field], id3v2Text(tag, frame, field == TagField::Genre));
}

quint32 littleEndian32(const QByteArray &bytes, qsizetype at)
{
    return quint32(uchar(bytes[at])) | quint32(uchar(bytes[at + 1])) << 8 |
           quint32(uchar(bytes[at + 2])) << 16 | quint32(uchar(bytes[at + 3])) << 24;
}

// The APE tag's items are read here rather than by TagLib::APE::Tag, which decodes every
// text item as UTF-8 and gives an empty text for one that is not: those bytes are the 8-bit
// text of the folder's code page. A tag whose footer declares more than it may is not read.
void takeApe(RawTagFields &fields, TagLib::IOStream &stream, long footerAt,
             QByteArrayView footerView)
{
    const std::optional<std::int64_t> itemsSize = TagBounds::apeItemsSize(footerView, footerAt);
    if (!itemsSize)
        return;
    const TagBounds::TagMemoryBudget::Reservation reserved =
        TagBounds::sharedReadBudget().reserve(*itemsSize);
    if (!reserved)
        return;
    fields.status = TagFields::Status::Tagged;
    const TagLib::APE::Footer footer(
        TagLib::ByteVector(footerView.data(), static_cast<unsigned int>(footerView.size())));
    stream.seek(footerAt - long(*itemsSize));
    const TagLib::ByteVector block = stream.readBlock(static_cast<unsigned long>(*itemsSize));
    // The items are parsed where TagLib read them: a copy would hold the tag twice.
    const QByteArray items = QByteArray::fromRawData(block.data(), qsizetype(block.size()));

    PerTagField<TagText> found;
    qsizetype at = 0;
    for (unsigned int n = 0; n < footer.itemCount() && items.size() - at >= 9; ++n) {
        const quint32 valueSize = littleEndian32(items, at);
        const quint32 flags = littleEndian32(items, at + 4);
        const qsizetype keyAt = at + 8;
        const qsizetype keyEnd = items.indexOf('\0', keyAt);
        // A key is 2 to 255 bytes long: anything else is not an item, and going on would
        // walk a region of zeros nine bytes at a time.
        if (keyEnd < 0 || keyEnd - keyAt < 2 || keyEnd - keyAt > 255 ||
            valueSize > quint64(items.size() - keyEnd - 1))
            break;
        const QByteArray key = items.sliced(keyAt, keyEnd - keyAt).toLower();
        const QByteArray value = items.sliced(keyEnd + 1, qsizetype(valueSize));
        at = keyEnd + 1 + qsizetype(valueSize);
        // Bits 1 and 2 of the flags give the kind of the item; 0 is text.
        if (((flags >> 1) & 3) != 0)
            continue;
        const auto keyed = std::find_if(std::begin(apeKeys), std::end(apeKeys),
                                        [&](const auto &entry) { return key == entry.first; });
        if (keyed == std::end(apeKeys) || !found[keyed->second].bytes.isEmpty())
            continue;
        TagText &field = found[keyed->second];
        // A text item may hold several values, each ended by a zero byte.
        field.kind = TagText::Kind::EightBit;
        for (const QByteArray &part : value.split('\0')) {
            appendValue(field.bytes, part);
            if (keyed->second == TagField::Genre && !field.bytes.isEmpty())
                break;
        }
    }
    for (const TagFieldInfo &info : tagFieldTable)
        takeIfEmpty(fields[info.field], std::move(found[info.field]));
}

TagText numberText(unsigned int number)
{
    if (number == 0)
        return {};
    return {QByteArray::number(number), TagText::Kind::Unicode};
}

// An ID3v1 text field, trimmed of codes 32 and below before it is decoded: those bytes are
// the same characters in UTF-8 and in every code page. One that filled its 30 bytes may
// have cut a UTF-8 character short.
TagText id3v1Text(const QByteArray &field)
{
    const bool full = field.size() == Id3v1Tag::fieldSize;
    return {trimControl(field), full ? TagText::Kind::CutEightBit : TagText::Kind::EightBit};
}

// The year as a number, read as TagLib reads it (with wcstol): blanks first, a sign and
// digits, whatever follows ignored, 0 for none. The field's bytes hold no zero byte and
// QByteArray ends them with one.
TagText id3v1Year(const QByteArray &field)
{
    const long year = std::strtol(field.constData(), nullptr, 10);
    return numberText(static_cast<unsigned int>(static_cast<int>(year)));
}

// TagLib's names of the ID3v1 genres as UTF-8, made once: each file's genre is then a
// shared copy rather than three conversions.
QByteArray id3v1GenreName(int number)
{
    static const std::array<QByteArray, 256> names = [] {
        std::array<QByteArray, 256> table;
        for (int i = 0; i < 256; ++i)
            table[std::size_t(i)] = utf8Bytes(TagLib::ID3v1::genre(i));
        return table;
    }();
    return number >= 0 && number < 256 ? names[std::size_t(number)] : QByteArray();
}

void takeId3v1(RawTagFields &fields, const Id3v1Tag &tag)
{
    if (!tag.tagged)
        return;
    fields.status = TagFields::Status::Tagged;
    takeIfEmpty(fields[TagField::Artist], id3v1Text(tag.artist));
    takeIfEmpty(fields[TagField::Title], id3v1Text(tag.title));
    takeIfEmpty(fields[TagField::Album], id3v1Text(tag.album));
    takeIfEmpty(fields[TagField::Track], numberText(unsigned(tag.track)));
    takeIfEmpty(fields[TagField::Year], id3v1Year(tag.year));
    // The genre's name from TagLib's list; 255 and numbers past the list are no genre.
    takeIfEmpty(fields[TagField::Genre], {id3v1GenreName(tag.genre), TagText::Kind::Unicode});
}

// Up to `length` bytes at `offset` into `buffer`: a file's descriptor reads straight into
// it, another stream through a block of TagLib's.
qsizetype readInto(TagLib::IOStream &stream, long offset, char *buffer, qsizetype length)
{
    if (const auto *file = dynamic_cast<const DescriptorStream *>(&stream))
        return file->readAt(offset, buffer, length);
    stream.seek(offset);
    const TagLib::ByteVector block = stream.readBlock(static_cast<unsigned long>(length));
    std::copy(block.begin(), block.end(), buffer);
    return qsizetype(block.size());
}

// The first bytes of a file and its last ones, each read at once: the ID3v2 header (and,
// often, the whole of a small tag) at the start; the APE footer and the ID3v1 record at the
// end. A small file is read whole in one. Every tag's place is looked at in these bytes
// rather than by a read of its own: four or five reads a file become one or two, into
// buffers of this object's own.
class FileEnds {
public:
    static constexpr long headSize = 4096;
    static constexpr long tailSize = id3v1Size + apeFooterSize;

    explicit FileEnds(TagLib::IOStream &stream) : m_length(stream.length())
    {
        if (m_length <= 0)
            return;
        m_headRead = readInto(stream, 0, m_head.data(), std::min(m_length, headSize));
        if (m_length > m_headRead) {
            const long tail = std::min(m_length, tailSize);
            m_tailAt = m_length - tail;
            m_tailRead = readInto(stream, m_tailAt, m_tail.data(), tail);
        }
    }

    long length() const { return m_length; }
    QByteArrayView head() const { return {m_head.data(), m_headRead}; }

    // The `size` bytes at `at` where they were read, else none (as a read that failed).
    QByteArrayView at(long at, long size) const
    {
        if (at < 0 || size < 0)
            return {};
        if (at + size <= m_headRead)
            return head().sliced(at, size);
        if (at >= m_tailAt && at + size <= m_tailAt + m_tailRead)
            return QByteArrayView(m_tail.data(), m_tailRead).sliced(at - m_tailAt, size);
        return {};
    }

private:
    long m_length;
    std::array<char, headSize> m_head;
    std::array<char, tailSize> m_tail;
    qsizetype m_headRead = 0;
    qsizetype m_tailRead = 0;
    long m_tailAt = 0;
};

// Where an ID3v1 tag begins, or -1: the marker 128 bytes before the end, unless those
// bytes are the end of an APE tag's own marker "APETAGEX" (as TagLib tells them apart).
long findId3v1(const FileEnds &ends)
{
    const long length = ends.length();
    if (length < id3v1Size)
        return -1;
    if (length >= id3v1Size + 3 && ends.at(length - id3v1Size - 3, 8) == "APETAGEX")
        return -1;
    return ends.at(length - id3v1Size, 3) == "TAG" ? length - id3v1Size : -1;
}

// The tags at the end of a file: APE just before ID3v1, or last; then ID3v1.
void takeTagsAtEnd(RawTagFields &fields, TagLib::IOStream &stream, const FileEnds &ends)
{
    const long id3v1At = findId3v1(ends);
    const long apeFooterAt = (id3v1At >= 0 ? id3v1At : ends.length()) - apeFooterSize;
    if (apeFooterAt >= 0)
        takeApe(fields, stream, apeFooterAt, ends.at(apeFooterAt, apeFooterSize));
    if (id3v1At >= 0)
        takeId3v1(fields, parseId3v1Record(ends.at(id3v1At, id3v1Size)));
}

// Whether TagLib counts an ID3v2 tag whose header gives it no size: it does where another
// ID3v2 header follows right behind, which it takes for a copy of the tag and adds to its
// size.
bool followedByAnotherHeader(TagLib::IOStream &stream, const FileEnds &ends, long end)
{
    QByteArrayView next = ends.at(end, TagBounds::id3v2HeaderSize);
    TagLib::ByteVector read;
    if (next.isEmpty()) {
        stream.seek(end);
        read = stream.readBlock(TagBounds::id3v2HeaderSize);
        next = QByteArrayView(read.data(), qsizetype(read.size()));
    }
    return next.size() == TagBounds::id3v2HeaderSize && next.startsWith("ID3");
}

// The ID3v2 tag at the start of the file, once its header has declared a size it may read.
// A header that TagLib cannot read leaves a size of 0; a version past 2.4 is not one TagLib
// knows how to read: no tag. The common text frames are read straight from the tag's bytes
// where that reader is sure to read them as TagLib does; TagLib reads the rest.
void takeId3v2AtStart(RawTagFields &fields, TagLib::IOStream &stream, const FileEnds &ends,
                      Id3v2Reader reader)
{
    const QByteArrayView head = ends.head();
    if (!head.startsWith("ID3"))
        return;
    const QByteArrayView header = head.first(std::min<qsizetype>(head.size(), 10));
    const std::optional<std::int64_t> size = TagBounds::id3v2TagSize(header, ends.length());
    const int version = header.size() > 3 ? uchar(header[3]) : 0;
    if (!size || version < 2 || version > 4)
        return;
    // A tag within the first bytes is looked at there; a larger one is read whole, which
    // draws on the budget. The tag is held twice while it is looked at (here, then by
    // TagLib), and TagLib also holds what its compressed frames inflate to. Only a tag with
    // such frames draws for them, once they are counted: were every tag to draw the most
    // they may inflate to, the budget would let some fifteen tags be read at once, however
    // many reads wait on the disk.
    TagBounds::TagMemoryBudget &budget = TagBounds::sharedReadBudget();
    TagBounds::TagMemoryBudget::Reservation reserved;
    TagLib::ByteVector whole;
    QByteArrayView tag = head.first(std::min<qsizetype>(head.size(), *size));
    if (*size > head.size()) {
        reserved = budget.reserve(2 * *size);
        if (!reserved)
            return;
        stream.seek(0);
        whole = stream.readBlock(static_cast<unsigned long>(*size));
        tag = QByteArrayView(whole.data(), qsizetype(whole.size()));
    }
    const std::optional<std::int64_t> inflated = Id3v2Inflation::inflatedSize(tag);
    if (!inflated)
        return;
    if (reader == Id3v2Reader::Direct && *inflated == 0) {
        if (const std::optional<PerTagField<TagText>> text = readId3v2TextFrames(tag)) {
            const bool sized = std::any_of(header.begin() + 6, header.end(),
                                           [](char byte) { return byte != '\0'; });
            if (sized || followedByAnotherHeader(stream, ends, long(*size)))
                fields.status = TagFields::Status::Tagged;
            for (const auto &[field, frame] : id3v2FieldFrames)
                takeIfEmpty(fields[field], TagText((*text)[field]));
            return;
        }
    }
    // TagLib reads the tag again on its own. A thread holds one reservation at a time: the
    // first goes before the whole is drawn.
    whole = TagLib::ByteVector();
    reserved = {};
    reserved = budget.reserve(2 * *size + *inflated);
    if (!reserved)
        return;
    StreamFile file(&stream);
    const TagLib::ID3v2::Tag id3v2(&file, 0);
    if (id3v2.header()->tagSize() == 0)
        return;
    fields.status = TagFields::Status::Tagged;
    takeId3v2(fields, id3v2);
}

void addText(CodePageDetector &detector, const TagText &text)
{
    if (text.kind == TagText::Kind::EightBit)
        detector.add(text.bytes);
    else if (text.kind == TagText::Kind::CutEightBit)
        detector.addCut(text.bytes);
}

} // namespace

RawTagFields readRawTagFields(TagLib::IOStream &stream, Id3v2Reader reader)
{
    RawTagFields fields;
    if (!stream.isOpen())
        return fields;
    // Only an ID3v2 tag at the start is read: TagLib's MPEG reader would look for one
    // elsewhere byte by byte through a file that does not begin with one, and it would
    // read whatever sizes the tags declare.
    const FileEnds ends(stream);
    takeId3v2AtStart(fields, stream, ends, reader);
    takeTagsAtEnd(fields, stream, ends);
    return fields;
}

RawTagFields id3v1Fields(const Id3v1Tag &tag)
{
    RawTagFields fields;
    takeId3v1(fields, tag);
    return fields;
}

QString decodeTagText(const TagText &text, CodePage page)
{
    switch (text.kind) {
    case TagText::Kind::Unicode:
        return QString::fromUtf8(text.bytes);
    case TagText::Kind::EightBit:
        return decodeWithCodePage(text.bytes, page);
    case TagText::Kind::CutEightBit:
        return decodeCutWithCodePage(text.bytes, page);
    }
    return QString();
}

void addEightBitText(CodePageDetector &detector, const RawTagFields &fields)
{
    for (const TagFieldInfo &info : tagFieldTable)
        addText(detector, fields[info.field]);
}

TagFields decodeTagFields(const RawTagFields &raw, CodePage page)
{
    TagFields fields;
    fields.status = raw.status;
    for (const TagFieldInfo &info : tagFieldTable)
        fields[info.field] = trimControl(decodeTagText(raw[info.field], page));
    return fields;
}

TagFileReader::TagFileReader(const QByteArray &directory, const platform::FileSystem &fileSystem)
    : m_fileSystem(fileSystem), m_directory(directory),
      m_handle(fileSystem.openDirectory(m_directory))
{}

TagFileReader::TagFileReader(const platform::FileSystem &fileSystem) : m_fileSystem(fileSystem) {}

RawTagFields TagFileReader::read(const QByteArray &rawName) const
{
    // A directory that could not be opened as a handle is reached by full paths.
    return readIn(m_handle, m_handle.isOpen() ? rawName : joinPath(m_directory, rawName));
}

RawTagFields TagFileReader::readIn(const platform::DirectoryHandle &folder,
                                   const QByteArray &entry) const
{
    RawTagFields cannotOpen;
    cannotOpen.status = TagFields::Status::CannotOpen;
    const int fd = m_fileSystem.openRegularFile(folder, entry);
    if (fd < 0)
        return cannotOpen;
    // The stream takes the descriptor over and closes it; it never writes.
    DescriptorStream stream(fd);
    // Each format by its own reader; an MP3 file as above. A whole path ends in the name,
    // whose extension names the format.
    return readTagFieldsOfName(entry, stream);
}

RawTagFields TagFileReader::readId3v1ArtistAndTitle(const QByteArray &rawName) const
{
    return readId3v1ArtistAndTitleIn(m_handle,
                                     m_handle.isOpen() ? rawName : joinPath(m_directory, rawName));
}

RawTagFields TagFileReader::readId3v1ArtistAndTitleIn(const platform::DirectoryHandle &folder,
                                                      const QByteArray &entry) const
{
    char record[Id3v1Tag::recordSize];
    const Outcome<qsizetype> got = m_fileSystem.readEnd(folder, entry, record);
    // A directory in a file's place counts as a file that cannot be opened.
    RawTagFields fields;
    if (!got) {
        fields.status = TagFields::Status::CannotOpen;
        return fields;
    }
    if (got.value() != Id3v1Tag::recordSize)
        return fields;
    const Id3v1Tag tag = parseId3v1Record(QByteArrayView(record, Id3v1Tag::recordSize));
    if (!tag.tagged)
        return fields;
    fields.status = TagFields::Status::Tagged;
    fields[TagField::Artist] = id3v1Text(tag.artist);
    fields[TagField::Title] = id3v1Text(tag.title);
    return fields;
}

namespace {

// The fields read, decoded in the code page told from all of them where it is Auto.
QList<TagFields> decodedFields(QList<PackedTagFields> raw, CodePage page)
{
    if (page == CodePage::Auto) {
        CodePageDetector detector;
        for (const PackedTagFields &fields : raw)
            addEightBitText(detector, fields.view());
        page = detector.result();
    }
    QList<TagFields> fields;
    fields.reserve(raw.size());
    // Each file's bytes go as soon as its fields are decoded, so both lists never stand
    // whole side by side.
    for (PackedTagFields &one : raw) {
        fields.append(decodeTagFields(one.view(), page));
        one = {};
    }
    return fields;
}

} // namespace

QList<TagFields> readTagFields(const QByteArray &directory, const QList<QByteArray> &rawNames,
                               CodePage page, UserDialogs &dialogs,
                               const platform::FileSystem &fileSystem)
{
    const auto giveBackMemory = qScopeGuard(giveBackFreedMemory);
    const TagFileReader reader(directory, fileSystem);
    return decodedFields(
        readInParallel<PackedTagFields>(
            rawNames.size(),
            [&](qsizetype i) { return PackedTagFields(reader.read(rawNames.at(i))); },
            progressTo(dialogs)),
        page);
}

QList<TagFields> readTagFields(const ListedFolders &folders, const QList<ListedFile> &files,
                               CodePage page, UserDialogs &dialogs,
                               const platform::FileSystem &fileSystem)
{
    const auto giveBackMemory = qScopeGuard(giveBackFreedMemory);
    const TagFileReader reader(fileSystem);
    const FolderHandles handles(fileSystem, folders, files);
    return decodedFields(readInParallel<PackedTagFields>(
                             files.size(),
                             [&](qsizetype i) {
                                 const FolderHandles::Use file = handles.use(i);
                                 return PackedTagFields(reader.readIn(file.folder(), file.entry()));
                             },
                             progressTo(dialogs), threadsFor(handles)),
                         page);
}
