#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The ID3v1 record: the last 128 bytes of an MP3 file. After the marker "TAG" come the
// title, the artist and the album (30 bytes each), the year (4), the comment (30, whose
// last two bytes are a zero and the track number in ID3v1.1) and the genre's number.
struct Id3v1Tag {
    static constexpr qsizetype recordSize = 128;
    static constexpr qsizetype fieldSize = 30;
    static constexpr qsizetype yearSize = 4;

    bool tagged = false; // the record begins with the marker "TAG"
    // Each text field's bytes up to its first zero byte, or all of them when it holds
    // none; not trimmed and not decoded. Empty unless tagged.
    QByteArray title;
    QByteArray artist;
    QByteArray album;
    QByteArray year;
    int track = 0;   // ID3v1.1; 0 for none
    int genre = 255; // the genre's number; 255 is no genre
};

// Reads a record from exactly 128 bytes; any other size is untagged, so bytes that were
// never read cannot pass for a marker or a field. The marker is compared exactly: "tag" in
// lower case is no tag.
Id3v1Tag parseId3v1Record(QByteArrayView record);
