/*
 * Keeps the editor's steps in one sequence, m_steps, where the first m_done are in effect and the
 * rest are undone; undo() and redo() move that border by one. A pushed step runs at once and then
 * joins the open group, merges into the newest step or is appended. m_cost and m_wholeListSteps
 * are running totals over m_steps, so whatever adds or drops a step must adjust them too. Changes
 * to the history note canUndo() and canRedo() beforehand, and announce() compares them afterwards.
 */
#include "ui/widgets/nameseditor/edithistory.h"

#include <algorithm>

// Steps done one after the other that the user takes back as one (a text dragged from one
// place to another: removed there, put in here).
class EditHistory::Group : public EditStep {
public:
    void add(std::unique_ptr<EditStep> step) { m_steps.push_back(std::move(step)); }
    bool isEmpty() const { return m_steps.empty(); }

    void redo() override
    {
        for (const auto &step : m_steps)
            step->redo();
    }
    void undo() override
    {
        // Backwards, as a later step was done on the text the earlier ones left: for a dragged
        // text, the insertion is taken out before the removed text is put back.
        for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it)
            (*it)->undo();
    }
    qsizetype cost() const override
    {
        qsizetype sum = 0;
        for (const auto &step : m_steps)
            sum += step->cost();
        return sum;
    }
    bool isWholeList() const override
    {
        return std::any_of(m_steps.begin(), m_steps.end(),
                           [](const auto &step) { return step->isWholeList(); });
    }
    bool changedNothing() const override
    {
        return std::all_of(m_steps.begin(), m_steps.end(),
                           [](const auto &step) { return step->changedNothing(); });
    }

    // Counts the open beginGroup() calls, starting with the one that made the group: two begins
    // and two ends give 1, 2, 1, 0, and at 0 the group is stored.
    int depth = 1;

private:
    std::vector<std::unique_ptr<EditStep>> m_steps;
};

EditHistory::EditHistory(QObject *parent) : QObject(parent) {}

EditHistory::~EditHistory() = default;

// A step's cost may differ after it runs or takes in another, so the total moves by the
// difference: from 40 to 55 adds 15.
template <class Change> void EditHistory::changeCost(EditStep &step, Change &&change)
{
    const qsizetype before = step.cost();
    change();
    m_cost += step.cost() - before;
}

void EditHistory::push(std::unique_ptr<EditStep> step)
{
    // Run first, because whether it changed anything is asked of the finished step.
    step->redo();
    if (m_group) {
        m_group->add(std::move(step));
        return;
    }
    const bool couldUndo = canUndo();
    const bool couldRedo = canRedo();
    // Must come before the merge: afterwards the last stored step is the newest one in effect, not
    // one the user has undone.
    dropUndone();
    // Such a step is not stored, so undo does not land on it; redo may still have ended above and
    // is announced.
    if (step->changedNothing()) {
        announce(couldUndo, couldRedo);
        return;
    }
    EditStep *newest = m_steps.empty() ? nullptr : m_steps.back().get();
    bool merged = false;
    if (newest)
        changeCost(*newest, [&] { merged = newest->mergeWith(*step); });
    if (!merged) {
        m_cost += step->cost();
        m_wholeListSteps += step->isWholeList() ? 1 : 0;
        m_steps.push_back(std::move(step));
        m_done = m_steps.size();
        keepWithinBudget();
    }
    announce(couldUndo, couldRedo);
}

void EditHistory::beginGroup()
{
    if (m_group)
        ++m_group->depth;
    else
        m_group = std::make_unique<Group>();
}

void EditHistory::endGroup()
{
    if (!m_group || --m_group->depth > 0)
        return;
    std::unique_ptr<Group> group = std::move(m_group);
    if (group->isEmpty())
        return;
    // Its steps are done already; it joins the history as pushed, without a merge.
    const bool couldUndo = canUndo();
    const bool couldRedo = canRedo();
    dropUndone();
    if (!group->changedNothing()) {
        m_cost += group->cost();
        m_wholeListSteps += group->isWholeList() ? 1 : 0;
        m_steps.push_back(std::move(group));
        m_done = m_steps.size();
        keepWithinBudget();
    }
    announce(couldUndo, couldRedo);
}

void EditHistory::undo()
{
    // Refused while a group is open: the group's steps are done but not yet in m_steps, so an
    // older step would be taken back from under them.
    if (!canUndo() || m_group)
        return;
    const bool couldRedo = canRedo();
    EditStep &step = *m_steps[m_done - 1];
    changeCost(step, [&] { step.undo(); });
    --m_done;
    announce(true, couldRedo);
}

void EditHistory::redo()
{
    if (!canRedo() || m_group)
        return;
    const bool couldUndo = canUndo();
    EditStep &step = *m_steps[m_done];
    changeCost(step, [&] { step.redo(); });
    ++m_done;
    announce(couldUndo, true);
}

void EditHistory::clear()
{
    const bool couldUndo = canUndo();
    const bool couldRedo = canRedo();
    m_steps.clear();
    m_done = 0;
    m_cost = 0;
    m_wholeListSteps = 0;
    announce(couldUndo, couldRedo);
}

void EditHistory::dropUndone()
{
    while (m_steps.size() > m_done) {
        m_cost -= m_steps.back()->cost();
        m_wholeListSteps -= m_steps.back()->isWholeList() ? 1 : 0;
        m_steps.pop_back();
    }
}

// The oldest steps go first: what came before a dropped step can no longer be reached. The
// newest write of the whole list stays, so that the last command can always be taken back.
void EditHistory::keepWithinBudget()
{
    // Callers have just set m_done to the number of steps, so the front step is one in effect and
    // m_done falls with it. With a limit of 2 whole-list steps, a third one drops steps from the
    // front until the oldest whole-list step is gone.
    while (m_steps.size() > 1 &&
           (m_cost > m_budget.bytes || m_wholeListSteps > m_budget.wholeListSteps)) {
        // Stops here even if the cost is still over the budget.
        if (m_steps.front()->isWholeList() && m_wholeListSteps == 1)
            break;
        m_cost -= m_steps.front()->cost();
        m_wholeListSteps -= m_steps.front()->isWholeList() ? 1 : 0;
        m_steps.pop_front();
        --m_done;
    }
}

void EditHistory::announce(bool couldUndo, bool couldRedo)
{
    if (canUndo() != couldUndo)
        emit canUndoChanged(canUndo());
    if (canRedo() != couldRedo)
        emit canRedoChanged(canRedo());
}
