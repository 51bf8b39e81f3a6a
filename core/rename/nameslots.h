#pragma once

#include "core/rename/packednames.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>

#include <bit>
#include <vector>

// Names by their bytes, each with the index of the line that holds it: the lines of a batch
// held against a folder's entries or listing without copying a name. Open addressing in a
// table sized once for every line, rather than a QHash: a QHash moves its entries as it
// fills, while here each line keeps the slot of its name, so that a walk finds a line's
// entry again without hashing its name a second time. The names (empty where a line holds
// none) must outlive the table.
class NameSlots {
public:
    explicit NameSlots(const PackedNames &names)
        : m_names(names), m_slots(std::bit_ceil(2 * size_t(names.size()) + 2)),
          m_mask(m_slots.size() - 1)
    {}

    // Records the line's name; a repeated name passes to its later line.
    size_t add(qsizetype line)
    {
        const QByteArrayView name = m_names.at(line);
        const size_t hash = qHash(name, m_seed);
        const size_t slot = find(name, hash);
        m_slots[slot].hash = hash;
        m_slots[slot].line = line;
        return slot;
    }
    // The line that holds the name, or -1.
    qsizetype lineOf(QByteArrayView name) const
    {
        return m_slots[find(name, qHash(name, m_seed))].line;
    }
    qsizetype lineInSlot(size_t slot) const { return m_slots[slot].line; }

private:
    struct Slot {
        size_t hash = 0;
        qsizetype line = -1;
    };

    // The slot that holds the name, or the free one where it goes.
    size_t find(QByteArrayView name, size_t hash) const
    {
        size_t slot = hash & m_mask;
        while (m_slots[slot].line >= 0 &&
               (m_slots[slot].hash != hash || m_names.at(m_slots[slot].line) != name))
            slot = (slot + 1) & m_mask;
        return slot;
    }

    const PackedNames &m_names;
    std::vector<Slot> m_slots;
    size_t m_mask;
    size_t m_seed = QHashSeed::globalSeed();
};
