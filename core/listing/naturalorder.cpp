#include "core/listing/naturalorder.h"

#include "core/listing/naturalsortkey.h"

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

} // namespace

void sortInNaturalOrder(QList<ListedFile> &files)
{
    sortIgnoringCase(files);
}
