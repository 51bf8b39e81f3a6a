#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// Names one after another in one buffer: one allocation for 100,000 names rather than one
// per name, all given back at once when the list goes. An empty name stands for none.
struct PackedNames {
    QByteArray bytes;
    std::vector<qsizetype> ends; // where each name ends in bytes

    void reserve(qsizetype names) { ends.reserve(size_t(names)); }
    void append(QByteArrayView name)
    {
        bytes.append(name);
        ends.push_back(bytes.size());
    }
    // A name below a folder as one, parted by "/" (ListedFolders::placeOf), without a string
    // of its own; the name alone for no folder.
    void append(QByteArrayView folder, QByteArrayView name)
    {
        if (!folder.isEmpty())
            bytes.append(folder).append('/');
        append(name);
    }
    qsizetype size() const { return qsizetype(ends.size()); }
    QByteArrayView at(qsizetype i) const
    {
        const qsizetype from = i == 0 ? 0 : ends[size_t(i - 1)];
        return QByteArrayView(bytes).sliced(from, ends[size_t(i)] - from);
    }
};
