#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <optional>
#include <span>

// Which files the file list shows: the MP3 files alone (the default), or every sound file
// whose tags TagLib reads.
enum class FileKinds {
    Mp3Only,
    Audio,
};

// The container of a sound file as its extension names it; each has its own tag reader.
enum class AudioFormat {
    Mpeg,      // mp3, mp2: ID3v2 at the start, APE and ID3v1 at the end
    Flac,      // Vorbis comment in the metadata blocks, ID3v2 and ID3v1 beside it
    Ogg,       // Vorbis, FLAC, Opus or Speex in Ogg: the first packet tells which
    Opus,      // Opus in Ogg
    Speex,     // Speex in Ogg
    Mp4,       // ilst items in moov/udta/meta
    Asf,       // WMA: the content description objects
    Wav,       // an ID3v2 chunk, then the RIFF INFO chunk
    Aiff,      // an ID3v2 chunk
    Ape,       // Monkey's Audio: APE, then ID3v1, at the end
    WavPack,   // the same
    Musepack,  // the same
    TrueAudio, // the same, and ID3v2 at the start
};

// One extension of the list, lower case without the dot, and its format.
struct AudioExtension {
    QLatin1StringView extension;
    AudioFormat format;
};

// Every extension listed under "all sound files": TagLib 1.13's own list of the files it
// reads tags from, without its video containers (m4v, 3g2) and tracker modules (mod, s3m,
// it, xm), which carry a title at most. The listing, ADDEXTENSIONS and the rename preview
// all go by this one table.
std::span<const AudioExtension> audioExtensions();

// The format of a file named name, by its extension in any letter case; none for a name
// without one of the table's extensions.
std::optional<AudioFormat> audioFormatOfName(QByteArrayView name);

// Whether the file list shows a file named name under kinds: ".mp3" in any letter case for
// Mp3Only, an extension of the table for Audio.
bool isListedName(QByteArrayView name, FileKinds kinds);

// The extension a name ending gives for a listed file, in lower case with its dot
// (".flac" for "Song.FLAC"); ".mp3" under Mp3Only and for a name that has none of the
// table's extensions.
QString listedExtension(QStringView name, FileKinds kinds);
