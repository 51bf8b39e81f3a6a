#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <optional>

// TagLib 1.13 inflates a compressed ID3v2 frame without a bound: a frame of a few hundred
// bytes can cost it gigabytes. Before TagLib reads a tag, this walks the tag's frames and
// counts what the compressed ones inflate to, keeping none of it.
namespace Id3v2Inflation {

// The most the compressed frames of one tag may inflate to, together.
inline constexpr std::int64_t maxInflatedSize = 16 * 1024 * 1024;

// The bytes the compressed frames of the ID3v2 tag inflate to, for a tag given whole as it
// stands in the file (its 10-byte header first); nothing when they inflate to more than
// `limit`. A frame that does not inflate counts what it gave before it broke off; a tag
// of version 2.2 has no compressed frames.
std::optional<std::int64_t> inflatedSize(QByteArrayView tag, std::int64_t limit = maxInflatedSize);

} // namespace Id3v2Inflation
