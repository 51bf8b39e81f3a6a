#include "core/tags/id3v2inflation.h"

#include <QByteArray>

#include <array>
#include <taglib/id3v2synchdata.h>
#include <taglib/tbytevector.h>
#include <zlib.h>

namespace Id3v2Inflation {

namespace {

std::int64_t bigEndian32(QByteArrayView bytes, qsizetype at, bool syncSafe)
{
    std::int64_t value = 0;
    for (qsizetype i = at; i < at + 4; ++i)
        value = syncSafe ? value << 7 | (uchar(bytes[i]) & 0x7f) : value << 8 | uchar(bytes[i]);
    return value;
}

// What one compressed frame inflates to, counted in a small buffer that is written over,
// up to one byte past limit.
std::int64_t inflatedBytes(QByteArrayView data, std::int64_t limit)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return 0;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = uInt(data.size());
    std::array<Bytef, 64 * 1024> out;
    std::int64_t total = 0;
    for (;;) {
        stream.next_out = out.data();
        stream.avail_out = uInt(out.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        total += std::int64_t(out.size() - stream.avail_out);
        if (result != Z_OK || total > limit)
            break;
    }
    inflateEnd(&stream);
    return total;
}

QByteArray withoutUnsynchronisation(QByteArrayView bytes)
{
    const TagLib::ByteVector decoded = TagLib::ID3v2::SynchData::decode(
        TagLib::ByteVector(bytes.data(), static_cast<unsigned int>(bytes.size())));
    return QByteArray(decoded.data(), qsizetype(decoded.size()));
}

} // namespace

std::optional<std::int64_t> inflatedSize(QByteArrayView tag, std::int64_t limit)
{
    if (tag.size() < 10)
        return 0;
    const int version = uchar(tag[3]);
    if (version != 3 && version != 4)
        return 0;
    const uchar tagFlags = uchar(tag[5]);
    QByteArray decoded;
    QByteArrayView frames = tag.sliced(10);
    // In version 2.3 the whole tag is unsynchronised at once; TagLib undoes it before it
    // reads the frames, and so does the walk.
    if (version == 3 && (tagFlags & 0x80) != 0) {
        decoded = withoutUnsynchronisation(frames);
        frames = decoded;
    }
    qsizetype at = 0;
    if ((tagFlags & 0x40) != 0 && frames.size() >= 4) {
        const std::int64_t extended = bigEndian32(frames, 0, version == 4);
        at = qsizetype(
            std::min<std::int64_t>(version == 4 ? extended : extended + 4, frames.size()));
    }
    std::int64_t total = 0;
    while (frames.size() - at >= 10 && frames[at] != '\0') {
        const std::int64_t size = bigEndian32(frames, at + 4, version == 4);
        const uchar flags = uchar(frames[at + 9]);
        const qsizetype dataAt = at + 10;
        if (size > frames.size() - dataAt)
            break;
        QByteArrayView data = frames.sliced(dataAt, qsizetype(size));
        at = dataAt + qsizetype(size);
        const bool compressed = version == 4 ? (flags & 0x08) != 0 : (flags & 0x80) != 0;
        const bool encrypted = version == 4 ? (flags & 0x04) != 0 : (flags & 0x40) != 0;
        if (!compressed || encrypted)
            continue;
        // The bytes in front of the data: in 2.3 the inflated size (and a group id); in 2.4
        // a group id and the data length, and the data may be unsynchronised on its own.
        qsizetype skip = 0;
        QByteArray frameDecoded;
        if (version == 3) {
            skip = 4 + ((flags & 0x20) != 0 ? 1 : 0);
        } else {
            skip = ((flags & 0x40) != 0 ? 1 : 0) + ((flags & 0x01) != 0 ? 4 : 0);
        }
        if (skip > data.size())
            continue;
        data = data.sliced(skip);
        if (version == 4 && (flags & 0x02) != 0) {
            frameDecoded = withoutUnsynchronisation(data);
            data = frameDecoded;
        }
        total += inflatedBytes(data, limit - total);
        if (total > limit)
            return std::nullopt;
    }
    return total;
}

} // namespace Id3v2Inflation
