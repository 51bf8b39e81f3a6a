#include "core/id3v1tag.h"

#include "core/worklists.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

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

#ifdef Q_OS_UNIX

namespace {

// The four system calls themselves: QFile adds two stat calls per file (one as it opens,
// one for the size) and a file engine, which at 100,000 files nearly triples the time of
// the tag command. Takes the descriptor of an open directory (or AT_FDCWD) and a path
// relative to it.
Id3v1Tag readRecordAt(int directoryFd, const QByteArray &path)
{
    // Non-blocking, so that a pipe put in a file's place cannot hang the command; regular
    // files ignore the flag.
    const int fd = ::openat(directoryFd, path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {Id3v1Tag::Status::CannotOpen, {}, {}};
    char record[Id3v1Tag::recordSize];
    ssize_t got = -1;
    // A file shorter than the record fails the positioning and is untagged.
    if (::lseek(fd, -Id3v1Tag::recordSize, SEEK_END) >= 0) {
        do {
            got = ::read(fd, record, sizeof record);
        } while (got < 0 && errno == EINTR);
    }
    const int error = errno;
    ::close(fd);
    // A directory opens but does not read; like QFile, take it as a file that cannot be
    // opened.
    if (got < 0 && error == EISDIR)
        return {Id3v1Tag::Status::CannotOpen, {}, {}};
    if (got != Id3v1Tag::recordSize)
        return {};
    return parseId3v1Record(QByteArrayView(record, Id3v1Tag::recordSize));
}

} // namespace

Id3v1Tag readId3v1Tag(const QString &path)
{
    return readRecordAt(AT_FDCWD, QFile::encodeName(path));
}

Id3v1DirectoryReader::Id3v1DirectoryReader(QString directory) : m_directory(std::move(directory))
{
#ifdef O_PATH
    // A handle for lookups only: it needs no read permission on the directory, just as the
    // full paths do not.
    constexpr int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    m_fd = ::open(QFile::encodeName(m_directory).constData(), flags);
}

Id3v1DirectoryReader::~Id3v1DirectoryReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Id3v1Tag Id3v1DirectoryReader::read(const QString &name) const
{
    if (m_fd < 0)
        return readId3v1Tag(WorkLists::joinPath(m_directory, name));
    return readRecordAt(m_fd, QFile::encodeName(name));
}

#else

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

Id3v1DirectoryReader::Id3v1DirectoryReader(QString directory) : m_directory(std::move(directory)) {}

Id3v1DirectoryReader::~Id3v1DirectoryReader() = default;

Id3v1Tag Id3v1DirectoryReader::read(const QString &name) const
{
    return readId3v1Tag(WorkLists::joinPath(m_directory, name));
}

#endif
