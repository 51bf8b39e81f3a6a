/*
 * Builds tag bytes and whole files in memory for tests that read them back. TagLib renders what it
 * can, and the small converters at the top carry raw bytes in and out of its types. The declaring
 * functions then overwrite only the size field of a finished tag, so a test can make the declared
 * size disagree with the real one.
 */
#include "tests/support/tagfixtures.h"

#include <QFile>

#include <taglib/apetag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>

namespace TagFixtures {

namespace {

QByteArray bytes(const TagLib::ByteVector &vector)
{
    return QByteArray(vector.data(), qsizetype(vector.size()));
}

// Each byte becomes the character of the same value, so a field written back as Latin-1 has the
// very bytes the test gave, whatever encoding they were meant in.
TagLib::String latin1(const QByteArray &text)
{
    return TagLib::String(TagLib::ByteVector(text.constData(), unsigned(text.size())),
                          TagLib::String::Latin1);
}

TagLib::String unicode(const QString &text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

} // namespace

QByteArray audio(qsizetype size)
{
    QByteArray data;
    data.reserve(size);
    // The bytes run from 'a' to 'w' and start over: byte 22 is 'w', byte 23 is 'a' again.
    for (qsizetype i = 0; i < size; ++i)
        data.append(char('a' + i % 23));
    return data;
}

QByteArray id3v2(int version, const QList<Frame> &frames, qsizetype pictureSize)
{
    TagLib::ID3v2::Tag tag;
    for (const Frame &frame : frames) {
        // eightBit wins over the chosen encoding whenever it is not null; an empty but non-null
        // value still counts as set and gives an empty Latin-1 text.
        const TagLib::String::Type encoding =
            !frame.eightBit.isNull()          ? TagLib::String::Latin1
            : frame.encoding == Frame::Latin1 ? TagLib::String::Latin1
            : frame.encoding == Frame::Utf8   ? TagLib::String::UTF8
                                              : TagLib::String::UTF16;
        auto *text = new TagLib::ID3v2::TextIdentificationFrame(frame.id, encoding);
        text->setText(!frame.eightBit.isNull() ? latin1(frame.eightBit) : unicode(frame.text));
        // The tag takes ownership of the frame and deletes it, so nothing is freed here.
        tag.addFrame(text);
    }
    if (pictureSize > 0) {
        auto *picture = new TagLib::ID3v2::AttachedPictureFrame;
        picture->setMimeType("image/jpeg");
        picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        picture->setPicture(TagLib::ByteVector(unsigned(pictureSize), char(0x5a)));
        tag.addFrame(picture);
    }
    // Any version other than 3 is rendered as version 4.
    return bytes(tag.render(version == 3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4));
}

QByteArray id3v22(const QList<std::pair<QByteArray, QByteArray>> &frames)
{
    QByteArray body;
    for (const auto &[id, text] : frames) {
        const qsizetype size = text.size() + 1; // the encoding byte, 0 for Latin-1
        body += id;
        // Three bytes, highest first, as ID3v2.2 has them: a text of 5 bytes gives size 6, written
        // 00 00 06. The identifier is copied as it is, so it must be three bytes long.
        body += char(size >> 16);
        body += char(size >> 8);
        body += char(size);
        body += '\0';
        body += text;
    }
    body += QByteArray(16, '\0'); // padding
    const qsizetype size = body.size();
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    QByteArray header("ID3\x02\x00\x00", 6);
    // The tag size is written in four bytes of 7 bits each and leaves out the 10-byte header: a
    // body of 300 bytes is 2 * 128 + 44, written 00 00 02 2c.
    for (int shift = 21; shift >= 0; shift -= 7)
        header += char((size >> shift) & 0x7f);
    return header + body;
}

QByteArray id3v1(const QByteArray &title, const QByteArray &artist, const QByteArray &album,
                 int year, int track, int genre)
{
    TagLib::ID3v1::Tag tag;
    tag.setTitle(latin1(title));
    tag.setArtist(latin1(artist));
    tag.setAlbum(latin1(album));
    tag.setYear(unsigned(year));
    tag.setTrack(unsigned(track));
    tag.setGenreNumber(unsigned(genre));
    return bytes(tag.render());
}

QByteArray ape(const QList<std::pair<QByteArray, QByteArray>> &items)
{
    // TagLib writes the frame and the items with a stand-in of the right length; the bytes
    // of each value are put in its place afterwards, as TagLib would not keep bytes that
    // are not UTF-8.
    TagLib::APE::Tag tag;
    QList<QByteArray> standIns;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QByteArray standIn = QByteArray::number(i).rightJustified(
            std::max<qsizetype>(items.at(i).second.size(), 2), '#');
        standIns.append(standIn);
        tag.addValue(latin1(items.at(i).first), latin1(standIn));
    }
    QByteArray rendered = bytes(tag.render());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QByteArray key = items.at(i).first + '\0' + standIns.at(i);
        const qsizetype at = rendered.indexOf(key);
        Q_ASSERT(at >= 0);
        rendered.replace(at + items.at(i).first.size() + 1, standIns.at(i).size(),
                         items.at(i).second.leftJustified(standIns.at(i).size(), '\0'));
    }
    return rendered;
}

// The size sits in bytes 6 to 9, 7 bits in each, highest first: 200 becomes 00 00 01 48. Bits
// above the 28th are dropped.
QByteArray declaringId3v2Size(QByteArray tag, qint64 size)
{
    for (int i = 0; i < 4; ++i)
        tag[6 + i] = char((size >> (7 * (3 - i))) & 0x7f);
    return tag;
}

// The footer is the last 32 bytes and its size field starts at byte 12, lowest byte first. In a
// tag of 100 bytes that is byte 80, and 0x1234 is written 34 12 00 00.
QByteArray declaringApeSize(QByteArray tag, quint32 size)
{
    const qsizetype at = tag.size() - 32 + 12;
    for (int i = 0; i < 4; ++i)
        tag[at + i] = char((size >> (8 * i)) & 0xff);
    return tag;
}

// Resizing makes the hole but leaves the position after the start, hence the seek. For a length of
// 1000 and an end of 128 bytes, the file grows to 872 and the end fills 872 to 999. The length
// must cover both parts, or the resize cuts into the start.
bool writeSparse(const QString &path, const QByteArray &start, qint64 length, const QByteArray &end)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(start) == start.size() &&
           file.resize(length - end.size()) && file.seek(length - end.size()) &&
           file.write(end) == end.size();
}

} // namespace TagFixtures
