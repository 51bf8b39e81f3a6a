#pragma once

#include "core/tags/tagreader.h"

#include <QByteArrayView>

#include <iterator>
#include <optional>
#include <utility>

// The ID3v2.4 frame of each field. TagLib gives the frames of ID3v2.2 and 2.3 their
// ID3v2.4 names (TT2 and TIT2 both as TIT2; TYER, with TDAT, as TDRC).
inline constexpr std::pair<TagField, const char *> id3v2FieldFrames[] = {
    {TagField::Artist, "TPE1"}, {TagField::Title, "TIT2"}, {TagField::Album, "TALB"},
    {TagField::Track, "TRCK"},  {TagField::Disc, "TPOS"},  {TagField::Year, "TDRC"},
    {TagField::Genre, "TCON"},
};
static_assert(std::size(id3v2FieldFrames) == tagFieldCount);

// The fields of an ID3v2.3 or 2.4 tag read straight from its bytes, as the same fields come
// out of TagLib 1.13's reading of the tag: each from the first frame of its name with text,
// the frame's values joined by ", " (the genre's first value alone, as TagLib reads "(17)"
// forms), Latin-1 text kept as 8-bit bytes, UTF-16 with or without its byte order mark and
// UTF-8 as UTF-8; the tag's and each frame's unsynchronisation undone, an extended header
// skipped. TagLib builds a whole tag of objects for this: frames of every kind, their texts
// copied and converted twice over; read here, a tag costs the walk over its frames and the
// fields' own bytes.
//
// `tag` is the whole tag as it stands in the file, its header first. Nothing where this
// reader is not sure to read the tag as TagLib does, which then reads it: a version other
// than 2.3 or 2.4, a compressed, encrypted or grouped frame, a 2.2 frame in a 2.3 tag, a text
// encoding TagLib does not know, a genre number it would read by the locale, and a 2.3 year
// that TagLib joins with the date frame (TDAT).
std::optional<PerTagField<TagText>> readId3v2TextFrames(QByteArrayView tag);
