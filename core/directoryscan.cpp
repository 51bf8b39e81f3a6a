#include "core/directoryscan.h"

#include "core/naturalsortkey.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <numeric>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Names in natural order (core/naturalsortkey.h), ties by code units.
// A sort of 100,000 names is bound by memory access rather than by comparing, so the keys
// share one buffer and each entry carries the first 16 bytes of its key inline: most
// comparisons never leave the array.
void sortByFoldedCodeUnits(QStringList &names)
{
    struct Entry {
        quint64 high;
        quint64 low;
        quint32 offset;
        quint32 length;
        qsizetype index;
    };
    std::vector<char> keys;
    keys.reserve(size_t(names.size()) * 24);
    std::vector<Entry> entries;
    entries.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const size_t offset = keys.size();
        appendNaturalSortKey(keys, names.at(i));
        const size_t length = keys.size() - offset;
        unsigned char prefix[16] = {};
        std::memcpy(prefix, keys.data() + offset, std::min<size_t>(16, length));
        quint64 high = 0, low = 0;
        for (int b = 0; b < 8; ++b) {
            high = high << 8 | prefix[b];
            low = low << 8 | prefix[8 + b];
        }
        entries.push_back({high, low, quint32(offset), quint32(length), i});
    }
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const int c = std::memcmp(keys.data() + a.offset, keys.data() + b.offset,
                                  std::min(a.length, b.length));
        if (c != 0)
            return c < 0;
        if (a.length != b.length)
            return a.length < b.length;
        return names.at(a.index) < names.at(b.index);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const Entry &entry : entries)
        sorted.append(names.at(entry.index));
    names.swap(sorted);
}

// Names in alphabetical order without regard to case, numbers by their value. Not QCollator
// (not even with its numeric mode): at 100,000 names its ICU sort keys alone cost more than
// reading the directory, in every locale but C. Case-folded code units are alphabetical for Latin
// and Cyrillic letters, with ё folded to е as Russian dictionaries order it. Ties (names equal but
// for letter case) fall back to code points, so the order never depends on the order the directory
// listed them in, nor on the user's locale.
void sortIgnoringCase(QStringList &names)
{
    sortByFoldedCodeUnits(names);
}

#ifdef Q_OS_UNIX

bool hasMp3Extension(const char *name, size_t length)
{
    return length >= 4 && strncasecmp(name + length - 4, ".mp3", 4) == 0;
}

// The directory read by hand: QDir and QDirIterator build a QFileInfo and match a
// wildcard expression for every entry, which at 100,000 entries costs several times the
// reading itself. The entry type from readdir answers for most entries; only links and
// entries of unknown type cost a stat. Either list may be left out.
void listEntries(const QString &directory, QStringList *mp3Files, QStringList *subdirectories)
{
    DIR *dir = ::opendir(QFile::encodeName(directory).constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        // Dot files are hidden; this also leaves out "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        const size_t length = std::strlen(entry->d_name);
        const bool mp3Name = mp3Files && hasMp3Extension(entry->d_name, length);
        if (!mp3Name && !subdirectories)
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            // A link counts by what it leads to; a broken one does not count.
            struct stat info {};
            type = ::fstatat(dirFd, entry->d_name, &info, 0) != 0 ? DT_UNKNOWN
                   : S_ISREG(info.st_mode)                        ? DT_REG
                   : S_ISDIR(info.st_mode)                        ? DT_DIR
                                                                  : DT_UNKNOWN;
        }
        QStringList *names = type == DT_REG && mp3Name                     ? mp3Files
                             : type == DT_DIR && subdirectories != nullptr ? subdirectories
                                                                           : nullptr;
        if (names)
            names->append(
                QFile::decodeName(QByteArray::fromRawData(entry->d_name, qsizetype(length))));
    }
    ::closedir(dir);
}

#else

void listEntries(const QString &directory, QStringList *mp3Files, QStringList *subdirectories)
{
    QDir dir(directory);
    // Leaving out QDir::Hidden and QDir::System drops hidden entries and broken links.
    // Unsorted here: QDir would sort with a full locale-aware comparison per pair.
    dir.setSorting(QDir::Unsorted);
    if (mp3Files) {
        // Name filters match without regard to case unless told otherwise.
        dir.setNameFilters({QStringLiteral("*.mp3")});
        dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
        *mp3Files = dir.entryList();
    }
    if (subdirectories) {
        dir.setNameFilters({});
        dir.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
        *subdirectories = dir.entryList();
    }
}

#endif

} // namespace

QStringList scanMp3Files(const QString &directory)
{
    QStringList names;
    listEntries(directory, &names, nullptr);
    sortIgnoringCase(names);
    return names;
}

QStringList scanSubdirectories(const QString &directory)
{
    QStringList names;
    listEntries(directory, nullptr, &names);
    sortIgnoringCase(names);
    return names;
}

DirectoryListing scanDirectory(const QString &directory)
{
    DirectoryListing listing;
    listEntries(directory, &listing.mp3Files, &listing.subdirectories);
    sortIgnoringCase(listing.mp3Files);
    sortIgnoringCase(listing.subdirectories);
    return listing;
}
