#include "directoryscan.h"

#include <QCollator>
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

// The order of code units after case folding, written as bytes that compare the same way
// under memcmp: each code unit in the UTF-8 pattern of its value (1 to 3 bytes, which
// keeps the order of values up to 0xFFFF). Unlike real UTF-8 this also orders surrogates
// as the code units they are, as QString's own comparison does.
QByteArray foldedKey(const QString &name)
{
    const QString folded = name.toCaseFolded();
    QByteArray key;
    key.reserve(folded.size() * 3);
    for (const QChar c : folded) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            key.append(char(u));
        } else if (u < 0x800) {
            key.append(char(0xC0 | (u >> 6)));
            key.append(char(0x80 | (u & 0x3F)));
        } else {
            key.append(char(0xE0 | (u >> 12)));
            key.append(char(0x80 | ((u >> 6) & 0x3F)));
            key.append(char(0x80 | (u & 0x3F)));
        }
    }
    return key;
}

// The C locale's order: code units compared without regard to case, ties by code units.
// A sort of 100,000 names is bound by memory access, not by comparing, so each entry
// carries the first 16 bytes of its key inline and most comparisons never leave the array.
void sortByFoldedCodeUnits(QStringList &names)
{
    struct Entry {
        quint64 high;
        quint64 low;
        qsizetype index;
    };
    std::vector<QByteArray> keys;
    std::vector<Entry> entries;
    keys.reserve(size_t(names.size()));
    entries.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        keys.push_back(foldedKey(names.at(i)));
        unsigned char prefix[16] = {};
        std::memcpy(prefix, keys.back().constData(), std::min<size_t>(16, keys.back().size()));
        quint64 high = 0, low = 0;
        for (int b = 0; b < 8; ++b) {
            high = high << 8 | prefix[b];
            low = low << 8 | prefix[8 + b];
        }
        entries.push_back({high, low, i});
    }
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const int c = keys[size_t(a.index)].compare(keys[size_t(b.index)]);
        return c != 0 ? c < 0 : names.at(a.index) < names.at(b.index);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const Entry &entry : entries)
        sorted.append(names.at(entry.index));
    names.swap(sorted);
}

// Ties (names equal but for letter case) fall back to code points, so the order never
// depends on the order the directory happened to list them in.
void sortIgnoringCase(QStringList &names)
{
    QCollator collator;
    if (collator.locale().language() == QLocale::C) {
        // The C locale's collator compares code points and ignores the case setting.
        sortByFoldedCodeUnits(names);
        return;
    }
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One sort key per name: far cheaper than a full collation per comparison.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.emplace_back(collator.sortKey(names.at(i)), i);
    std::sort(keys.begin(), keys.end(), [&](const auto &a, const auto &b) {
        const int c = a.first.compare(b.first);
        return c != 0 ? c < 0 : names.at(a.second) < names.at(b.second);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const auto &key : keys)
        sorted.append(names.at(key.second));
    names.swap(sorted);
}

#ifdef Q_OS_UNIX

bool hasMp3Extension(const char *name, size_t length)
{
    return length >= 4 && strncasecmp(name + length - 4, ".mp3", 4) == 0;
}

// The directory read by hand: QDir and QDirIterator build a QFileInfo and match a
// wildcard expression for every entry, which at 100,000 entries costs several times the
// reading itself. The entry type from readdir answers for regular files; only links and
// entries of unknown type cost a stat.
QStringList listMp3Files(const QString &directory)
{
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(directory).constData());
    if (!dir)
        return names;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        // Dot files are hidden; this also leaves out "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        const size_t length = std::strlen(entry->d_name);
        if (!hasMp3Extension(entry->d_name, length))
            continue;
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // A link counts when it leads to a regular file; a broken one does not.
            struct stat info {};
            regular = ::fstatat(dirFd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        if (regular)
            names.append(
                QFile::decodeName(QByteArray::fromRawData(entry->d_name, qsizetype(length))));
    }
    ::closedir(dir);
    return names;
}

#else

QStringList listMp3Files(const QString &directory)
{
    QDir dir(directory);
    dir.setNameFilters({QStringLiteral("*.mp3")});
    // Name filters match without regard to case unless told otherwise; leaving out
    // QDir::Hidden and QDir::System drops hidden files and broken links.
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    // Unsorted here: QDir would sort with a full locale-aware comparison per pair.
    dir.setSorting(QDir::Unsorted);
    return dir.entryList();
}

#endif

} // namespace

QStringList scanMp3Files(const QString &directory)
{
    QStringList names = listMp3Files(directory);
    sortIgnoringCase(names);
    return names;
}
