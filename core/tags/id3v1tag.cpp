#include "core/tags/id3v1tag.h"

namespace {

constexpr qsizetype titleOffset = 3;
constexpr qsizetype artistOffset = 33;
constexpr qsizetype albumOffset = 63;
constexpr qsizetype yearOffset = 93;
constexpr qsizetype commentOffset = 97;
constexpr qsizetype genreOffset = 127;

QByteArray fieldText(QByteArrayView record, qsizetype offset, qsizetype size)
{
    const QByteArrayView field = record.sliced(offset, size);
    const qsizetype zero = field.indexOf('\0');
    return (zero < 0 ? field : field.first(zero)).toByteArray();
}

} // namespace

Id3v1Tag parseId3v1Record(QByteArrayView record)
{
    if (record.size() != Id3v1Tag::recordSize || !record.startsWith("TAG"))
        return {};
    Id3v1Tag tag;
    tag.tagged = true;
    tag.title = fieldText(record, titleOffset, Id3v1Tag::fieldSize);
    tag.artist = fieldText(record, artistOffset, Id3v1Tag::fieldSize);
    tag.album = fieldText(record, albumOffset, Id3v1Tag::fieldSize);
    tag.year = fieldText(record, yearOffset, Id3v1Tag::yearSize);
    // ID3v1.1 keeps the track in the comment's last byte, behind a zero; ID3v1 knows no
    // track zero, so a zero there is the end of the comment's text.
    const uchar beforeTrack = uchar(record.at(commentOffset + 28));
    const uchar track = uchar(record.at(commentOffset + 29));
    if (beforeTrack == 0 && track != 0)
        tag.track = track;
    tag.genre = uchar(record.at(genreOffset));
    return tag;
}
