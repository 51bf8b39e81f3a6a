#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The ID3v1 record: the last 128 bytes of an MP3 file. Only its marker, title and artist
// are used; album, year, comment and genre are left alone.
struct Id3v1Tag {
    static constexpr qsizetype recordSize = 128;
    static constexpr qsizetype fieldSize = 30;

    enum class Status {
        Tagged,     // the record begins with the marker "TAG"
        Untagged,   // no marker, or fewer than 128 bytes could be read
        CannotOpen, // the file could not be opened at all
    };

    Status status = Status::Untagged;
    // Each field's bytes up to its first zero byte, or all 30 bytes when it holds none;
    // not trimmed and not decoded. Empty unless the status is Tagged.
    QByteArray title;
    QByteArray artist;
};

// Reads a record from exactly 128 bytes; any other size is untagged, so bytes that were
// never read cannot pass for a marker or a field.
Id3v1Tag parseId3v1Record(QByteArrayView record);

// Reads the record of one file: one open, one positioning 128 bytes before the end, one
// 128-byte read, one close. A file shorter than 128 bytes, or a read that returns fewer
// bytes, is untagged.
Id3v1Tag readId3v1Tag(const QString &path);
