#pragma once

#include "core/listing/filekinds.h"
#include "core/tags/tagreader.h"

namespace TagLib {
class IOStream;
}

// Reads the tags of one sound file of a known format from a stream, read-only, through
// TagLib's reader for that format, into the one table of fields every format shares:
//  - FLAC and Ogg (Vorbis, Opus, Speex, FLAC): the Vorbis comment; for FLAC then ID3v2
//    and ID3v1;
//  - MP4: the ilst items; ASF: the content description and the WM/ attributes;
//  - WAV: the ID3v2 chunk, then the RIFF INFO chunk; AIFF: the ID3v2 chunk;
//  - MPEG, APE, WavPack, Musepack, TrueAudio: as readRawTagFields() reads them (ID3v2 at
//    the start, then APE, then ID3v1).
// 8-bit text (ID3v1, ID3v2 Latin-1 frames, APE items, RIFF INFO) is kept as bytes for the
// folder's code page; the rest is Unicode.
//
// A stream whose content is not of the format (a file named .flac that holds something
// else, an empty file) or that TagLib cannot read is Untagged, and so is one whose reading
// would take more than a small budget of reads and bytes: no reader ever walks a whole
// file, whatever its headers claim. Never CannotOpen. An ID3v2 tag is read as `reader` says.
RawTagFields readFormatTagFields(AudioFormat format, TagLib::IOStream &stream,
                                 Id3v2Reader reader = Id3v2Reader::Direct);

// The same for a file named name: its format by its extension; a name without one of the
// table's extensions reads as MPEG.
RawTagFields readTagFieldsOfName(QByteArrayView name, TagLib::IOStream &stream,
                                 Id3v2Reader reader = Id3v2Reader::Direct);

// What one file's tag reading may cost at most, past which it has no tags: room for a
// cover picture of several megabytes in any format, far below a whole file of music.
inline constexpr long tagReadBudgetBytes = 16L << 20;
inline constexpr int tagReadBudgetReads = 4096;
