#pragma once

#include "ui/widgets/nameseditor/editstep.h"

#include <QObject>

#include <deque>
#include <memory>
#include <vector>

// The names editor's undo history: typed edits and the commands' rewrites of the whole list
// side by side, taken back and done again one by one. Its memory is bounded: once the
// steps hold more than the budget's bytes, or more rewrites of the whole list than it
// allows, the oldest steps are dropped until they fit again; the newest step and the newest
// rewrite of the whole list are always kept, however large.
//
// QUndoStack drops its oldest steps only by their number, fixed while it is empty; a list
// of a million names makes a step of a hundred megabytes beside steps of a few bytes, so the
// history counts what its steps hold instead.
class EditHistory : public QObject {
    Q_OBJECT

public:
    struct Budget {
        qsizetype bytes;
        int wholeListSteps;
    };
    static constexpr Budget defaultBudget{qsizetype(256) * 1024 * 1024, 20};

    explicit EditHistory(QObject *parent = nullptr);
    ~EditHistory() override;

    Budget budget() const { return m_budget; }
    // Takes effect from the next step on.
    void setBudget(Budget budget) { m_budget = budget; }

    // Does step and keeps it as the newest one undo takes back; the steps undone before it
    // can no longer be done again. A step that the newest one takes in (mergeWith) or that
    // changed nothing is not kept on its own.
    void push(std::unique_ptr<EditStep> step);
    // The steps pushed between these two are taken back and done again as one.
    void beginGroup();
    void endGroup();

    void undo();
    void redo();
    // Drops every step.
    void clear();
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // How many steps undo can take back.
    int undoSteps() const { return int(m_done); }
    // The bytes the steps hold.
    qsizetype cost() const { return m_cost; }

signals:
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);

private:
    class Group;

    void dropUndone();
    void keepWithinBudget();
    // Runs change on a step, keeping the history's sum of costs right.
    template <class Change> void changeCost(EditStep &step, Change &&change);
    void announce(bool couldUndo, bool couldRedo);

    std::deque<std::unique_ptr<EditStep>> m_steps;
    size_t m_done = 0; // the steps before this index are done, the others undone
    qsizetype m_cost = 0;
    int m_wholeListSteps = 0;
    Budget m_budget = defaultBudget;
    std::unique_ptr<Group> m_group; // the group being pushed, if any
};
