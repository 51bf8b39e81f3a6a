#pragma once

#include <QAccessibleWidget>

class NamesEditor;

// The names editor as assistive technology sees it: an editable multi-line text whose
// text is the current line, so that a screen reader reads the line the caret is on and
// the caret's place in it, however long the list.
class AccessibleNamesEditor : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleNamesEditor(NamesEditor *editor);

    // Makes Qt's accessibility ask this class for every names editor; once is enough.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    // QAccessibleTextInterface, over the current line.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    NamesEditor *editor() const;
    QString currentLine() const;
    // The selection's part on the current line, as offsets in it.
    bool lineSelection(int *start, int *end) const;
};
