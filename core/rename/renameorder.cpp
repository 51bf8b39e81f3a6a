#include "core/rename/renameorder.h"

#include "core/rename/packednames.h"
#include "core/rename/saferename.h"

#include <QHashFunctions>

#include <algorithm>
#include <bit>

namespace {

enum State : std::uint8_t { NotPlaced, OnTheWalk, Placed };

// The renames by their present names: open addressing over the renames' indices (plus one,
// nought for a free slot), at most half full. The names themselves stay where they are.
class PresentNames {
public:
    PresentNames(qsizetype renames, const RenameOrder::Names &from)
        : m_from(from), m_slots(std::bit_ceil(2 * size_t(renames) + 2), 0),
          m_mask(m_slots.size() - 1)
    {
        for (qsizetype i = 0; i < renames; ++i) {
            const size_t slot = find(from(i));
            // Two present names that are one where case is ignored: the first stands for both.
            if (m_slots[slot] == 0)
                m_slots[slot] = std::uint32_t(i + 1);
        }
    }
    // The rename whose present name it is, or -1.
    qsizetype renameOf(QByteArrayView name) const { return qsizetype(m_slots[find(name)]) - 1; }

private:
    size_t find(QByteArrayView name) const
    {
        size_t slot = qHash(name, m_seed) & m_mask;
        while (m_slots[slot] != 0 && m_from(qsizetype(m_slots[slot]) - 1) != name)
            slot = (slot + 1) & m_mask;
        return slot;
    }

    const RenameOrder::Names &m_from;
    std::vector<std::uint32_t> m_slots;
    size_t m_mask;
    size_t m_seed = QHashSeed::globalSeed();
};

PackedNames foldedNames(qsizetype renames, const RenameOrder::Names &names)
{
    PackedNames folded;
    folded.reserve(renames);
    for (qsizetype i = 0; i < renames; ++i)
        folded.append(foldedCase(names(i)));
    return folded;
}

} // namespace

RenameOrder::RenameOrder(qsizetype renames, const Names &from, const Names &to, bool ignoringCase)
    : m_waitsFor(size_t(renames), -1), m_state(size_t(renames), NotPlaced)
{
    // Where case is ignored, every name is held in one letter case: "B.mp3" is then the
    // present name of the file b.mp3.
    PackedNames foldedFrom;
    PackedNames foldedTo;
    if (ignoringCase) {
        foldedFrom = foldedNames(renames, from);
        foldedTo = foldedNames(renames, to);
    }
    const Names fromKey =
        ignoringCase ? Names([&](qsizetype i) { return foldedFrom.at(i); }) : from;
    const Names toKey = ignoringCase ? Names([&](qsizetype i) { return foldedTo.at(i); }) : to;

    const PresentNames present(renames, fromKey);
    std::vector<bool> awaited(size_t(renames), false);
    for (qsizetype r = 0; r < renames; ++r) {
        const qsizetype holder = present.renameOf(toKey(r));
        // No file of the batch bears the name; or the rename changes only the letter case
        // of its own name, which its temporary name takes care of.
        if (holder < 0 || holder == r)
            continue;
        // Each file gives its name to one rename at most: the first that asks waits for
        // it, and for a later one the name stays taken. So every rename is waited for by
        // one at most, and the renames form chains and rotations, nothing else.
        if (toKey(holder) == fromKey(holder) || awaited[size_t(holder)]) {
            m_waitsFor[size_t(r)] = keptByTheBatch;
            continue;
        }
        m_waitsFor[size_t(r)] = holder;
        awaited[size_t(holder)] = true;
    }
}

RenameOrder::Turn RenameOrder::place(qsizetype rename)
{
    m_walk.clear();
    if (m_state[size_t(rename)] == Placed)
        return {};
    // Along what each rename waits for, up to one that waits for none, one placed before,
    // or rename itself again: the walk's renames went round.
    bool rotation = false;
    for (qsizetype at = rename;;) {
        m_state[size_t(at)] = OnTheWalk;
        m_walk.push_back(at);
        const qsizetype next = waitsFor(at);
        if (next < 0 || m_state[size_t(next)] == Placed)
            break;
        // Only rename itself can be on the walk already: every other rename on it is
        // waited for by the one before it there, and by no other.
        if (m_state[size_t(next)] == OnTheWalk) {
            rotation = true;
            break;
        }
        at = next;
    }
    // The one waited for last goes first; in a rotation, rename is the opener: it waits
    // for the one walked to after it, and the last one walked waits for it.
    std::reverse(m_walk.begin(), m_walk.end());
    for (const qsizetype placed : m_walk)
        m_state[size_t(placed)] = Placed;
    return {m_walk, rotation};
}
