/*
 * Undo commands for the names editor. LineEdit keeps a start position with the text removed and
 * the text inserted there, and swaps one for the other in either direction; neighbouring edits of
 * one kind merge into one step. ReplaceLines exchanges the whole list with the one it holds. Both
 * then place the caret through a callback.
 */
#include "ui/widgets/nameseditor/lineedits.h"

#include "ui/widgets/nameseditor/namelinesmodel.h"

LineEdit::LineEdit(NameLinesModel *model, PlaceCaret placeCaret, TextPosition from, QString removed,
                   QString inserted, Kind kind)
    : m_model(model), m_placeCaret(std::move(placeCaret)), m_from(from),
      m_removed(std::move(removed)), m_inserted(std::move(inserted)), m_kind(kind)
{}

void LineEdit::redo()
{
    // The end is worked out from the text, so it stays right after a merge has lengthened it.
    const TextPosition after =
        m_model->replace(m_from, NameLinesModel::endOf(m_from, m_removed), m_inserted);
    m_placeCaret(after, true);
}

void LineEdit::undo()
{
    const TextPosition after =
        m_model->replace(m_from, NameLinesModel::endOf(m_from, m_inserted), m_removed);
    m_placeCaret(m_kind == Kind::Erasing ? after : m_from, true);
}

bool LineEdit::mergeWith(const QUndoCommand *command)
{
    // QUndoStack offers only commands with the same id(), which this cast relies on.
    const auto *other = static_cast<const LineEdit *>(command);
    if (other->m_kind != m_kind || m_kind == Kind::Other)
        return false;
    if (m_kind == Kind::Typing) {
        // Characters typed one after the other on one line.
        if (!m_removed.isEmpty() || !other->m_removed.isEmpty() ||
            other->m_from != NameLinesModel::endOf(m_from, m_inserted))
            return false;
        // "a" typed at column 4 and "b" at column 5 become "ab" at column 4.
        m_inserted += other->m_inserted;
        return true;
    }
    if (!m_inserted.isEmpty() || !other->m_inserted.isEmpty())
        return false;
    if (other->m_from == m_from) { // Delete again at the same place
        // The text after the caret moves up to it, so the later removal belongs behind the earlier
        // one.
        m_removed += other->m_removed;
        return true;
    }
    if (NameLinesModel::endOf(other->m_from, other->m_removed) == m_from) { // Backspace again
        // In "abc", Backspace takes "c" at column 2, then "b" at column 1: the merged edit removes
        // "bc" from column 1.
        m_from = other->m_from;
        m_removed.prepend(other->m_removed);
        return true;
    }
    return false;
}

ReplaceLines::ReplaceLines(NameLinesModel *model, PlaceCaret placeCaret, QStringList lines)
    : m_model(model), m_placeCaret(std::move(placeCaret)), m_other(std::move(lines))
{}

void ReplaceLines::swap()
{
    // The other list is held either as a delta against the model's present lines or in full;
    // taking it empties its holder for the list now being replaced.
    QStringList next = m_delta ? std::exchange(m_delta, std::nullopt)->appliedTo(m_model->lines())
                               : std::exchange(m_other, {});
    QStringList shown = m_model->lines();
    // Let go of the model's reference first, so the list handed in is not shared.
    m_model->setLines(std::move(next));
    const QStringList &now = m_model->lines();
    // With equal line counts the differences are enough to get the old list back.
    if (shown.size() == now.size())
        m_delta = LinesDelta::between(now, shown);
    else
        m_other = std::move(shown);
    // The callback gets false the first time and true on each later swap.
    m_placeCaret(m_model->end(), std::exchange(m_done, true));
}
