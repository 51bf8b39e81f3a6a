#include "core/tags/formattags.h"

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/mp4file.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tiostream.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

namespace {

// A read-only view of a stream that stops giving bytes once a budget of reads or bytes is
// spent: to TagLib the file then ends there. TagLib's readers follow what a file's headers
// say, and a lying header (thousands of empty FLAC padding blocks, MP4 atoms of 8 bytes, an
// ASF header object as long as the file) would make them walk, or load, the whole file.
class BudgetStream : public TagLib::IOStream {
public:
    explicit BudgetStream(TagLib::IOStream &stream) : m_stream(stream) {}

    bool spent() const { return m_spent; }

    TagLib::FileName name() const override { return m_stream.name(); }
    TagLib::ByteVector readBlock(unsigned long length) override
    {
        if (m_spent || ++m_reads > tagReadBudgetReads ||
            length > static_cast<unsigned long>(m_bytesLeft)) {
            m_spent = true;
            return {};
        }
        TagLib::ByteVector block = m_stream.readBlock(length);
        m_bytesLeft -= long(block.size());
        return block;
    }
    // Never written: the tags are only read.
    void writeBlock(const TagLib::ByteVector &) override {}
    void insert(const TagLib::ByteVector &, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return m_stream.isOpen(); }
    void seek(long offset, Position p) override { m_stream.seek(offset, p); }
    void clear() override { m_stream.clear(); }
    long tell() const override { return m_stream.tell(); }
    long length() override { return m_stream.length(); }
    void truncate(long) override {}

private:
    TagLib::IOStream &m_stream;
    long m_bytesLeft = tagReadBudgetBytes;
    int m_reads = 0;
    bool m_spent = false;
};

TagLib::ByteVector bytesAt(TagLib::IOStream &stream, long offset, unsigned long length)
{
    stream.seek(offset);
    return stream.readBlock(length);
}

// Where the format's own data begins: after an ID3v2 tag at the start (FLAC, APE and
// TrueAudio files may carry one), else at 0.
long afterId3v2(TagLib::IOStream &stream)
{
    const TagLib::ByteVector header = bytesAt(stream, 0, 10);
    if (header.size() != 10 || !header.startsWith("ID3"))
        return 0;
    // The size is four 7-bit bytes; a footer, flagged in bit 4, adds 10 more.
    long size = 0;
    for (int i = 6; i < 10; ++i)
        size = size << 7 | (uchar(header[i]) & 0x7f);
    return 10 + size + ((uchar(header[5]) & 0x10) ? 10 : 0);
}

bool hasMagicAt(TagLib::IOStream &stream, long offset, const char *magic)
{
    const TagLib::ByteVector expected(magic);
    return bytesAt(stream, offset, expected.size()) == expected;
}

QByteArray utf8Of(const TagLib::String &text)
{
    const std::string bytes = text.to8Bit(true);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

TagText unicode(QByteArray bytes)
{
    return {std::move(bytes), TagText::Kind::Unicode};
}

// Several values of one field are joined the way a name reads them; a genre takes the
// first alone, as the ID3v2 reader does.
TagText joined(const TagLib::StringList &values, bool firstValueOnly = false)
{
    QByteArray text;
    for (const TagLib::String &value : values) {
        const QByteArray bytes = utf8Of(value);
        if (bytes.isEmpty())
            continue;
        if (!text.isEmpty())
            text += ", ";
        text += bytes;
        if (firstValueOnly)
            break;
    }
    return unicode(std::move(text));
}

// "3" and a total of "12" as the field of a name reads them: "3/12".
TagText numberWithTotal(TagText number, const TagText &total)
{
    if (!number.bytes.isEmpty() && !total.bytes.isEmpty() && !number.bytes.contains('/'))
        number.bytes += '/' + total.bytes;
    return number;
}

void takeIfEmpty(TagText &field, TagText &&candidate)
{
    if (field.bytes.isEmpty() && !candidate.bytes.isEmpty())
        field = std::move(candidate);
}

bool hasAnyField(const RawTagFields &fields)
{
    for (const TagFieldInfo &info : tagFieldTable) {
        if (!fields[info.field].bytes.isEmpty())
            return true;
    }
    return false;
}

// Fields one tag lacks are taken from the next.
void fillFrom(RawTagFields &fields, RawTagFields &&next)
{
    if (next.status == TagFields::Status::Tagged)
        fields.status = TagFields::Status::Tagged;
    for (const TagFieldInfo &info : tagFieldTable)
        takeIfEmpty(fields[info.field], std::move(next[info.field]));
}

RawTagFields fromXiph(const TagLib::Ogg::XiphComment *comment)
{
    RawTagFields fields;
    if (!comment || comment->isEmpty())
        return fields;
    fields.status = TagFields::Status::Tagged;
    // The keys come upper case, whatever the file wrote.
    const TagLib::Ogg::FieldListMap &map = comment->fieldListMap();
    const auto field = [&](const char *key, bool firstValueOnly = false) {
        const auto found = map.find(key);
        return found == map.end() ? TagText{} : joined(found->second, firstValueOnly);
    };
    const auto firstOf = [&](const char *key, const char *other) {
        TagText text = field(key);
        takeIfEmpty(text, field(other));
        return text;
    };
    fields[TagField::Artist] = field("ARTIST");
    fields[TagField::Title] = field("TITLE");
    fields[TagField::Album] = field("ALBUM");
    fields[TagField::Track] =
        numberWithTotal(field("TRACKNUMBER"), firstOf("TRACKTOTAL", "TOTALTRACKS"));
    fields[TagField::Disc] =
        numberWithTotal(field("DISCNUMBER"), firstOf("DISCTOTAL", "TOTALDISCS"));
    fields[TagField::Year] = firstOf("DATE", "YEAR");
    fields[TagField::Genre] = field("GENRE", true);
    return fields;
}

TagText pairText(const TagLib::MP4::Item::IntPair &pair)
{
    if (pair.first <= 0)
        return {};
    QByteArray text = QByteArray::number(pair.first);
    if (pair.second > 0)
        text += '/' + QByteArray::number(pair.second);
    return unicode(std::move(text));
}

RawTagFields fromMp4(const TagLib::MP4::Tag *tag)
{
    RawTagFields fields;
    if (!tag || tag->isEmpty())
        return fields;
    fields.status = TagFields::Status::Tagged;
    const auto text = [&](const char *key, bool firstValueOnly = false) {
        return tag->contains(key) ? joined(tag->item(key).toStringList(), firstValueOnly)
                                  : TagText{};
    };
    fields[TagField::Artist] = text("\251ART");
    fields[TagField::Title] = text("\251nam");
    fields[TagField::Album] = text("\251alb");
    if (tag->contains("trkn"))
        fields[TagField::Track] = pairText(tag->item("trkn").toIntPair());
    if (tag->contains("disk"))
        fields[TagField::Disc] = pairText(tag->item("disk").toIntPair());
    fields[TagField::Year] = text("\251day");
    // TagLib gives the ID3v1 number of "gnre" as its name under "©gen".
    fields[TagField::Genre] = text("\251gen", true);
    return fields;
}

TagText asfText(const TagLib::ASF::Tag &tag, const char *key, bool firstValueOnly = false)
{
    const TagLib::ASF::AttributeListMap &map = tag.attributeListMap();
    const auto found = map.find(key);
    if (found == map.end())
        return {};
    TagLib::StringList values;
    for (const TagLib::ASF::Attribute &attribute : found->second) {
        switch (attribute.type()) {
        case TagLib::ASF::Attribute::UnicodeType:
            values.append(attribute.toString());
            break;
        case TagLib::ASF::Attribute::DWordType:
        case TagLib::ASF::Attribute::QWordType:
        case TagLib::ASF::Attribute::WordType:
            values.append(TagLib::String::number(int(attribute.toUInt())));
            break;
        default:
            break;
        }
    }
    return joined(values, firstValueOnly);
}

RawTagFields fromAsf(const TagLib::ASF::Tag *tag)
{
    RawTagFields fields;
    if (!tag || tag->isEmpty())
        return fields;
    fields.status = TagFields::Status::Tagged;
    fields[TagField::Artist] = unicode(utf8Of(tag->artist()));
    fields[TagField::Title] = unicode(utf8Of(tag->title()));
    fields[TagField::Album] = asfText(*tag, "WM/AlbumTitle");
    fields[TagField::Track] = asfText(*tag, "WM/TrackNumber");
    takeIfEmpty(fields[TagField::Track], asfText(*tag, "WM/Track"));
    fields[TagField::Disc] = asfText(*tag, "WM/PartOfSet");
    fields[TagField::Year] = asfText(*tag, "WM/Year");
    fields[TagField::Genre] = asfText(*tag, "WM/Genre", true);
    return fields;
}

// The chunks of a RIFF file (WAV, AIFF) as TagLib lists them, for their raw bytes: TagLib
// decodes RIFF INFO text as UTF-8 and drops what is not, where those bytes are the 8-bit
// text of the folder's code page.
template <typename RiffFile> class RiffChunks : public RiffFile {
public:
    explicit RiffChunks(TagLib::IOStream *stream) : RiffFile(stream, false) {}
    using RiffFile::chunkCount;
    using RiffFile::chunkData;
    using RiffFile::chunkName;
};

quint32 littleEndian32(const TagLib::ByteVector &bytes, unsigned int at)
{
    return bytes.toUInt(at, false);
}

// A RIFF INFO list: "INFO", then sub-chunks of a four-letter name, a little-endian size
// and the text, padded to an even size, each text ended by zero bytes.
RawTagFields fromRiffInfo(const TagLib::ByteVector &list)
{
    RawTagFields fields;
    if (!list.startsWith("INFO"))
        return fields;
    unsigned int at = 4;
    while (at + 8 <= list.size()) {
        const TagLib::ByteVector id = list.mid(at, 4);
        const quint32 size = littleEndian32(list, at + 4);
        at += 8;
        if (size > list.size() - at)
            break;
        QByteArray text(list.data() + at, qsizetype(size));
        at += size + (size & 1);
        if (const qsizetype end = text.indexOf('\0'); end >= 0)
            text.truncate(end);
        TagText *field = id == "IART"                   ? &fields[TagField::Artist]
                         : id == "INAM"                 ? &fields[TagField::Title]
                         : id == "IPRD"                 ? &fields[TagField::Album]
                         : id == "IPRT" || id == "ITRK" ? &fields[TagField::Track]
                         : id == "ICRD"                 ? &fields[TagField::Year]
                         : id == "IGNR"                 ? &fields[TagField::Genre]
                                                        : nullptr;
        if (!field || text.isEmpty() || !field->bytes.isEmpty())
            continue;
        fields.status = TagFields::Status::Tagged;
        *field = {std::move(text), TagText::Kind::EightBit};
    }
    return fields;
}

// An ID3v2 tag held in a chunk, read as one at the start of an MP3 stream is.
RawTagFields fromId3v2Bytes(const TagLib::ByteVector &bytes, Id3v2Reader reader)
{
    if (!bytes.startsWith("ID3"))
        return {};
    TagLib::ByteVectorStream stream(bytes);
    return readRawTagFields(stream, reader);
}

template <typename RiffFile>
RawTagFields fromRiff(BudgetStream &budget, bool withInfo, Id3v2Reader reader)
{
    RawTagFields fields;
    RiffChunks<RiffFile> file(&budget);
    if (!file.isValid())
        return fields;
    TagLib::ByteVector id3v2, info;
    for (unsigned int i = 0; i < file.chunkCount(); ++i) {
        const TagLib::ByteVector name = file.chunkName(i);
        if ((name == "ID3 " || name == "id3 ") && id3v2.isEmpty())
            id3v2 = file.chunkData(i);
        else if (withInfo && name == "LIST" && info.isEmpty()) {
            TagLib::ByteVector data = file.chunkData(i);
            if (data.startsWith("INFO"))
                info = std::move(data);
        }
    }
    fields = fromId3v2Bytes(id3v2, reader);
    fillFrom(fields, fromRiffInfo(info));
    return fields;
}

// The first packet of an Ogg stream names its codec: the packet begins right after the
// first page's header of 27 bytes and its table of segment sizes.
enum class OggCodec { Unknown, Vorbis, Opus, Speex, Flac };

OggCodec oggCodec(TagLib::IOStream &stream)
{
    const TagLib::ByteVector header = bytesAt(stream, 0, 27);
    if (header.size() != 27 || !header.startsWith("OggS"))
        return OggCodec::Unknown;
    const TagLib::ByteVector packet = bytesAt(stream, 27 + uchar(header[26]), 8);
    if (packet.startsWith("\x01vorbis"))
        return OggCodec::Vorbis;
    if (packet.startsWith("OpusHead"))
        return OggCodec::Opus;
    if (packet.startsWith("Speex   "))
        return OggCodec::Speex;
    if (packet.startsWith("\x7f"
                          "FLAC"))
        return OggCodec::Flac;
    return OggCodec::Unknown;
}

// Whether the format's own marker stands where it belongs: the rest of the file is only
// read through TagLib once it does.
bool looksLike(AudioFormat format, TagLib::IOStream &stream)
{
    static const TagLib::ByteVector asfHeader("\x30\x26\xb2\x75\x8e\x66\xcf\x11"
                                              "\xa6\xd9\x00\xaa\x00\x62\xce\x6c",
                                              16);
    switch (format) {
    case AudioFormat::Mpeg:
        return true;
    case AudioFormat::Flac:
        return hasMagicAt(stream, afterId3v2(stream), "fLaC");
    case AudioFormat::Ogg:
        return oggCodec(stream) != OggCodec::Unknown;
    case AudioFormat::Opus:
        return oggCodec(stream) == OggCodec::Opus;
    case AudioFormat::Speex:
        return oggCodec(stream) == OggCodec::Speex;
    case AudioFormat::Mp4: {
        // The first atom: an ftyp in every file of this century, moov or a free atom in
        // some older ones.
        const TagLib::ByteVector type = bytesAt(stream, 4, 4);
        return type == "ftyp" || type == "moov" || type == "free" || type == "wide" ||
               type == "skip" || type == "mdat";
    }
    case AudioFormat::Asf:
        return bytesAt(stream, 0, 16) == asfHeader;
    case AudioFormat::Wav:
        return hasMagicAt(stream, 0, "RIFF") && hasMagicAt(stream, 8, "WAVE");
    case AudioFormat::Aiff: {
        const TagLib::ByteVector kind = bytesAt(stream, 8, 4);
        return hasMagicAt(stream, 0, "FORM") && (kind == "AIFF" || kind == "AIFC");
    }
    case AudioFormat::Ape:
        return hasMagicAt(stream, afterId3v2(stream), "MAC ");
    case AudioFormat::WavPack:
        return hasMagicAt(stream, 0, "wvpk");
    case AudioFormat::Musepack: {
        const long at = afterId3v2(stream);
        return hasMagicAt(stream, at, "MPCK") || hasMagicAt(stream, at, "MP+");
    }
    case AudioFormat::TrueAudio:
        return hasMagicAt(stream, afterId3v2(stream), "TTA");
    }
    return false;
}

RawTagFields readOwnTags(AudioFormat format, BudgetStream &budget, Id3v2Reader reader)
{
    constexpr bool noProperties = false;
    switch (format) {
    case AudioFormat::Flac: {
        TagLib::FLAC::File file(&budget, TagLib::ID3v2::FrameFactory::instance(), noProperties);
        return file.isValid() ? fromXiph(file.xiphComment(false)) : RawTagFields{};
    }
    case AudioFormat::Ogg:
    case AudioFormat::Opus:
    case AudioFormat::Speex: {
        const OggCodec codec = oggCodec(budget);
        budget.seek(0, TagLib::IOStream::Beginning);
        switch (codec) {
        case OggCodec::Vorbis: {
            TagLib::Ogg::Vorbis::File file(&budget, noProperties);
            return file.isValid() ? fromXiph(file.tag()) : RawTagFields{};
        }
        case OggCodec::Opus: {
            TagLib::Ogg::Opus::File file(&budget, noProperties);
            return file.isValid() ? fromXiph(file.tag()) : RawTagFields{};
        }
        case OggCodec::Speex: {
            TagLib::Ogg::Speex::File file(&budget, noProperties);
            return file.isValid() ? fromXiph(file.tag()) : RawTagFields{};
        }
        case OggCodec::Flac: {
            TagLib::Ogg::FLAC::File file(&budget, noProperties);
            return file.isValid() ? fromXiph(file.tag()) : RawTagFields{};
        }
        case OggCodec::Unknown:
            return {};
        }
        return {};
    }
    case AudioFormat::Mp4: {
        TagLib::MP4::File file(&budget, noProperties);
        return file.isValid() ? fromMp4(file.tag()) : RawTagFields{};
    }
    case AudioFormat::Asf: {
        TagLib::ASF::File file(&budget, noProperties);
        return file.isValid() ? fromAsf(file.tag()) : RawTagFields{};
    }
    case AudioFormat::Wav:
        return fromRiff<TagLib::RIFF::WAV::File>(budget, true, reader);
    case AudioFormat::Aiff:
        return fromRiff<TagLib::RIFF::AIFF::File>(budget, false, reader);
    case AudioFormat::Mpeg:
    case AudioFormat::Ape:
    case AudioFormat::WavPack:
    case AudioFormat::Musepack:
    case AudioFormat::TrueAudio:
        break;
    }
    return {};
}

// The formats whose tags are the MP3 file's: ID3v2 at the start, APE and ID3v1 at the end
// (FLAC files carry the first and the last beside their own).
bool hasMp3Tags(AudioFormat format)
{
    switch (format) {
    case AudioFormat::Mpeg:
    case AudioFormat::Flac:
    case AudioFormat::Ape:
    case AudioFormat::WavPack:
    case AudioFormat::Musepack:
    case AudioFormat::TrueAudio:
        return true;
    default:
        return false;
    }
}

} // namespace

RawTagFields readFormatTagFields(AudioFormat format, TagLib::IOStream &stream, Id3v2Reader reader)
{
    if (format == AudioFormat::Mpeg)
        return readRawTagFields(stream, reader);
    if (!looksLike(format, stream))
        return {};
    BudgetStream budget(stream);
    // Some of TagLib's readers (RIFF, ASF) begin where the stream stands.
    budget.seek(0, TagLib::IOStream::Beginning);
    RawTagFields fields = readOwnTags(format, budget, reader);
    // A reading cut short by the budget may have stopped anywhere: none of it counts.
    if (budget.spent())
        return {};
    // A tag counts when it gives a field: a Vorbis comment or an MP4 tag that holds no
    // more than the encoder's name is none.
    fields.status = hasAnyField(fields) ? TagFields::Status::Tagged : TagFields::Status::Untagged;
    if (hasMp3Tags(format))
        fillFrom(fields, readRawTagFields(stream, reader));
    return fields;
}

RawTagFields readTagFieldsOfName(QByteArrayView name, TagLib::IOStream &stream, Id3v2Reader reader)
{
    return readFormatTagFields(audioFormatOfName(name).value_or(AudioFormat::Mpeg), stream, reader);
}
