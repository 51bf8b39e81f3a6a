/*
 * Makes the uniquely named directory a benchmark run works in, and turns SIGINT and SIGTERM into a
 * flag that long loops poll. The constructor rejects a memory file system before it makes the
 * directory, and the destructor deletes the whole tree. throwIfInterrupted() links the two: its
 * exception unwinds the stack, so the destructor runs, which a signal's default action would
 * prevent.
 */
#include "bench/scratchdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <linux/magic.h>
#include <stdexcept>
#include <sys/vfs.h>

namespace {

// A signal handler may portably write only a few kinds of object, this type among them, so the
// handler just sets it.
volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int)
{
    g_interrupted = 1;
}

QString fileSystemName(long type)
{
    switch (type) {
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
        return QStringLiteral("ext2/3/4");
    case XFS_SUPER_MAGIC:
        return QStringLiteral("xfs");
    case BTRFS_SUPER_MAGIC:
        return QStringLiteral("btrfs");
    case TMPFS_MAGIC:
        return QStringLiteral("tmpfs");
    case RAMFS_MAGIC:
        return QStringLiteral("ramfs");
    case OVERLAYFS_SUPER_MAGIC:
        return QStringLiteral("overlay");
    default:
        // Other types show as their number in hex: 255 gives "0xff".
        return QStringLiteral("0x%1").arg(quint64(type), 0, 16);
    }
}

} // namespace

ScratchDirectory::ScratchDirectory(const QString &parent)
{
    // Comes first because statfs needs an existing path. A parent created here stays behind, as
    // the destructor removes only m_path.
    if (!QDir().mkpath(parent))
        throw std::runtime_error("cannot create " + parent.toStdString());
    struct statfs info {};
    if (statfs(QFile::encodeName(parent).constData(), &info) != 0)
        throw std::runtime_error("cannot statfs " + parent.toStdString());
    if (info.f_type == TMPFS_MAGIC || info.f_type == RAMFS_MAGIC)
        throw std::runtime_error(parent.toStdString() +
                                 " is on a memory file system; set KOLVANE_BENCH_DIR to a "
                                 "directory on a disk");
    m_fileSystem = fileSystemName(long(info.f_type));

    // mkdtemp overwrites the six X in place, hence a writable buffer.
    QByteArray templ =
        QFile::encodeName(QDir(parent).absoluteFilePath(QStringLiteral("kolvane-bench-XXXXXX")));
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("cannot create a directory in " + parent.toStdString());
    m_path = QFile::decodeName(templ);
}

ScratchDirectory::~ScratchDirectory()
{
    QDir(m_path).removeRecursively();
}

void ScratchDirectory::catchInterrupts()
{
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

bool ScratchDirectory::interruptRequested()
{
    return g_interrupted != 0;
}

void throwIfInterrupted()
{
    if (ScratchDirectory::interruptRequested())
        throw std::runtime_error("interrupted");
}

QString ScratchDirectory::parentFor(const QString &given)
{
    if (!given.isEmpty())
        return given;
    const QString fromEnvironment = qEnvironmentVariable("KOLVANE_BENCH_DIR");
    // A variable set to nothing counts as unset.
    return fromEnvironment.isEmpty() ? QCoreApplication::applicationDirPath() : fromEnvironment;
}

QString ScratchDirectory::csvFileFor(const QString &given, const QString &name)
{
    return given.isEmpty() ? QCoreApplication::applicationDirPath() + u'/' + name : given;
}
