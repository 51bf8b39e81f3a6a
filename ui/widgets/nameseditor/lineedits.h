#pragma once

#include "ui/widgets/nameseditor/linesdelta.h"
#include "ui/widgets/nameseditor/textposition.h"

#include <QStringList>
#include <QUndoCommand>

#include <functional>
#include <optional>

class NameLinesModel;

// Where the caret goes once a step is done or undone, and whether the view follows it.
using PlaceCaret = std::function<void(TextPosition, bool reveal)>;

// One edit of the names: the text between from and its end replaced by other text. Typed
// characters that follow each other make one step, and so do erasures one after the other
// (Backspace or Delete held down), as a text editor groups them.
class LineEdit : public QUndoCommand {
public:
    enum class Kind { Typing, Erasing, Other };

    LineEdit(NameLinesModel *model, PlaceCaret placeCaret, TextPosition from, QString removed,
             QString inserted, Kind kind);

    void redo() override;
    void undo() override;
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    NameLinesModel *m_model;
    PlaceCaret m_placeCaret;
    TextPosition m_from;
    QString m_removed;
    QString m_inserted;
    Kind m_kind;
};

// Every line replaced at once, as a command or a write of the whole text does it. The step
// holds only the version not shown: the model's own lines are never shared with it, so
// the first keystroke after a command does not copy a long list. Where both versions have
// as many lines (a command that edits every line), the one not shown is kept as its
// differences from the shown one (LinesDelta): the undo of numbering a million names then
// keeps some megabytes rather than a second million names. The caret goes to the end; the
// view stays where it is when the step is first done, as the user is reading there, and
// follows the caret on undo and redo.
class ReplaceLines : public QUndoCommand {
public:
    ReplaceLines(NameLinesModel *model, PlaceCaret placeCaret, QStringList lines);

    void redo() override { swap(); }
    void undo() override { swap(); }

private:
    void swap();

    NameLinesModel *m_model;
    PlaceCaret m_placeCaret;
    QStringList m_other;               // where the versions differ in their number of lines
    std::optional<LinesDelta> m_delta; // otherwise
    bool m_done = false;
};
