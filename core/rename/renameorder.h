#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The order in which a batch's renames free each other's names. Where a rename's new name
// is the present name of another file of the batch that moves on, that one goes first: a
// chain a.mp3 → b.mp3, b.mp3 → c.mp3 is done as b.mp3 → c.mp3, then a.mp3 → b.mp3. Names
// that go round (a.mp3 ↔ b.mp3, a rotation of three files) make a rotation: its opener,
// one of its files, leaves its name for a temporary one first, each of the others then
// finds its new name free in turn, and the opener takes its new name last.
//
// One pass over the renames, each looked up once in a table of their present names, so
// that 100,000 renames cost as little as their names; each rename keeps the one it waits
// for and a byte, and the table four bytes per slot, all gone with this.
class RenameOrder {
public:
    using Names = std::function<QByteArrayView(qsizetype)>;

    // The renames of a batch in list order, each as its file's present name (from) and its
    // new name (to), all of them different names. With ignoringCase, names that differ in
    // letter case only are one name, as on FAT: such a rename keeps its name for all the
    // others, and of two renames that take one name, only the first waits for its holder.
    RenameOrder(qsizetype renames, const Names &from, const Names &to, bool ignoringCase);

    // The rename whose file bears this one's new name until it moves on; -1 where none does.
    qsizetype waitsFor(qsizetype rename) const
    {
        return m_waitsFor[size_t(rename)] >= 0 ? m_waitsFor[size_t(rename)] : -1;
    }
    // Whether a file of the batch keeps this rename's new name however the pass goes: one
    // whose rename changes only its letter case where case is ignored, or one that another
    // rename waits for before this one.
    bool nameStaysTaken(qsizetype rename) const
    {
        return m_waitsFor[size_t(rename)] == keptByTheBatch;
    }

    // The renames to be done at rename's turn, in their order: the ones it waits for that
    // have no place yet, then rename itself; none where it has its place already. With
    // rotation, they go round and the last one, rename itself, is the opener. Placing the
    // renames in list order places each once. The span lasts until the next call.
    struct Turn {
        std::span<const qsizetype> renames;
        bool rotation = false;
    };
    Turn place(qsizetype rename);

private:
    static constexpr qsizetype keptByTheBatch = -2;

    std::vector<qsizetype> m_waitsFor;
    std::vector<std::uint8_t> m_state; // not placed, on the walk being made, placed
    std::vector<qsizetype> m_walk;
};
