#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

// The frames of an ID3v2.3 or 2.4 tag, found where TagLib 1.13 finds them, so that what is
// read straight from a tag's bytes (the common text frames, the count of what compressed
// frames inflate to) sees the frames TagLib would read, one for one: with its readings of
// sizes that are not synch-safe, of ID3v2.4 frame sizes written as in 2.3, of the extended
// header, the footer and the padding, and its end of the walk at the first bytes it takes
// for no frame. Sizes and positions are TagLib's 32-bit unsigned numbers, wrapping where
// its own do.
namespace Id3v2 {

inline constexpr std::uint32_t tagHeaderSize = 10;
inline constexpr std::uint32_t frameHeaderSize = 10;

// The bytes from index, at most length of them, both cut to what there is (as TagLib's
// ByteVector::mid takes them).
QByteArrayView cut(QByteArrayView bytes, std::uint32_t index, std::uint32_t length = UINT32_MAX);

// A big-endian number of up to four bytes from index, fewer where the bytes end there; 0
// past their end.
std::uint32_t bigEndianNumber(QByteArrayView bytes, std::uint32_t index, std::uint32_t length = 4);

// A size that should be synch-safe (seven bits a byte) from the first four bytes or fewer;
// read as an ordinary big-endian number where a byte has its top bit set.
std::uint32_t synchSafeNumber(QByteArrayView bytes);

// Unsynchronisation undone: every 0xff followed by 0x00 loses the 0x00.
QByteArray withoutUnsynchronisation(QByteArrayView bytes);

// One frame as TagLib takes it from the tag.
struct Frame {
    // Four characters; three where an ID3v2.3 tag holds a 2.2 name ended by a zero byte,
    // which TagLib reads as that 2.2 frame.
    QByteArrayView id;
    std::uint32_t size = 0; // the size after its header
    bool compressed = false;
    bool encrypted = false;
    bool grouped = false;             // a group byte precedes the data
    bool dataLengthIndicator = false; // ID3v2.4: four bytes of the data's length precede it
    bool unsynchronised = false;      // ID3v2.4: the frame's data is read with it undone
    // From the frame's header to the end of the bytes walked: TagLib hands a frame all of
    // them, and a frame's reading may run past its own size.
    QByteArrayView bytes;
};

// What the frame's own reader gets of the frame (TagLib's Frame::fieldData) where it is not
// compressed: the data after the header, and after a data length indicator as many bytes as
// that says, with a frame's unsynchronisation undone into storage.
QByteArrayView frameFields(const Frame &frame, QByteArray &storage);

// The bytes of a compressed frame that TagLib inflates: from the end of the four bytes of
// its length to the end of the bytes walked (or of the frame's own data, where it is
// unsynchronised), which may run past the frame; decoded into storage where unsynchronised.
QByteArrayView compressedBytes(const Frame &frame, QByteArray &storage);

// How a walk of frames ended.
enum class WalkEnd {
    Finished, // at the padding or at the end of the frames
    Broken,   // at bytes TagLib takes for no frame: it keeps the frames before them and stops
    Stopped,  // the visitor asked to stop
};

// The frame area of one ID3v2.3 or 2.4 tag as TagLib reads it.
class TagFrames {
public:
    // `tag` is the whole tag as it stands in the file, its header first. Nothing where the
    // header is not one of version 3 or 4, or the bytes stop before the header's size.
    static std::optional<TagFrames> of(QByteArrayView tag);

    int version() const { return m_version; }
    bool unsynchronised() const { return m_unsynchronised; }

    // Calls visit(frame) for each frame in the tag's order until it returns false.
    template <typename Visit> WalkEnd walk(Visit visit) const
    {
        return walkFrames(m_data, m_start, m_end, true, m_version, m_unsynchronised, visit);
    }

    // The frames a chapter frame (CHAP) or a table of contents (CTOC) embeds, walked as
    // TagLib walks them from its fields: after the element identifier and the times, or
    // the flags and the child identifiers.
    template <typename Visit>
    WalkEnd walkEmbedded(QByteArrayView fields, bool tableOfContents, Visit visit) const
    {
        const std::optional<std::uint32_t> start = embeddedStart(fields, tableOfContents);
        if (!start)
            return WalkEnd::Finished;
        // TagLib subtracts the start from the size and walks from the start below that
        // length: the frames end that much before the fields do.
        const std::uint32_t length = std::uint32_t(fields.size()) - *start;
        if (length < frameHeaderSize)
            return WalkEnd::Finished;
        const QByteArrayView from = cut(fields, *start);
        return walkFrames(from, 0, length, false, m_version, m_unsynchronised, visit);
    }

    // The frame TagLib finds at the start of `bytes`, or nothing where it takes them for no
    // frame.
    static std::optional<Frame> frameAt(QByteArrayView bytes, int version, bool tagUnsynchronised);

private:
    static std::optional<std::uint32_t> embeddedStart(QByteArrayView fields, bool tableOfContents);

    // Frames from `position` while it stays below `end` minus a frame header's size (as
    // unsigned numbers: an end below that size leaves no bound but the bytes themselves).
    template <typename Visit>
    static WalkEnd walkFrames(QByteArrayView data, std::uint32_t position, std::uint32_t end,
                              bool paddingEnds, int version, bool tagUnsynchronised, Visit visit)
    {
        while (position < std::uint32_t(end - frameHeaderSize)) {
            // TagLib reads a zero byte past the end.
            if (paddingEnds && (position >= std::uint32_t(data.size()) || data[position] == 0))
                return WalkEnd::Finished;
            const std::optional<Frame> frame =
                frameAt(cut(data, position), version, tagUnsynchronised);
            if (!frame)
                return WalkEnd::Broken;
            if (!visit(*frame))
                return WalkEnd::Stopped;
            position += frame->size + frameHeaderSize;
        }
        return WalkEnd::Finished;
    }

    QByteArray m_decoded; // the frames of a 2.3 tag unsynchronised as a whole, undone
    QByteArrayView m_data;
    std::uint32_t m_start = 0;
    std::uint32_t m_end = 0;
    int m_version = 0;
    bool m_unsynchronised = false;
};

} // namespace Id3v2
