/*
 * Gives a test a folder of its own, fills it with files and reads it back for comparison, then
 * deletes it with all its contents. One set of methods takes names as QString; the raw set works
 * on bytes through system calls, for names that QString may not carry unchanged. Files written
 * without content hold their own name, which lets traced() show where each one came from after a
 * rename. Failed writes throw, while failed reads give empty results.
 */
#include "tests/support/tempdirectory.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

TempDirectory::TempDirectory() = default;

TempDirectory::TempDirectory(const QString &parent)
    : m_dir(QDir(parent).filePath(QStringLiteral("kolvane-test-XXXXXX")))
{}

namespace {

// Returns 0 even when a removal fails, since any other value would stop the walk and leave the
// remaining entries behind.
int removeEntry(const char *path, const struct stat *, int, struct FTW *where)
{
    // The directory itself stays for QTemporaryDir.
    if (where->level > 0)
        ::remove(path);
    return 0;
}

} // namespace

// FTW_DEPTH visits a folder after its contents, when it is empty and can be removed. FTW_PHYS does
// not follow symbolic links, so a link is deleted and its target outside the folder is left alone.
TempDirectory::~TempDirectory()
{
    if (!isValid())
        return;
    // A test may have taken the write permission away; give it back so entries can go.
    ::chmod(QFile::encodeName(path()).constData(), 0700);
    ::nftw(QFile::encodeName(path()).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void TempDirectory::write(const QString &name, const QByteArray &content)
{
    // A name below folders ("Кино/1988/01.mp3") makes them as it goes.
    if (const qsizetype slash = name.lastIndexOf(u'/'); slash > 0)
        QDir(path()).mkpath(name.left(slash));
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write test file " + name.toStdString());
    // Null and empty differ here: null content writes the name itself in UTF-8, while an empty but
    // non-null array makes an empty file.
    file.write(content.isNull() ? name.toUtf8() : content);
}

void TempDirectory::writeAll(const QStringList &names)
{
    for (const QString &name : names)
        write(name);
}

QByteArray TempDirectory::read(const QString &name) const
{
    QFile file(filePath(name));
    // A missing file, an unreadable one and a folder all read as empty, just as an empty file
    // does.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList TempDirectory::entries() const
{
    QStringList names = QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    // Sorted by character code, so "B" comes before "a" whatever the locale.
    names.sort(Qt::CaseSensitive);
    return names;
}

QMap<QString, QByteArray> TempDirectory::contents() const
{
    QMap<QString, QByteArray> result;
    for (const QString &name : entries())
        result.insert(name, read(name));
    return result;
}

QStringList TempDirectory::traced() const
{
    QStringList result;
    const QMap<QString, QByteArray> files = contents();
    // After a.mp3 is renamed to b.mp3 the entry reads "b.mp3<-a.mp3". The map is ordered by name,
    // so the result can be compared as a whole.
    for (auto it = files.begin(); it != files.end(); ++it)
        result.append(it.key() + QStringLiteral("<-") + QString::fromUtf8(it.value()));
    return result;
}

void TempDirectory::writeRaw(const QByteArray &name, const QByteArray &content)
{
    const QByteArray filePath = QFile::encodeName(path()) + '/' + name;
    // O_EXCL makes an existing name an error, so a test cannot overwrite one of its files
    // unnoticed.
    const int fd = ::open(filePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, content.constData(), size_t(content.size())) != content.size())
        throw std::runtime_error("cannot write test file " + name.toStdString());
    ::close(fd);
}

void TempDirectory::makeRawFolder(const QByteArray &name)
{
    if (::mkdir(rawPath(name).constData(), 0755) != 0)
        throw std::runtime_error("cannot make test folder " + name.toStdString());
}

QByteArray TempDirectory::rawPath(const QByteArray &name) const
{
    const QByteArray directory = QFile::encodeName(path());
    // An empty name stands for the directory itself, without a trailing slash.
    return name.isEmpty() ? directory : directory + '/' + name;
}

QMap<QByteArray, QByteArray> TempDirectory::rawContents() const
{
    QMap<QByteArray, QByteArray> result;
    const QByteArray directory = QFile::encodeName(path());
    DIR *dir = ::opendir(directory.constData());
    if (!dir)
        return result;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray entryPath = directory + '/' + name;
        struct stat info {};
        // lstat looks at the link and not at its target, so a dangling link is still listed.
        if (::lstat(entryPath.constData(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            result.insert(name, "<directory>");
        } else if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t length = ::readlink(entryPath.constData(), target, sizeof target);
            // readlink adds no terminating null, so the length is passed on; a failed call gives
            // "-> " with nothing after it.
            result.insert(name, "-> " + QByteArray(target, length < 0 ? 0 : length));
        } else {
            QByteArray content;
            const int fd = ::open(entryPath.constData(), O_RDONLY | O_CLOEXEC);
            char buffer[4096];
            // A failed open skips the loop, and the file is listed with empty content.
            for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
                content.append(buffer, got);
            if (fd >= 0)
                ::close(fd);
            result.insert(name, content);
        }
    }
    ::closedir(dir);
    return result;
}
