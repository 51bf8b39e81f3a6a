#pragma once

#include "ui/widgets/nameseditor/textposition.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QPoint>
#include <QTextLayout>

#include <functional>

class EditHistory;
class NameLinesModel;
class QMenu;
class QMimeData;

// The names list: a plain-text editor over a list of lines (NameLinesModel) that paints
// only the rows it shows, all of one height, so that a list of a million names loads,
// scrolls and takes a keystroke as fast as a short one. It offers what the user has in a
// plain-text editor: typing and input methods, selection by keys and mouse, the clipboard,
// drag and drop, undo and redo, the context menu, a blinking caret. Lines never wrap; the
// vertical scroll bar counts lines, the horizontal one pixels.
//
// A write of the whole text (setPlainText(), setLines()) is one undo step among the typed
// ones, kept as its differences from the text before it; the history keeps the newest steps
// within a budget of memory and of whole-list steps (EditHistory::defaultBudget), so that
// long lists do not pile up in it.
class NamesEditor : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(QString plainText READ toPlainText WRITE setPlainText NOTIFY textChanged USER true)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(LineWrapMode lineWrapMode READ lineWrapMode WRITE setLineWrapMode)
    Q_PROPERTY(bool tabChangesFocus READ tabChangesFocus WRITE setTabChangesFocus)

public:
    enum LineWrapMode { NoWrap };
    Q_ENUM(LineWrapMode)

    explicit NamesEditor(QWidget *parent = nullptr);
    ~NamesEditor() override;

    const NameLinesModel *lines() const { return m_model; }
    // The lines joined by line feeds.
    QString toPlainText() const;
    void setPlainText(const QString &text);
    // The whole list at once, without a text in between.
    void setLines(QStringList lines);
    // Lines as the program counts them (a last empty line is not counted).
    qsizetype nameCount() const;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    LineWrapMode lineWrapMode() const { return NoWrap; }
    void setLineWrapMode(LineWrapMode) {}
    // Tab always moves the focus on; names hold no tabs.
    bool tabChangesFocus() const { return true; }
    void setTabChangesFocus(bool) {}

    TextPosition cursorPosition() const { return m_caret; }
    TextPosition anchorPosition() const { return m_anchor; }
    void setCursorPosition(TextPosition position, bool keepAnchor = false);
    bool hasSelection() const { return m_caret != m_anchor; }
    QString selectedText() const;

    // The height of every row, from the font (a line of text with its leading).
    int rowHeight() const;
    // The line shown at the top.
    qsizetype firstVisibleLine() const;
    // The rows that fit wholly in the viewport.
    int visibleRows() const;
    // Where line's row is in the viewport's coordinates (also for lines out of view).
    QRect lineRect(qsizetype line) const;
    // The caret's rectangle in the viewport's coordinates.
    QRect cursorRect() const;
    // The place nearest to point, in the viewport's coordinates.
    TextPosition positionAt(QPoint point) const;

    // Formats over parts of a line as it is shown (the text itself stays as it is); asked
    // for each row laid out, so it must be quick for a line that needs none.
    using LineFormats = std::function<QList<QTextLayout::FormatRange>(const QString &line)>;
    void setLineFormats(LineFormats formats);

    // The current line is painted with this tint beneath its whole width; invalid: none.
    QColor currentLineTint() const { return m_lineTint; }
    void setCurrentLineTint(const QColor &tint);

    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    // The steps undo can take back, as QTextDocument counts them.
    int availableUndoSteps() const;
    // The most the undo history keeps: the bytes its steps hold and the writes of the whole
    // text among them; the oldest steps go first, the newest always stays.
    void setHistoryBudget(qsizetype bytes, int wholeTextSteps);
    // Forgets every step: undo and redo have nothing left to take back or do again.
    void clearHistory();
    // The bytes the undo history's steps hold.
    qsizetype historyBytes() const;
    // The context menu as the editor offers it; the caller owns it.
    QMenu *createStandardContextMenu();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void clear();

signals:
    void textChanged();
    void cursorPositionChanged();
    void selectionChanged();
    void undoAvailable(bool available);
    void redoAvailable(bool available);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class Move { Keep, Extend };

    void onLinesChanged(qsizetype firstLine, qsizetype removed, qsizetype inserted);
    void onReset();
    void placeCaret(TextPosition position, bool reveal);
    void caretMoved(bool selectionChanged, bool reveal = true);
    void fontChanged();
    void updateScrollBars();
    void ensureCaretVisible();
    void restartBlink();
    // Repaints the rows of these lines where they are shown; lastLine -1: down to the end.
    void updateRows(qsizetype firstLine, qsizetype lastLine);
    void noteWidth(qsizetype line) const;

    // Replaces the selection by text as one edit step of kind (see LineEdit::Kind).
    void replaceSelection(const QString &text, int kind);
    void eraseTo(TextPosition other);
    bool handleMove(QKeyEvent *event);
    bool handleEdit(QKeyEvent *event);
    TextPosition wordStart(TextPosition from, int direction) const;
    void selectWordAt(TextPosition position);

    // The shown text of line: the line itself, with the input method's composition on the
    // caret's line.
    QString shownText(qsizetype line) const;
    void layOut(QTextLayout &layout, qsizetype line) const;
    int xOf(TextPosition position) const;
    qsizetype columnAt(qsizetype line, int x) const;
    QPoint contentOffset() const;
    QMimeData *selectionMimeData() const;
    void insertFromMimeData(const QMimeData *source);
    void copyToSelectionClipboard();

    NameLinesModel *m_model;
    EditHistory *m_history;
    TextPosition m_caret;
    TextPosition m_anchor;
    int m_preferredX = -1;       // kept while moving up and down; -1: from the caret
    mutable int m_rowHeight = 0; // 0: not measured in the font it has now
    mutable int m_widest = 0;    // the widest line laid out so far, in pixels
    bool m_readOnly = false;
    QColor m_lineTint;
    LineFormats m_lineFormats;

    bool m_caretShown = false;
    qsizetype m_paintedCaretLine = 0; // where the caret and the tint were last asked for
    QBasicTimer m_blink;

    QString m_preedit;
    QList<QInputMethodEvent::Attribute> m_preeditAttributes;
    int m_preeditCaret = 0;

    bool m_selecting = false; // a mouse button held down selects
    bool m_mayDrag = false;   // pressed inside the selection: a drag may start
    QPoint m_pressPoint;
    QElapsedTimer m_sinceDoubleClick; // a third click soon after selects the line
    TextPosition m_dropCaret{-1, -1}; // where a dragged text would go; line -1: none
};
