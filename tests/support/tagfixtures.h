#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// MP3 file contents for the tag tests, written with TagLib where it can write the tag and
// by hand where it cannot (ID3v2.2) or where the bytes must be broken on purpose.
namespace TagFixtures {

// An ID3v2 text frame: its identifier, and its text either in a Unicode encoding or, with
// eightBit set, as raw bytes in a frame marked Latin-1.
struct Frame {
    const char *id;
    QString text;
    enum Encoding { Latin1, Utf16, Utf8 } encoding = Utf16;
    QByteArray eightBit = {};
};

// Audio bytes that hold neither "ID3" nor an MPEG frame sync (no 0xff byte).
QByteArray audio(qsizetype size);
// A rendered ID3v2 tag of version 3 or 4; with a picture size, a front cover (APIC) of that
// many bytes after the text frames.
QByteArray id3v2(int version, const QList<Frame> &frames, qsizetype pictureSize = 0);
// An ID3v2.2 tag, written by hand: each frame's text given as Latin-1 bytes.
QByteArray id3v22(const QList<std::pair<QByteArray, QByteArray>> &frames);
// An ID3v1 record; text fields are the bytes as written.
QByteArray id3v1(const QByteArray &title, const QByteArray &artist, const QByteArray &album = {},
                 int year = 0, int track = 0, int genre = 255);
// An APE tag with text items; values are the bytes as written (UTF-8 or not).
QByteArray ape(const QList<std::pair<QByteArray, QByteArray>> &items);

// The tag with another size in its header (an ID3v2 tag) or its footer (an APE tag at the
// end of the bytes), the frames and items left as they are.
QByteArray declaringId3v2Size(QByteArray tag, qint64 size);
QByteArray declaringApeSize(QByteArray tag, quint32 size);

// Writes a file of `length` bytes that begins with `start` and ends with `end`, a hole in
// between: a sparse file of a gigabyte takes no room on the disk.
bool writeSparse(const QString &path, const QByteArray &start, qint64 length,
                 const QByteArray &end);

} // namespace TagFixtures
