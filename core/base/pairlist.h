#pragma once

#include <QString>
#include <QtGlobal>

// A read-only list of the pairs a command is about to change, each "old → new", some with
// the reason it will not be done: what a window shows in full when the user asks (the
// rename question's list of every pair). Rows are read as they are shown; the list owns
// nothing the command does not hold already and lasts as long as the question.
class PairList {
public:
    virtual ~PairList() = default;

    virtual qsizetype size() const = 0;
    // The line of the names list the row's new name stands on, from 0.
    virtual qsizetype line(qsizetype row) const = 0;
    virtual QString oldName(qsizetype row) const = 0;
    virtual QString newName(qsizetype row) const = 0;
    // Why the row's pair will not be done; empty where it will.
    virtual QString refusal(qsizetype row) const = 0;
    // The rows refused, in order: how many, and the row of each.
    virtual qsizetype refusedCount() const = 0;
    virtual qsizetype refusedRow(qsizetype refused) const = 0;
};
