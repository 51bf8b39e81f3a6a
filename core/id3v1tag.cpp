#include "id3v1tag.h"

#include <QFile>

namespace {

constexpr qsizetype titleOffset = 3;
constexpr qsizetype artistOffset = 33;

QByteArray fieldText(QByteArrayView record, qsizetype offset)
{
    const QByteArrayView field = record.sliced(offset, Id3v1Tag::fieldSize);
    const qsizetype zero = field.indexOf('\0');
    return (zero < 0 ? field : field.first(zero)).toByteArray();
}

} // namespace

Id3v1Tag parseId3v1Record(QByteArrayView record)
{
    // The marker is compared exactly: "tag" in lower case is no tag.
    if (record.size() != Id3v1Tag::recordSize || !record.startsWith("TAG"))
        return {};
    return {Id3v1Tag::Status::Tagged, fieldText(record, titleOffset),
            fieldText(record, artistOffset)};
}

Id3v1Tag readId3v1Tag(const QString &path)
{
    QFile file(path);
    // Unbuffered, so the 128-byte read below is one read of the file and nothing more.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {Id3v1Tag::Status::CannotOpen, {}, {}};
    const qint64 size = file.size();
    if (size < Id3v1Tag::recordSize || !file.seek(size - Id3v1Tag::recordSize))
        return {};
    const QByteArray record = file.read(Id3v1Tag::recordSize);
    file.close();
    return parseId3v1Record(record);
}
