#include "core/textfile.h"

#include "core/eightbittext.h"
#include "core/kolvaneerror.h"
#include "core/messages.h"
#include "core/outcome.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor however the reading ends.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("это папка");
    if (S_ISFIFO(mode))
        return QStringLiteral("это именованный канал");
    if (S_ISSOCK(mode))
        return QStringLiteral("это сокет");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("это устройство");
    return QStringLiteral("это не файл с данными");
}

[[noreturn]] void failWithErrno(const QString &path, int error)
{
    throw KolvaneError(Messages::cannotReadFile(path, Failure::fromErrno(error).reason));
}

// The file's bytes, at most namesFileMaxBytes + 1 of them. Opened without blocking: QFile
// would wait for ever on a named pipe that nobody writes to. Only a regular file is read,
// so a device such as /dev/zero cannot fill the memory either.
QByteArray readRegularFile(const QString &path)
{
    const Descriptor file{
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0)
        failWithErrno(path, errno);
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        failWithErrno(path, errno);
    if (!S_ISREG(status.st_mode))
        throw KolvaneError(Messages::namesFileNotRegular(path, kindOf(status.st_mode)));
    if (status.st_size > namesFileMaxBytes)
        throw KolvaneError(Messages::namesFileTooLarge(path));

    // The file may grow while it is read: one byte beyond the limit is enough to tell.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > namesFileMaxBytes)
                break;
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, namesFileMaxBytes + 1));
        }
        const ssize_t got = ::read(file.fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failWithErrno(path, errno);
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > namesFileMaxBytes)
        throw KolvaneError(Messages::namesFileTooLarge(path));
    bytes.truncate(filled);
    return bytes;
}

// The text rules, in one pass: no NUL character, no line longer than the limit. They are
// checked on the decoded text, since a UTF-16 file is half zero bytes. A character beyond
// the 16-bit range counts once.
void checkNamesText(const QString &path, const QString &text)
{
    qsizetype line = 1;
    qsizetype length = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            ++line;
            length = 0;
        } else if (c.unicode() == 0) {
            throw KolvaneError(Messages::namesFileHasNul(path));
        } else if (!c.isLowSurrogate() && ++length > namesFileMaxLineLength) {
            throw KolvaneError(Messages::namesFileLineTooLong(path, line));
        }
    }
}

} // namespace

QString namesTextFromBytes(const QByteArray &bytes)
{
    QString text;
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        // The decoder skips the byte-order mark itself.
        QStringDecoder decoder(*bom, QStringDecoder::Flag::Stateless);
        text = decoder.decode(bytes);
    } else {
        text = decodeEightBit(bytes);
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString readNamesTextFile(const QString &path)
{
    QString text = namesTextFromBytes(readRegularFile(path));
    checkNamesText(path, text);
    return text;
}
