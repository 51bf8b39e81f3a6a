#include "core/listing/directoryscan.h"

#include "core/listing/filekinds.h"
#include "core/listing/naturalsortkey.h"
#include "core/platform/filesystem.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The order of items whose keys are equal: by code units, then, for files whose names only
// read the same, by their bytes.
bool exactlyBefore(const ListedFile &a, const ListedFile &b)
{
    const QString first = a.shown();
    const QString second = b.shown();
    return first != second ? first < second : a.name < b.name;
}

// Names in alphabetical order without regard to case, numbers by their value (the keys of
// core/naturalsortkey.h). Not QCollator
// (not even with its numeric mode): at 100,000 names its ICU sort keys alone cost more than
// reading the directory, in every locale but C. Case-folded code units are alphabetical for Latin
// and Cyrillic letters, with ё folded to е as Russian dictionaries order it. Ties (names equal but
// for letter case) fall back to code points, so the order never depends on the order the directory
// listed them in, nor on the user's locale.
//
// A sort of 100,000 names is bound by memory access rather than by comparing, so the keys
// share one buffer and each entry carries the first 16 bytes of its key inline: most
// comparisons never leave the array.
template <typename Item> void sortIgnoringCase(QList<Item> &names)
{
    struct Entry {
        quint64 high;
        quint64 low;
        quint32 offset;
        quint32 length;
        qsizetype index;
    };
    // A key takes about the bytes of its name's UTF-8 and two for each run of digits: sized
    // once from the names, so that a million keys are not copied as the buffer doubles.
    size_t nameBytes = 0;
    for (const Item &item : std::as_const(names))
        nameBytes += size_t(item.name.size());
    std::vector<char> keys;
    keys.reserve(nameBytes + size_t(names.size()) * 8);
    std::vector<Entry> entries;
    entries.reserve(size_t(names.size()));
    // Each name's text in one buffer: a folder of 100,000 names makes no string to sort.
    std::vector<QChar> text;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const size_t offset = keys.size();
        appendNaturalSortKey(keys, names.at(i).shownIn(text));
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
        return exactlyBefore(names.at(a.index), names.at(b.index));
    });
    keys = {};
    // The order applied in place, cycle by cycle, rather than into a second list: at a
    // million files that list alone would be another 48 MB beside the first. Each entry's
    // index is set to its own place once it is there.
    Item *items = names.data();
    for (qsizetype start = 0; start < qsizetype(entries.size()); ++start) {
        if (entries[size_t(start)].index == start)
            continue;
        Item moving = std::move(items[start]);
        qsizetype at = start;
        for (;;) {
            const qsizetype from = entries[size_t(at)].index;
            entries[size_t(at)].index = at;
            if (from == start) {
                items[at] = std::move(moving);
                break;
            }
            items[at] = std::move(items[from]);
            at = from;
        }
    }
}

// Either list may be left out; an entry neither list wants is never looked at further.
Outcome<void> listEntries(const platform::FileSystem &fileSystem, const QByteArray &directory,
                          FileKinds kinds, QList<ListedFile> *mp3Files,
                          QList<ListedFile> *subdirectories, CodePage namesPage)
{
    const auto listed = [kinds](QByteArrayView name) { return isListedName(name, kinds); };
    const auto wanted = [&](QByteArrayView name) {
        // Dot files are hidden.
        return !name.startsWith('.') && (subdirectories || (mp3Files && listed(name)));
    };
    const auto add = [&](QByteArrayView name, platform::EntryKind kind) {
        if (kind == platform::EntryKind::RegularFile && mp3Files && listed(name))
            // Names that are not UTF-8 get their text once the whole folder is read: the code
            // page is told from all of them together.
            mp3Files->append(listedFileOf(name));
        else if (kind == platform::EntryKind::Directory && subdirectories)
            subdirectories->append({name.toByteArray(), shownFileName(name, namesPage)});
    };
    return fileSystem.readDirectory(directory, wanted, add);
}

} // namespace

Outcome<QList<ListedFile>> scanMp3Files(const platform::FileSystem &fileSystem,
                                        const QByteArray &directory, CodePage namesPage,
                                        FileKinds kinds)
{
    QList<ListedFile> names;
    if (Outcome<void> read = listEntries(fileSystem, directory, kinds, &names, nullptr, namesPage);
        !read)
        return read.failure();
    showEightBitNames(names, namesPage);
    sortIgnoringCase(names);
    return names;
}

Outcome<DirectoryListing> scanDirectory(const platform::FileSystem &fileSystem,
                                        const QByteArray &directory, CodePage namesPage,
                                        FileKinds kinds, qsizetype expectedFiles)
{
    DirectoryListing listing;
    // A few more than expected: files may have come meanwhile.
    if (expectedFiles > 0)
        listing.mp3Files.reserve(expectedFiles + expectedFiles / 64 + 16);
    if (Outcome<void> read = listEntries(fileSystem, directory, kinds, &listing.mp3Files,
                                         &listing.subdirectories, namesPage);
        !read)
        return read.failure();
    showEightBitNames(listing.mp3Files, namesPage);
    sortIgnoringCase(listing.mp3Files);
    sortIgnoringCase(listing.subdirectories);
    // The list grew by doubling while it was read; it is kept as long as the folder is
    // shown, so only as large as it is.
    listing.mp3Files.squeeze();
    return listing;
}
