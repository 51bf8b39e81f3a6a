/*
 * Carries out the history's steps on the model. LineEdit swaps a removed text for an inserted one
 * at one position and can take in the step that follows it; ReplaceLines trades the model's lines
 * for the version it holds, in the same way for undo and redo. Both change the model first and
 * place the caret afterwards, since the position has to exist by then.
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

qsizetype LineEdit::cost() const
{
    return qsizetype(sizeof(LineEdit)) + 2 * (m_removed.capacity() + m_inserted.capacity());
}

bool LineEdit::mergeWith(const EditStep &next)
{
    const auto *other = dynamic_cast<const LineEdit *>(&next);
    if (!other || other->m_kind != m_kind || m_kind == Kind::Other)
        return false;
    if (m_kind == Kind::Typing) {
        // Characters typed one after the other on one line.
        if (!m_removed.isEmpty() || !other->m_removed.isEmpty() ||
            other->m_from != NameLinesModel::endOf(m_from, m_inserted))
            return false;
        m_inserted += other->m_inserted;
        return true;
    }
    if (!m_inserted.isEmpty() || !other->m_inserted.isEmpty())
        return false;
    if (other->m_from == m_from) { // Delete again at the same place
        m_removed += other->m_removed;
        return true;
    }
    // Erasing "c" and then "b" of "abc": the second step starts at column 1 and ends at column 2,
    // where this one began, so together they are "bc" from column 1.
    if (NameLinesModel::endOf(other->m_from, other->m_removed) == m_from) { // Backspace again
        m_from = other->m_from;
        m_removed.prepend(other->m_removed);
        return true;
    }
    return false;
}

ReplaceLines::ReplaceLines(NameLinesModel *model, PlaceCaret placeCaret, QStringList lines)
    : m_model(model), m_placeCaret(std::move(placeCaret)), m_lines(std::move(lines))
{
    m_cost = qsizetype(sizeof(ReplaceLines));
}

void ReplaceLines::swap()
{
    QStringList next = m_delta ? std::exchange(m_delta, std::nullopt)->appliedTo(m_model->lines())
                               : std::exchange(m_lines, {});
    QStringList shown = m_model->lines();
    // Let go of the model's reference first, so the list handed in is not shared.
    m_model->setLines(std::move(next));
    // The base is read back from the model, since setLines() turns an empty list into one empty
    // line and appliedTo() needs the lines really shown.
    m_delta = LinesDelta::between(m_model->lines(), shown);
    m_cost = qsizetype(sizeof(ReplaceLines)) + m_delta->cost();
    m_placeCaret(m_model->end(), std::exchange(m_done, true));
}
