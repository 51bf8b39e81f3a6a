#include "core/tags/id3v2inflation.h"

#include "core/tags/id3v2framewalk.h"

#include <QByteArray>

#include <array>
#include <zlib.h>

namespace Id3v2Inflation {

namespace {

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

bool isChapterFrame(QByteArrayView id)
{
    return id == "CHAP" || id == "CTOC";
}

// Adds what the frames of one walk inflate to, the frames of chapter frames among them;
// false once the tag is one TagLib must not read.
class Count {
public:
    Count(const Id3v2::TagFrames &tag, std::int64_t limit) : m_tag(tag), m_limit(limit) {}

    bool add(const Id3v2::Frame &frame, int depth)
    {
        if (frame.encrypted) // TagLib keeps such a frame as it is
            return true;
        const bool chapter = isChapterFrame(frame.id);
        if (frame.compressed) {
            if (chapter)
                return false;
            QByteArray storage;
            m_total += inflatedBytes(Id3v2::compressedBytes(frame, storage), m_limit - m_total);
            return m_total <= m_limit;
        }
        if (!chapter)
            return true;
        if (depth >= maxChapterDepth)
            return false;
        QByteArray storage;
        bool ok = true;
        m_tag.walkEmbedded(Id3v2::frameFields(frame, storage), frame.id == "CTOC",
                           [&](const Id3v2::Frame &embedded) {
                               ok = add(embedded, depth + 1);
                               return ok;
                           });
        return ok;
    }

    std::int64_t total() const { return m_total; }

private:
    const Id3v2::TagFrames &m_tag;
    const std::int64_t m_limit;
    std::int64_t m_total = 0;
};

} // namespace

std::optional<std::int64_t> inflatedSize(QByteArrayView tag, std::int64_t limit)
{
    const std::optional<Id3v2::TagFrames> frames = Id3v2::TagFrames::of(tag);
    if (!frames)
        return 0;
    Count count(*frames, limit);
    bool ok = true;
    frames->walk([&](const Id3v2::Frame &frame) {
        ok = count.add(frame, 0);
        return ok;
    });
    if (!ok)
        return std::nullopt;
    return count.total();
}

} // namespace Id3v2Inflation
