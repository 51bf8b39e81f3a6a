#pragma once

#include <QtGlobal>

// One step of the names editor's history (EditHistory): an edit it can take back and do again.
class EditStep {
public:
    virtual ~EditStep() = default;

    virtual void redo() = 0;
    virtual void undo() = 0;
    // Takes next, the step done right after this one, into this one where the two make one
    // step for the user (characters typed in a row); false leaves both as they are.
    virtual bool mergeWith(const EditStep &next)
    {
        Q_UNUSED(next);
        return false;
    }
    // The bytes the step holds, read after each redo, undo and merge; must be quick.
    virtual qsizetype cost() const = 0;
    // Whether the step is a command's rewrite of the whole list, of which the history keeps
    // a bounded number.
    virtual bool isWholeList() const { return false; }
    // Whether its first redo left the text as it was, so that there is nothing to take back.
    virtual bool changedNothing() const { return false; }
};
