#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <optional>

// TagLib 1.13 inflates a compressed ID3v2 frame without a bound: a frame of a few hundred
// bytes can cost it gigabytes. And it reads the frames that chapter frames (CHAP, CTOC)
// embed, which may be chapter frames again, by calling itself once for each, with no bound
// on the depth but the thread's stack. Before TagLib reads a tag, this walks the tag's frames
// as TagLib will (core/tags/id3v2framewalk.h) and counts what the compressed ones inflate to,
// keeping none of it.
namespace Id3v2Inflation {

// The most the compressed frames of one tag may inflate to, together.
inline constexpr std::int64_t maxInflatedSize = 16 * 1024 * 1024;
// The most chapter frames one within another that a tag may hold (real tags hold one: the
// chapters, each with its title and picture, beside a table of contents).
inline constexpr int maxChapterDepth = 4;

// The bytes the compressed frames of the ID3v2 tag inflate to, for a tag given whole as it
// stands in the file (its 10-byte header first): TagLib inflates such a frame from its
// data to the end of the tag, past the frame where the stream goes on. Nothing when they
// inflate to more than `limit`, when chapter frames nest deeper than maxChapterDepth, or
// when a chapter frame is compressed itself (its embedded frames cannot be counted without
// inflating it). A frame that does not inflate counts what it gave before it broke off; a
// tag of version 2.2 has no compressed frames.
std::optional<std::int64_t> inflatedSize(QByteArrayView tag, std::int64_t limit = maxInflatedSize);

} // namespace Id3v2Inflation
