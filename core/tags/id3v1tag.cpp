#include "core/tags/id3v1tag.h"

#include "core/base/pathjoin.h"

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

namespace {

// Reads the record at the end of a file, name relative to directory.
Id3v1Tag readRecordAt(const platform::FileSystem &fileSystem,
                      const platform::DirectoryHandle &directory, const QByteArray &name)
{
    char record[Id3v1Tag::recordSize];
    const Outcome<qsizetype> got = fileSystem.readEnd(directory, name, record);
    // A directory in a file's place counts as a file that cannot be opened.
    if (!got)
        return {Id3v1Tag::Status::CannotOpen, {}, {}};
    if (got.value() != Id3v1Tag::recordSize)
        return {};
    return parseId3v1Record(QByteArrayView(record, Id3v1Tag::recordSize));
}

} // namespace

Id3v1DirectoryReader::Id3v1DirectoryReader(const platform::FileSystem &fileSystem,
                                           QString directory)
    : m_fileSystem(fileSystem), m_directory(std::move(directory)),
      m_handle(fileSystem.openDirectory(QFile::encodeName(m_directory)))
{}

Id3v1DirectoryReader::~Id3v1DirectoryReader() = default;

Id3v1Tag Id3v1DirectoryReader::read(const QByteArray &name) const
{
    if (!m_handle.isOpen())
        return readRecordAt(m_fileSystem, m_handle, joinPath(QFile::encodeName(m_directory), name));
    return readRecordAt(m_fileSystem, m_handle, name);
}
