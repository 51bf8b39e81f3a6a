#pragma once

#include "core/platform/filesystem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The mounted file systems as the kernel's mount table lists them. Reading the table asks
// none of the file systems anything, so a mount that does not answer (a network share gone
// away, a FUSE daemon that hangs) cannot hold up whoever reads it.
namespace platform {

struct MountEntry {
    QByteArray mountPoint;     // the file system's own bytes, escapes decoded
    QByteArray fileSystemType; // "ext4", "vfat", "fuse.sshfs"...
    QByteArray device;         // what is mounted: "/dev/sda1", a share, a daemon's name

    bool operator==(const MountEntry &) const = default;
};

// The entries of a /proc/self/mountinfo text, in its order. The kernel writes a space, a
// tab, a line feed and a backslash in its fields as octal escapes ("\040"); they are
// decoded. A line that does not have the table's form is left out.
QList<MountEntry> parseMountInfo(QByteArrayView text);

// This process's mount table; empty where it cannot be read.
QList<MountEntry> readMountTable(const FileSystem &fileSystem);

// Whether a mount can hold the user's files: not one of the system's pseudo file systems
// (proc, sysfs, cgroup...), not below /dev, /proc, /sys, /var/run or /var/lock, where
// only such mounts sit.
bool mayHoldUserFiles(const MountEntry &entry);

} // namespace platform
