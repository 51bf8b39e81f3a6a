#pragma once

#include "core/platform/filesystem.h"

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

// Reads the records of many files of one directory: for each file one open, one
// positioning 128 bytes before the end, one 128-byte read, one close. A file shorter than
// 128 bytes, or a read that returns fewer bytes, is untagged. The directory is opened once and each
// file relative to it, which spares the kernel a walk of the whole path for every file;
// where the directory cannot be opened so, each file is read by its full path, the
// directory joined with the name.
class Id3v1DirectoryReader {
public:
    Id3v1DirectoryReader(const platform::FileSystem &fileSystem, QString directory);
    ~Id3v1DirectoryReader();
    Id3v1DirectoryReader(const Id3v1DirectoryReader &) = delete;
    Id3v1DirectoryReader &operator=(const Id3v1DirectoryReader &) = delete;

    // name: the file's name as the file system holds it.
    Id3v1Tag read(const QByteArray &name) const;

private:
    const platform::FileSystem &m_fileSystem;
    QString m_directory;
    platform::DirectoryHandle m_handle;
};
