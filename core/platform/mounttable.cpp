/*
 * Turns the text of the kernel's mount table into entries and judges, by type and then by place,
 * whether a mount may hold user files. The table is read whole, cut into lines and each line into
 * fields; these stay views into the text until the three kept ones are decoded into their own
 * bytes. No state passes between calls except a constant set of type names.
 */
#include "core/platform/mounttable.h"

#include <QSet>

#include <optional>

namespace platform {

namespace {

// The kernel's escapes are a backslash and three octal digits; any other backslash is
// kept as it is.
QByteArray unescaped(QByteArrayView field)
{
    if (!field.contains('\\'))
        return field.toByteArray();
    QByteArray bytes;
    bytes.reserve(field.size());
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Three more bytes must follow the backslash, so a cut-off escape at the end stays
        // literal. "\040" gives 4 << 3 = 32, a space. Decoded bytes are not looked at again:
        // "\134040" becomes a backslash and the plain text "040".
        if (field.at(i) == '\\' && i + 3 < field.size() && isOctal(field.at(i + 1)) &&
            isOctal(field.at(i + 2)) && isOctal(field.at(i + 3))) {
            bytes.append(char(((field.at(i + 1) - '0') << 6) | ((field.at(i + 2) - '0') << 3) |
                              (field.at(i + 3) - '0')));
            i += 3;
        } else {
            bytes.append(field.at(i));
        }
    }
    return bytes;
}

// One line: "36 35 98:0 /root /mount/point options [optional fields...] - type source
// super-options". The optional fields end at the lone "-".
std::optional<MountEntry> parseLine(QByteArrayView line)
{
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        // The step past the last byte closes the final field; repeated spaces yield no empty
        // fields.
        if (i == line.size() || line.at(i) == ' ') {
            if (i > start)
                fields.append(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    qsizetype separator = -1;
    // Six fixed fields come first, so a "-" among them is not taken for the separator.
    for (qsizetype i = 6; i < fields.size(); ++i) {
        if (fields.at(i) == "-") {
            separator = i;
            break;
        }
    }
    if (separator < 0 || separator + 2 >= fields.size())
        return std::nullopt;
    // Decoding comes after splitting, or a space in a mount point would shift the later fields.
    return MountEntry{unescaped(fields.at(4)), unescaped(fields.at(separator + 1)),
                      unescaped(fields.at(separator + 2))};
}

bool isBelow(QByteArrayView parent, QByteArrayView path)
{
    // The byte after the prefix must be a slash: "/dev" covers "/dev/shm" but not "/devices".
    return path.startsWith(parent) &&
           (path.size() == parent.size() || path.at(parent.size()) == '/');
}

} // namespace

QList<MountEntry> parseMountInfo(QByteArrayView text)
{
    QList<MountEntry> entries;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        if (std::optional<MountEntry> entry = parseLine(text.sliced(start, end - start)))
            entries.append(std::move(*entry));
        start = end + 1;
    }
    return entries;
}

QList<MountEntry> readMountTable(const FileSystem &fileSystem)
{
    // A machine with thousands of mounts writes some hundred kilobytes.
    constexpr qsizetype tableMaxBytes = 16 * 1024 * 1024;
    // PosixFileSystem refuses a text over the limit, so that gives an empty list, not a partial
    // one.
    const Outcome<QByteArray> table =
        fileSystem.readFile(QByteArrayLiteral("/proc/self/mountinfo"), tableMaxBytes);
    return table ? parseMountInfo(table.value()) : QList<MountEntry>{};
}

bool mayHoldUserFiles(const MountEntry &entry)
{
    static const QSet<QByteArray> pseudo{
        "autofs",     "binfmt_misc", "bpf",      "cgroup",   "cgroup2",    "configfs",
        "debugfs",    "devpts",      "devtmpfs", "efivarfs", "fusectl",    "hugetlbfs",
        "mqueue",     "nsfs",        "proc",     "pstore",   "rpc_pipefs", "rootfs",
        "securityfs", "selinuxfs",   "sysfs",    "tracefs"};
    if (pseudo.contains(entry.fileSystemType))
        return false;
    // Catches types absent from the set: a tmpfs on /dev/shm is refused, one on /tmp passes.
    for (const char *system : {"/dev", "/proc", "/sys", "/var/run", "/var/lock"}) {
        if (isBelow(system, entry.mountPoint))
            return false;
    }
    return true;
}

} // namespace platform
