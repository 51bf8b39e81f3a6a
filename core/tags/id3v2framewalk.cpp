#include "core/tags/id3v2framewalk.h"

#include <algorithm>

namespace Id3v2 {

namespace {

bool isFrameIdCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Four characters of A to Z and 0 to 9: what TagLib takes for the start of a next frame
// when it reads an ID3v2.4 size.
bool isFrameId(QByteArrayView id)
{
    return id.size() == 4 && std::all_of(id.begin(), id.end(), isFrameIdCharacter);
}

// The first zero byte at or after `from`, as TagLib's readStringField looks for the end of
// an 8-bit string.
std::optional<std::uint32_t> zeroFrom(QByteArrayView bytes, std::uint32_t from)
{
    if (std::uint64_t(from) + 1 > std::uint64_t(bytes.size()))
        return std::nullopt;
    const qsizetype at = bytes.indexOf('\0', qsizetype(from));
    if (at < 0)
        return std::nullopt;
    return std::uint32_t(at);
}

// Past an 8-bit string ended by a zero byte; where none ends it, TagLib stays where it was.
std::uint32_t pastString(QByteArrayView bytes, std::uint32_t from)
{
    const std::optional<std::uint32_t> zero = zeroFrom(bytes, from);
    return zero ? *zero + 1 : from;
}

char byteAt(QByteArrayView bytes, std::uint32_t at)
{
    return at < std::uint32_t(bytes.size()) ? bytes[at] : '\0';
}

// The frame's bytes as its reader gets them: its header, then its data with the
// unsynchronisation undone where the frame is unsynchronised.
QByteArrayView frameData(const Frame &frame, QByteArray &storage)
{
    if (!frame.unsynchronised)
        return frame.bytes;
    storage = cut(frame.bytes, 0, frameHeaderSize).toByteArray() +
              withoutUnsynchronisation(cut(frame.bytes, frameHeaderSize, frame.size));
    return storage;
}

} // namespace

QByteArrayView cut(QByteArrayView bytes, std::uint32_t index, std::uint32_t length)
{
    const std::uint32_t size = std::uint32_t(bytes.size());
    index = std::min(index, size);
    length = std::min(length, size - index);
    return bytes.sliced(qsizetype(index), qsizetype(length));
}

std::uint32_t bigEndianNumber(QByteArrayView bytes, std::uint32_t index, std::uint32_t length)
{
    if (index >= std::uint32_t(bytes.size()))
        return 0;
    length = std::min(length, std::uint32_t(bytes.size()) - index);
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < length; ++i)
        value = value << 8 | uchar(bytes[index + i]);
    return value;
}

std::uint32_t synchSafeNumber(QByteArrayView bytes)
{
    const int last = bytes.size() > 4 ? 3 : int(bytes.size()) - 1;
    std::uint32_t value = 0;
    for (int i = 0; i <= last; ++i) {
        if ((uchar(bytes[i]) & 0x80) != 0) {
            // Fewer than four bytes are read as the first of four, zeros after them.
            value = 0;
            for (int k = 0; k < 4; ++k)
                value = value << 8 | (k < bytes.size() ? uchar(bytes[k]) : 0);
            return value;
        }
        value |= std::uint32_t(uchar(bytes[i]) & 0x7f) << ((last - i) * 7);
    }
    return value;
}

QByteArray withoutUnsynchronisation(QByteArrayView bytes)
{
    QByteArray decoded(bytes.size(), Qt::Uninitialized);
    char *out = decoded.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        *out++ = bytes[i];
        if (uchar(bytes[i]) == 0xff && i + 1 < bytes.size() && bytes[i + 1] == '\0')
            ++i;
    }
    decoded.truncate(out - decoded.constData());
    return decoded;
}

QByteArrayView frameFields(const Frame &frame, QByteArray &storage)
{
    const QByteArrayView data = frameData(frame, storage);
    std::uint32_t offset = frameHeaderSize;
    std::uint32_t length = frame.size;
    if (frame.compressed || frame.dataLengthIndicator) {
        length = synchSafeNumber(cut(data, frameHeaderSize, 4));
        offset += 4;
    }
    return cut(data, offset, length);
}

QByteArrayView compressedBytes(const Frame &frame, QByteArray &storage)
{
    return cut(frameData(frame, storage), frameHeaderSize + 4);
}

std::optional<TagFrames> TagFrames::of(QByteArrayView tag)
{
    if (tag.size() < qsizetype(tagHeaderSize) || !tag.startsWith("ID3"))
        return std::nullopt;
    TagFrames frames;
    frames.m_version = uchar(tag[3]);
    if (frames.m_version != 3 && frames.m_version != 4)
        return std::nullopt;
    const uchar flags = uchar(tag[5]);
    frames.m_unsynchronised = (flags & 0x80) != 0;
    // A size byte of 0x80 or more makes the header TagLib's tag of no size.
    const QByteArrayView sizeBytes = tag.sliced(6, 4);
    const bool synchSafe =
        std::none_of(sizeBytes.begin(), sizeBytes.end(), [](char c) { return uchar(c) >= 0x80; });
    const std::uint32_t size = synchSafe ? synchSafeNumber(sizeBytes) : 0;
    if (std::uint64_t(tag.size()) < std::uint64_t(tagHeaderSize) + size)
        return std::nullopt;
    frames.m_data = tag.sliced(qsizetype(tagHeaderSize), qsizetype(size));
    // An ID3v2.3 tag may be unsynchronised as a whole; an ID3v2.4 tag's flag tells each
    // frame to undo its own.
    if (frames.m_version == 3 && frames.m_unsynchronised) {
        frames.m_decoded = withoutUnsynchronisation(frames.m_data);
        frames.m_data = frames.m_decoded;
    }
    const std::uint32_t length = std::uint32_t(frames.m_data.size());
    frames.m_end = length;
    // TagLib skips an extended header by its size read as a 2.4 one's, in either version
    // (a 2.3 header does not count its own four bytes of size: the frames are then looked
    // for four bytes early), and takes that size off the end as well as the start.
    if ((flags & 0x40) != 0) {
        const std::uint32_t extended = synchSafeNumber(cut(frames.m_data, 0, 4));
        if (extended <= length) {
            frames.m_start = extended;
            frames.m_end -= extended;
        }
    }
    // A footer is taken off the end, though the frames' bytes never hold it.
    if ((flags & 0x10) != 0 && frames.m_end >= tagHeaderSize)
        frames.m_end -= tagHeaderSize;
    return frames;
}

std::optional<Frame> TagFrames::frameAt(QByteArrayView bytes, int version, bool tagUnsynchronised)
{
    if (bytes.size() < qsizetype(frameHeaderSize))
        return std::nullopt;
    Frame frame;
    frame.bytes = bytes;
    frame.id = bytes.first(4);
    const uchar formatFlags = uchar(bytes[9]);
    if (version == 3) {
        frame.size = bigEndianNumber(bytes, 4);
        frame.compressed = (formatFlags & 0x80) != 0;
        frame.encrypted = (formatFlags & 0x40) != 0;
        frame.grouped = (formatFlags & 0x20) != 0;
    } else {
        frame.size = synchSafeNumber(bytes.sliced(4, 4));
        // Some writers give ID3v2.4 frames plain sizes: TagLib believes the plain one where
        // the synch-safe one does not lead to a next frame and the plain one does.
        if (frame.size > 127 && !isFrameId(cut(bytes, frame.size + frameHeaderSize, 4))) {
            const std::uint32_t plain = bigEndianNumber(bytes, 4);
            if (isFrameId(cut(bytes, plain + frameHeaderSize, 4)))
                frame.size = plain;
        }
        frame.grouped = (formatFlags & 0x40) != 0;
        frame.compressed = (formatFlags & 0x08) != 0;
        frame.encrypted = (formatFlags & 0x04) != 0;
        frame.dataLengthIndicator = (formatFlags & 0x01) != 0;
        frame.unsynchronised = tagUnsynchronised || (formatFlags & 0x02) != 0;
    }
    if (frame.size <= (frame.dataLengthIndicator ? 4u : 0u) ||
        frame.size > std::uint32_t(bytes.size()))
        return std::nullopt;
    if (version == 3 && frame.id[3] == '\0')
        frame.id = frame.id.first(3);
    if (!std::all_of(frame.id.begin(), frame.id.end(), isFrameIdCharacter))
        return std::nullopt;
    return frame;
}

std::optional<std::uint32_t> TagFrames::embeddedStart(QByteArrayView fields, bool tableOfContents)
{
    if (!tableOfContents) {
        // The element identifier, then the start and end times and offsets.
        if (fields.size() < 18)
            return std::nullopt;
        return pastString(fields, 0) + 16;
    }
    // The element identifier, the flags, the count of child identifiers and each of them.
    if (fields.size() < 6)
        return std::nullopt;
    std::uint32_t at = pastString(fields, 0) + 1;
    const int children = uchar(byteAt(fields, at++));
    for (int i = 0; i < children; ++i)
        at = pastString(fields, at);
    return at;
}

} // namespace Id3v2
