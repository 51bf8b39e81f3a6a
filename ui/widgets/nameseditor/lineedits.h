#pragma once

#include "ui/widgets/nameseditor/editstep.h"
#include "ui/widgets/nameseditor/linesdelta.h"
#include "ui/widgets/nameseditor/textposition.h"

#include <QStringList>

#include <functional>
#include <optional>

class NameLinesModel;

// Where the caret goes once a step is done or undone, and whether the view follows it.
using PlaceCaret = std::function<void(TextPosition, bool reveal)>;

// One edit of the names: the text between from and its end replaced by other text. Typed
// characters that follow each other make one step, and so do erasures one after the other
// (Backspace or Delete held down), as a text editor groups them.
class LineEdit : public EditStep {
public:
    enum class Kind { Typing, Erasing, Other };

    LineEdit(NameLinesModel *model, PlaceCaret placeCaret, TextPosition from, QString removed,
             QString inserted, Kind kind);

    void redo() override;
    void undo() override;
    bool mergeWith(const EditStep &next) override;
    qsizetype cost() const override;

private:
    NameLinesModel *m_model;
    PlaceCaret m_placeCaret;
    TextPosition m_from;
    QString m_removed;
    QString m_inserted;
    Kind m_kind;
};

// Every line replaced at once, as a command or a write of the whole text does it. The step
// holds only the version not shown, as its differences from the shown one (LinesDelta): the
// undo of numbering a million names keeps some megabytes rather than a second million
// names, and that of a command that changed a few lines keeps those lines. The model's own
// lines are never shared with it, so the first keystroke after a command does not copy a
// long list. The caret goes to the end; the view stays where it is when the step is first
// done, as the user is reading there, and follows the caret on undo and redo.
class ReplaceLines : public EditStep {
public:
    ReplaceLines(NameLinesModel *model, PlaceCaret placeCaret, QStringList lines);

    void redo() override { swap(); }
    void undo() override { swap(); }
    qsizetype cost() const override { return m_cost; }
    bool isWholeList() const override { return true; }
    bool changedNothing() const override { return m_delta && m_delta->isEmpty(); }

private:
    void swap();

    NameLinesModel *m_model;
    PlaceCaret m_placeCaret;
    QStringList m_lines;               // the lines handed in, until they are first shown
    std::optional<LinesDelta> m_delta; // then the version not shown
    qsizetype m_cost = 0;
    bool m_done = false;
};
