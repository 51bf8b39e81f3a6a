/*
 * Shows and edits a list of names as rows of equal height, laying out a line when it is painted,
 * measured or hit, so a repaint costs what the visible rows cost. Edits by key, input method,
 * clipboard and drop meet in replaceSelection(), which pushes a LineEdit; whole texts are pushed
 * as ReplaceLines. The step changes the model, whose signals bring caret and anchor back into
 * range and repaint the rows, and then calls placeCaret(). Caret and anchor are the two ends of
 * the selection, in either order. The vertical scroll bar counts lines, the horizontal one pixels.
 */
#include "ui/widgets/nameseditor/nameseditor.h"

#include "ui/widgets/nameseditor/accessiblenameseditor.h"
#include "ui/widgets/nameseditor/edithistory.h"
#include "ui/widgets/nameseditor/lineedits.h"
#include "ui/widgets/nameseditor/namelinesmodel.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr int caretWidth = 1;

// The kind travels through replaceSelection() as an int. The cast checks nothing, so callers must
// pass a value made from LineEdit::Kind.
LineEdit::Kind kindOf(int kind)
{
    return static_cast<LineEdit::Kind>(kind);
}

// A key that inserts its text, as Qt's own text editors tell them apart: printable text,
// not a shortcut with Ctrl (AltGr, which is Ctrl+Alt, still types).
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Joiners and direction marks are not printable to isPrint(), and some keyboards type them
    // with Ctrl+Shift, so they are let through before the modifiers are looked at.
    if (c.category() == QChar::Other_Format)
        return true;
    // The keypad bit is masked out so that Ctrl with a keypad digit compares equal to plain Ctrl.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    // A character beyond the first 65536, such as an emoji, arrives as two units, and the first
    // alone is not printable; it counts when its second half follows.
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// The keys the editor handles itself, taken before the window's shortcuts can see them.
bool isEditorKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
        // Key codes below Key_Escape stand for characters, so a letter is typed here even where
        // the window uses it as a shortcut.
        if (event->key() < Qt::Key_Escape)
            return true;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Backspace:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
        }
    }
    for (const QKeySequence::StandardKey key :
         {QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Redo,
          QKeySequence::Undo, QKeySequence::SelectAll, QKeySequence::MoveToNextWord,
          QKeySequence::MoveToPreviousWord, QKeySequence::MoveToStartOfDocument,
          QKeySequence::MoveToEndOfDocument, QKeySequence::SelectNextWord,
          QKeySequence::SelectPreviousWord, QKeySequence::SelectStartOfDocument,
          QKeySequence::SelectEndOfDocument, QKeySequence::DeleteEndOfWord,
          QKeySequence::DeleteStartOfWord}) {
        if (event->matches(key))
            return true;
    }
    return false;
}

// The part after the tab is shown in the menu's shortcut column without registering a shortcut, so
// the key itself still arrives in keyPressEvent(). It is empty where the platform has no key for
// the command.
QString accelerator(QKeySequence::StandardKey key)
{
    const QKeySequence sequence(key);
    return sequence.isEmpty() ? QString()
                              : QLatin1Char('\t') + sequence.toString(QKeySequence::NativeText);
}

// The context menu's entries carry the texts of Qt's own text editors, so they read as
// they always did, in the language of Qt's installed translation.
QString menuText(const char *text)
{
    // The text must match Qt's own source string to the letter, "&" included; one that is not
    // found comes back untranslated.
    return QCoreApplication::translate("QWidgetTextControl", text);
}

} // namespace

NamesEditor::NamesEditor(QWidget *parent)
    : QAbstractScrollArea(parent), m_model(new NameLinesModel(this)),
      m_history(new EditHistory(this))
{
    AccessibleNamesEditor::install();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhMultiLine);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(true);
    setAcceptDrops(true);
    // The horizontal bar counts pixels and the vertical one lines, so one step is 20 pixels
    // sideways or one row down.
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(1);
    // Undo and redo change the model as typing does, so repainting and textChanged() hang on the
    // model's signals rather than on the commands.
    connect(m_model, &NameLinesModel::linesChanged, this, &NamesEditor::onLinesChanged);
    connect(m_model, &NameLinesModel::reset, this, &NamesEditor::onReset);
    connect(m_history, &EditHistory::canUndoChanged, this, &NamesEditor::undoAvailable);
    connect(m_history, &EditHistory::canRedoChanged, this, &NamesEditor::redoAvailable);
}

// History and model are child objects, deleted by the QObject base once this class's own members
// are gone; a signal sent then would run a slot on members that no longer exist.
NamesEditor::~NamesEditor()
{
    // The history's steps go with it, after this editor is gone.
    m_history->disconnect(this);
    m_model->disconnect(this);
}

QString NamesEditor::toPlainText() const
{
    return m_model->text();
}

void NamesEditor::setPlainText(const QString &text)
{
    setLines(NameLinesModel::splitLines(text));
}

// A write of the whole text is a step like any other, so it can be undone and it ends what could
// be redone. The callback holds a bare this, which is good as long as the history lives no longer
// than the editor.
void NamesEditor::setLines(QStringList lines)
{
    m_history->push(std::make_unique<ReplaceLines>(
        m_model, [this](TextPosition p, bool reveal) { placeCaret(p, reveal); }, std::move(lines)));
}

qsizetype NamesEditor::nameCount() const
{
    return m_model->countedLines();
}

// The flag stops the user's edits, not the program's: setLines(), undo() and redo() do not look at
// it.
void NamesEditor::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
    restartBlink();
}

void NamesEditor::setCursorPosition(TextPosition position, bool keepAnchor)
{
    // Taken before the caret moves: a selection that is given up has to be repainted and announced
    // just as a new one has.
    const bool selectionWas = hasSelection();
    m_caret = m_model->clamped(position);
    if (!keepAnchor)
        m_anchor = m_caret;
    caretMoved(selectionWas || hasSelection());
}

QString NamesEditor::selectedText() const
{
    return m_model->text(std::min(m_caret, m_anchor), std::max(m_caret, m_anchor));
}

qsizetype NamesEditor::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

// Whole rows only: a viewport of 100 pixels with rows of 18 gives 5, though part of a sixth is
// seen. It can be 0 in a very low viewport, which callers that need a row guard against.
int NamesEditor::visibleRows() const
{
    return viewport()->height() / rowHeight();
}

QRect NamesEditor::lineRect(qsizetype line) const
{
    return {0, int(line - firstVisibleLine()) * rowHeight(), viewport()->width(), rowHeight()};
}

QRect NamesEditor::cursorRect() const
{
    return {xOf(m_caret) + contentOffset().x(), lineRect(m_caret.line).top(), caretWidth,
            rowHeight()};
}

TextPosition NamesEditor::positionAt(QPoint point) const
{
    // Integer division rounds towards zero, so -5 / 18 would name the first visible row. Taking -1
    // instead names the line above it, which lets a selection dragged over the top edge scroll the
    // view up.
    const qsizetype row = point.y() < 0 ? -1 : point.y() / rowHeight();
    // A point below the last line falls on the last line, and its column still follows x.
    const qsizetype line =
        std::clamp<qsizetype>(firstVisibleLine() + row, 0, m_model->lineCount() - 1);
    return {line, columnAt(line, point.x() - contentOffset().x())};
}

void NamesEditor::setLineFormats(LineFormats formats)
{
    m_lineFormats = std::move(formats);
    // Formats can change how wide a line is, so the widest one is found anew as lines are painted.
    m_widest = 0;
    updateScrollBars();
    viewport()->update();
}

void NamesEditor::setCurrentLineTint(const QColor &tint)
{
    if (tint == m_lineTint)
        return;
    m_lineTint = tint;
    viewport()->update();
}

bool NamesEditor::isUndoAvailable() const
{
    return m_history->canUndo();
}

int NamesEditor::availableUndoSteps() const
{
    return m_history->undoSteps();
}

void NamesEditor::setHistoryBudget(qsizetype bytes, int wholeTextSteps)
{
    m_history->setBudget({bytes, wholeTextSteps});
}

void NamesEditor::clearHistory()
{
    m_history->clear();
}

qsizetype NamesEditor::historyBytes() const
{
    return m_history->cost();
}

bool NamesEditor::isRedoAvailable() const
{
    return m_history->canRedo();
}

void NamesEditor::undo()
{
    m_history->undo();
}

void NamesEditor::redo()
{
    m_history->redo();
}

// The step's kind is Other, so it never merges with erasures around it and one undo brings back
// just the cut text.
void NamesEditor::cut()
{
    if (!hasSelection() || m_readOnly)
        return;
    copy();
    replaceSelection(QString(), int(LineEdit::Kind::Other));
}

void NamesEditor::copy()
{
    if (hasSelection())
        QGuiApplication::clipboard()->setMimeData(selectionMimeData());
}

void NamesEditor::paste()
{
    if (!m_readOnly)
        insertFromMimeData(QGuiApplication::clipboard()->mimeData());
}

void NamesEditor::selectAll()
{
    m_anchor = m_model->start();
    const bool selectionWas = hasSelection();
    m_caret = m_model->end();
    caretMoved(selectionWas || hasSelection());
    copyToSelectionClipboard();
}

void NamesEditor::clear()
{
    // The model holds an empty list as one empty line. The step can be undone like any other write
    // of the whole text.
    setLines({});
}

// The enabled states are read once, here, so a new menu is needed each time one is shown. The
// editor is its parent; a caller that wants it gone sooner has to delete it, as contextMenuEvent()
// arranges. The object names let an action be found whatever the language.
QMenu *NamesEditor::createStandardContextMenu()
{
    auto *menu = new QMenu(this);
    const bool editable = !m_readOnly;
    QAction *action = nullptr;
    if (editable) {
        action = menu->addAction(menuText("&Undo") + accelerator(QKeySequence::Undo), this,
                                 &NamesEditor::undo);
        action->setEnabled(isUndoAvailable());
        action->setObjectName(QStringLiteral("edit-undo"));
        action = menu->addAction(menuText("&Redo") + accelerator(QKeySequence::Redo), this,
                                 &NamesEditor::redo);
        action->setEnabled(isRedoAvailable());
        action->setObjectName(QStringLiteral("edit-redo"));
        menu->addSeparator();
        action = menu->addAction(menuText("Cu&t") + accelerator(QKeySequence::Cut), this,
                                 &NamesEditor::cut);
        action->setEnabled(hasSelection());
        action->setObjectName(QStringLiteral("edit-cut"));
    }
    action = menu->addAction(menuText("&Copy") + accelerator(QKeySequence::Copy), this,
                             &NamesEditor::copy);
    action->setEnabled(hasSelection());
    action->setObjectName(QStringLiteral("edit-copy"));
    if (editable) {
        action = menu->addAction(menuText("&Paste") + accelerator(QKeySequence::Paste), this,
                                 &NamesEditor::paste);
        const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
        action->setEnabled(clipboard && clipboard->hasText());
        action->setObjectName(QStringLiteral("edit-paste"));
        action = menu->addAction(menuText("Delete"), this, [this] {
            replaceSelection(QString(), int(LineEdit::Kind::Other));
        });
        action->setEnabled(hasSelection());
        action->setObjectName(QStringLiteral("edit-delete"));
    }
    menu->addSeparator();
    action = menu->addAction(menuText("Select All") + accelerator(QKeySequence::SelectAll), this,
                             &NamesEditor::selectAll);
    // With at least one line in the model, the text is empty exactly when there is one line and it
    // is empty.
    action->setEnabled(m_model->lineCount() > 1 || !m_model->line(0).isEmpty());
    action->setObjectName(QStringLiteral("select-all"));
    return menu;
}

QVariant NamesEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The input method is shown the caret's line as the whole surrounding text, so positions are
    // columns in that line. The line comes from the model and leaves out the composition in
    // progress.
    const QString &line = m_model->line(m_caret.line);
    // Rectangles are worked out in the viewport but reported in the editor's own coordinates,
    // which differ by the frame.
    const QPoint viewportPos = viewport()->pos();
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImCursorRectangle:
        return QRectF(cursorRect().translated(viewportPos));
    case Qt::ImAnchorRectangle: {
        const TextPosition anchor = m_anchor.line == m_caret.line ? m_anchor : m_caret;
        return QRectF(QRect(xOf(anchor) + contentOffset().x(), lineRect(anchor.line).top(),
                            caretWidth, rowHeight())
                          .translated(viewportPos));
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_caret.column);
    case Qt::ImAnchorPosition:
        return int(m_anchor.line == m_caret.line ? m_anchor.column : m_caret.column);
    case Qt::ImSurroundingText:
        return line;
    case Qt::ImCurrentSelection:
        return m_anchor.line == m_caret.line ? selectedText() : QString();
    case Qt::ImTextBeforeCursor:
        return line.left(m_caret.column);
    case Qt::ImTextAfterCursor:
        return line.mid(m_caret.column);
    case Qt::ImHints:
        return int(inputMethodHints());
    case Qt::ImReadOnly:
        return m_readOnly;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

bool NamesEditor::event(QEvent *event)
{
    // Accepting the override makes Qt send the key on as an ordinary key press instead of running
    // a shortcut bound to it.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEditorKey(key)) {
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void NamesEditor::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    const TextPosition from = std::min(m_caret, m_anchor);
    const TextPosition to = std::max(m_caret, m_anchor);
    const bool caretShown = m_caretShown && hasFocus() && !m_readOnly;
    const int x = contentOffset().x();
    int widest = m_widest;

    painter.setPen(palette().color(QPalette::Text));
    // Only the rows in the area asked for: a keystroke repaints its own row.
    for (qsizetype line = firstVisibleLine() + std::max(0, area.top() / rowHeight());
         line < m_model->lineCount(); ++line) {
        const QRect row = lineRect(line);
        if (row.top() > area.bottom())
            break;
        // The tint goes down before the text, so that letters and selection are drawn over it.
        if (line == m_caret.line && m_lineTint.isValid())
            painter.fillRect(row, m_lineTint);
        QTextLayout layout;
        layOut(layout, line);
        widest = std::max(widest, int(layout.lineAt(0).naturalTextWidth()));
        QList<QTextLayout::FormatRange> selections;
        if (from != to && line >= from.line && line <= to.line) {
            // With "abc" selected from column 2 on into the next line, start is 2 and end is 4,
            // one past the three letters. A last line selected up to column 0 gives an empty range
            // and is left out.
            const qsizetype start = line == from.line ? from.column : 0;
            // A selection that goes on past the line's end shows its line break too.
            const qsizetype end = line == to.line ? to.column : m_model->line(line).size() + 1;
            if (end > start)
                selections.append({int(start), int(end - start), selected});
        }
        const QPointF origin(x, row.top());
        layout.draw(&painter, origin, selections);
        if (caretShown && line == m_caret.line)
            layout.drawCursor(&painter, origin, int(m_caret.column) + m_preeditCaret, caretWidth);
        // While nothing is dragged over the editor the line is -1, which matches no row.
        if (line == m_dropCaret.line)
            layout.drawCursor(&painter, origin, int(m_dropCaret.column), caretWidth);
    }
    if (widest > m_widest) {
        // The horizontal range grows as wider lines come into view, as in Qt's own plain-text
        // editor: measuring every line of a long list up front would cost what the view saves.
        m_widest = widest;
        // Queued, because a new range can make a scroll bar appear and resize the viewport, which
        // must not happen while it is being painted.
        QMetaObject::invokeMethod(this, &NamesEditor::updateScrollBars, Qt::QueuedConnection);
    }
}

void NamesEditor::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void NamesEditor::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fontChanged();
    else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ActivationChange)
        viewport()->update();
}

void NamesEditor::keyPressEvent(QKeyEvent *event)
{
    // Movements and commands are tried before text; a key that none of them takes goes to the base
    // class.
    if (handleMove(event) || handleEdit(event)) {
        event->accept();
        return;
    }
    if (!m_readOnly && typesText(event)) {
        // Typing over a selection also removes text, so it cannot join a run of typed characters.
        // Typing "xy" over a selected word makes two steps: "x" in place of the word, then "y",
        // which further letters join.
        replaceSelection(event->text(),
                         int(hasSelection() ? LineEdit::Kind::Other : LineEdit::Kind::Typing));
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void NamesEditor::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    if (event->replacementLength() > 0) {
        // The start is counted from the caret and may be negative: with the caret at column 5, a
        // start of -2 and a length of 2 select columns 3 to 5, which the committed text then
        // replaces.
        const qsizetype start = std::max<qsizetype>(0, m_caret.column + event->replacementStart());
        m_anchor = m_model->clamped({m_caret.line, start});
        m_caret = m_model->clamped({m_caret.line, start + event->replacementLength()});
    }
    // The composition is kept apart from the model and is drawn into the caret's line by
    // shownText(). It is updated before the commit below, as otherwise the committed text would be
    // laid out beside the composition it came from.
    m_preedit = event->preeditString();
    m_preeditAttributes = event->attributes();
    // The caret stands behind the composition unless the input method names a place within it.
    m_preeditCaret = int(m_preedit.size());
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            m_preeditCaret = attribute.start;
    }
    // An empty commit with a replacement still runs, to take the replaced text out. Commits that
    // replace nothing and follow each other merge into one step, as typed letters do.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        replaceSelection(event->commitString(), int(LineEdit::Kind::Typing));
    // A change of the composition alone does not touch the model, so no signal would repaint it.
    viewport()->update();
    ensureCaretVisible();
    event->accept();
}

void NamesEditor::mousePressEvent(QMouseEvent *event)
{
    // A composition in progress is committed where it stands before the caret moves.
    if (!m_preedit.isEmpty())
        QGuiApplication::inputMethod()->commit();
    const TextPosition at = positionAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        const bool extend = event->modifiers() & Qt::ShiftModifier;
        // Qt reports the third press of a triple click as a plain press, so it is told by the time
        // since the double click. It selects the whole line without its line break.
        if (!extend && m_sinceDoubleClick.isValid() &&
            m_sinceDoubleClick.elapsed() <
                QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
            // A fourth quick press counts as a plain click again.
            m_sinceDoubleClick.invalidate();
            m_anchor = {at.line, 0};
            m_caret = {at.line, m_model->line(at.line).size()};
            m_preferredX = -1;
            caretMoved(true);
            copyToSelectionClipboard();
            return;
        }
        // A press strictly inside the selection may be the start of a drag, so the caret stays put
        // until the mouse has moved far enough or the button is let go. A press on either edge
        // moves the caret at once.
        if (!extend && hasSelection() && at > std::min(m_caret, m_anchor) &&
            at < std::max(m_caret, m_anchor)) {
            m_mayDrag = true;
            m_pressPoint = event->position().toPoint();
            return;
        }
        m_preferredX = -1;
        setCursorPosition(at, extend);
        m_selecting = true;
    } else if (event->button() == Qt::MiddleButton && !m_readOnly &&
               QGuiApplication::clipboard()->supportsSelection()) {
        // Gives up the selection first, so that the pasted text goes in at the click and does not
        // replace what was selected.
        setCursorPosition(at);
        insertFromMimeData(QGuiApplication::clipboard()->mimeData(QClipboard::Selection));
    }
}

void NamesEditor::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (m_mayDrag) {
        if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        // Cleared before exec(), which runs the whole drag: the release that ends it belongs to
        // the drag, and a flag left set would start another on the next move.
        m_mayDrag = false;
        auto *drag = new QDrag(this);
        drag->setMimeData(selectionMimeData());
        // A read-only editor offers a copy alone, so that no target is told it may move the text
        // out.
        const Qt::DropAction done =
            drag->exec(m_readOnly ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction);
        // A move within the editor took the text away itself, on the drop.
        if (done == Qt::MoveAction && drag->target() != this && drag->target() != viewport())
            replaceSelection(QString(), int(LineEdit::Kind::Other));
        return;
    }
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        m_preferredX = -1;
        setCursorPosition(positionAt(point), true);
    }
}

void NamesEditor::mouseReleaseEvent(QMouseEvent *event)
{
    // The press inside the selection did not become a drag, so it was a click after all: the caret
    // goes there and the selection ends.
    if (m_mayDrag && event->button() == Qt::LeftButton) {
        m_mayDrag = false;
        setCursorPosition(positionAt(event->position().toPoint()));
    }
    // Done once at the end rather than on each move, which would build the selected text again and
    // again.
    if (m_selecting)
        copyToSelectionClipboard();
    m_selecting = false;
}

void NamesEditor::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The first press of the double click may have set either flag; left set, a small movement
    // before the release would start a drag or change the selected word.
    m_mayDrag = false;
    m_selecting = false;
    selectWordAt(positionAt(event->position().toPoint()));
    copyToSelectionClipboard();
    // Read by mousePressEvent() to tell a third click.
    m_sinceDoubleClick.start();
}

void NamesEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void NamesEditor::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_readOnly || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void NamesEditor::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_readOnly || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    m_dropCaret = positionAt(event->position().toPoint());
    // The whole view, since the mark has to vanish from the row it was in as well as appear in the
    // new one.
    viewport()->update();
    event->acceptProposedAction();
}

void NamesEditor::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropCaret = {-1, -1};
    viewport()->update();
}

void NamesEditor::dropEvent(QDropEvent *event)
{
    const TextPosition at = positionAt(event->position().toPoint());
    m_dropCaret = {-1, -1};
    viewport()->update();
    if (m_readOnly || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const TextPosition from = std::min(m_caret, m_anchor);
    const TextPosition to = std::max(m_caret, m_anchor);
    const bool moveHere = event->source() == this && event->dropAction() == Qt::MoveAction;
    // A selection dropped inside itself has nowhere to go; ignoring the drop also leaves the drag
    // without a move to carry out.
    if (event->source() == this && at > from && at < to) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QString text = event->mimeData()->text();
    // Taking the text out and putting it in are undone as one. Every path from here has to reach
    // endGroup(), so the early returns all come before.
    m_history->beginGroup();
    // The later place first, so that the earlier one does not move.
    if (moveHere && at >= to) {
        // In "abcdef" with "bc" selected and dropped before "f", inserting first gives "abcdebcf",
        // and removing columns 1 to 3 then gives "adebcf". Removing first would have shifted the
        // drop's column by two.
        setCursorPosition(at);
        replaceSelection(text, int(LineEdit::Kind::Other));
        // The insertion was at or after the selection's end, so its old positions still hold.
        m_anchor = from;
        m_caret = to;
        replaceSelection(QString(), int(LineEdit::Kind::Other));
    } else {
        if (moveHere)
            replaceSelection(QString(), int(LineEdit::Kind::Other));
        // Also ends a selection left in place by a copy or by a drop from elsewhere, which the
        // insertion would otherwise replace.
        setCursorPosition(at);
        replaceSelection(text, int(LineEdit::Kind::Other));
    }
    m_history->endGroup();
    setFocus(Qt::MouseFocusReason);
}

void NamesEditor::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void NamesEditor::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    m_caretShown = false;
    // The selection changes to its inactive colours along with the caret's going.
    viewport()->update();
}

void NamesEditor::timerEvent(QTimerEvent *event)
{
    // The base classes may run timers of their own.
    if (event->timerId() != m_blink.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    viewport()->update(cursorRect());
}

void NamesEditor::scrollContentsBy(int, int)
{
    // Rows are painted from the scroll bars' values, so a scroll is simply a repaint.
    viewport()->update();
}

void NamesEditor::onLinesChanged(qsizetype firstLine, qsizetype removed, qsizetype inserted)
{
    // Done before anything else reads them: the lines they stood on may be gone. This is a
    // stopgap, as the step sets the caret's real place afterwards through placeCaret().
    m_caret = m_model->clamped(m_caret);
    m_anchor = m_model->clamped(m_anchor);
    updateScrollBars();
    // Lines replaced one for one change only their rows; otherwise the rows below move.
    updateRows(firstLine, removed == inserted ? firstLine + inserted - 1 : -1);
    emit textChanged();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, m_model->line(m_caret.line));
        QAccessible::updateAccessibility(&changed);
    }
}

void NamesEditor::onReset()
{
    // Reset before the scroll bars are updated, so that the horizontal range can shrink with the
    // new text.
    m_widest = 0;
    // Unequal counts make onLinesChanged() repaint every row down to the bottom.
    onLinesChanged(0, 0, 1);
}

// Both lines are included, and a lastLine of -1 means down to the bottom of the view.
void NamesEditor::updateRows(qsizetype firstLine, qsizetype lastLine)
{
    const qsizetype top = firstVisibleLine();
    // One more than the whole rows, for the row cut off at the bottom.
    const qsizetype rows = visibleRows() + 1;
    if ((lastLine >= 0 && lastLine < top) || firstLine > top + rows)
        return;
    const int y = int(std::max<qsizetype>(0, firstLine - top)) * rowHeight();
    const int bottom =
        lastLine < 0 ? viewport()->height() : int(std::min(lastLine - top + 1, rows)) * rowHeight();
    viewport()->update(0, y, viewport()->width(), bottom - y);
}

// Called by the steps once they have changed the model. Caret and anchor come together, so no
// selection is left after an edit, an undo or a redo.
void NamesEditor::placeCaret(TextPosition position, bool reveal)
{
    m_preferredX = -1;
    const bool selectionWas = hasSelection();
    m_caret = m_anchor = m_model->clamped(position);
    caretMoved(selectionWas, reveal);
}

void NamesEditor::caretMoved(bool selectionChanged, bool reveal)
{
    // Starts the blinking over with the caret shown, so that it does not vanish while it is being
    // moved.
    restartBlink();
    if (reveal)
        ensureCaretVisible();
    // The caret and the tint leave one row for another; a selection may span many.
    if (selectionChanged || hasSelection()) {
        viewport()->update();
    } else {
        updateRows(m_paintedCaretLine, m_paintedCaretLine);
        updateRows(m_caret.line, m_caret.line);
    }
    m_paintedCaretLine = m_caret.line;
    emit cursorPositionChanged();
    // The parameter hides the signal of the same name, hence this-> in the emit.
    if (selectionChanged)
        emit this->selectionChanged();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, int(m_caret.column));
        QAccessible::updateAccessibility(&moved);
    }
}

int NamesEditor::rowHeight() const
{
    if (m_rowHeight == 0) {
        // A line of Latin and Cyrillic letters with their ascenders and descenders, laid out
        // with its leading as every row is, so that a fallback font for either counts too.
        QTextLayout layout(QStringLiteral("Ay Ёй"), font(), viewport());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLeadingIncluded(true);
        layout.endLayout();
        // Rounded up, so that a height of 17.2 gives rows of 18 that do not cut into each other.
        // At least 1, because other methods divide by it and 0 means not measured yet.
        m_rowHeight = std::max(1, int(std::ceil(line.height())));
    }
    return m_rowHeight;
}

// The rows are measured again once they are needed: a window sets the fonts of its
// controls one after another while it is built, and laying out a line in each of them
// would load every font on the way.
void NamesEditor::fontChanged()
{
    m_rowHeight = 0;
    m_widest = 0;
    // showEvent() updates the scroll bars once the editor is shown, and that measures the rows.
    if (!isVisible())
        return;
    updateScrollBars();
    viewport()->update();
}

void NamesEditor::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    updateScrollBars();
}

void NamesEditor::updateScrollBars()
{
    const int rows = std::max(1, visibleRows());
    QScrollBar *vertical = verticalScrollBar();
    // The value is the line at the top, so the range ends where the last page begins: 100 lines
    // with 20 rows give 0 to 80.
    vertical->setRange(0, int(std::max<qsizetype>(0, m_model->lineCount() - rows)));
    vertical->setPageStep(rows);
    QScrollBar *horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    // The part of the widest line seen so far that does not fit: 500 pixels in a view of 300 give
    // a range of 200.
    horizontal->setRange(0, std::max(0, m_widest - width));
    horizontal->setPageStep(width);
}

void NamesEditor::ensureCaretVisible()
{
    // Comes first: a scroll bar limits its value to its range, so a line that has just grown must
    // widen the range before the view can follow the caret to its end.
    noteWidth(m_caret.line);
    QScrollBar *vertical = verticalScrollBar();
    const qsizetype rows = std::max(1, visibleRows());
    if (m_caret.line < vertical->value())
        vertical->setValue(int(m_caret.line));
    else if (m_caret.line >= vertical->value() + rows)
        vertical->setValue(int(m_caret.line - rows + 1));
    QScrollBar *horizontal = horizontalScrollBar();
    const int x = xOf(m_caret);
    const int width = viewport()->width();
    if (x < horizontal->value())
        horizontal->setValue(x);
    else if (x > horizontal->value() + width)
        horizontal->setValue(x - width);
}

void NamesEditor::restartBlink()
{
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    m_caretShown = true;
    // The flash time covers one showing and one hiding, so 1000 ms toggles the caret every 500.
    // Below 2 the half would be 0; the caret then stays shown without a timer.
    if (flash >= 2 && hasFocus() && !m_readOnly)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

// Raises m_widest, never lowers it; a reset, a new font or new line formats set it back to 0.
void NamesEditor::noteWidth(qsizetype line) const
{
    QTextLayout layout;
    layOut(layout, line);
    const int width = int(layout.lineAt(0).naturalTextWidth());
    if (width > m_widest) {
        m_widest = width;
        const_cast<NamesEditor *>(this)->updateScrollBars();
    }
}

// Does not look at m_readOnly, so its callers have to.
void NamesEditor::replaceSelection(const QString &text, int kind)
{
    const TextPosition from = std::min(m_caret, m_anchor);
    const TextPosition to = std::max(m_caret, m_anchor);
    // With nothing to take out or put in no step is pushed, which would otherwise throw away the
    // steps that can be done again.
    if (from == to && text.isEmpty())
        return;
    // Every kind of line break is a line feed within the lines.
    const QString inserted =
        text.contains(QLatin1Char('\r')) || text.contains(QChar::ParagraphSeparator)
            ? NameLinesModel::splitLines(text).join(QLatin1Char('\n'))
            : text;
    // The push carries the edit out at once, so on return the model and the caret are already new.
    // The step gets the text with its breaks as the model holds them, because undo finds the end
    // of the insertion by measuring that text.
    m_history->push(std::make_unique<LineEdit>(
        m_model, [this](TextPosition p, bool reveal) { placeCaret(p, reveal); }, from,
        m_model->text(from, to), inserted, kindOf(kind)));
}

void NamesEditor::eraseTo(TextPosition other)
{
    if (other == m_caret)
        return;
    // The other end may lie on either side of the caret. The kind Erasing lets repeated Backspace
    // or Delete merge into one step.
    m_anchor = other;
    replaceSelection(QString(), int(LineEdit::Kind::Erasing));
}

bool NamesEditor::handleMove(QKeyEvent *event)
{
    struct Step {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        int what;
    };
    enum {
        NextChar,
        PreviousChar,
        NextWord,
        PreviousWord,
        NextLine,
        PreviousLine,
        LineStart,
        LineEnd,
        DocumentStart,
        DocumentEnd,
        NextPage,
        PreviousPage
    };
    // The first entry that matches wins. Moves by block share the line's targets, as a line is not
    // wrapped and so is a block by itself.
    static const Step steps[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, NextChar},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, PreviousChar},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, NextWord},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, PreviousWord},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, NextLine},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, PreviousLine},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, LineStart},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, LineEnd},
        {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, LineStart},
        {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, LineEnd},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, DocumentStart},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, DocumentEnd},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, NextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, PreviousPage},
    };
    const Step *step = nullptr;
    bool extend = false;
    for (const Step &candidate : steps) {
        if (event->matches(candidate.move) || event->matches(candidate.select)) {
            step = &candidate;
            extend = event->matches(candidate.select);
            break;
        }
    }
    if (!step)
        return false;

    const TextPosition from = std::min(m_caret, m_anchor);
    const TextPosition to = std::max(m_caret, m_anchor);
    const qsizetype lastLine = m_model->lineCount() - 1;
    const QString &line = m_model->line(m_caret.line);
    TextPosition target = m_caret;
    bool vertical = false;
    int rows = 0;
    switch (step->what) {
    case NextChar:
    case PreviousChar: {
        const bool next = step->what == NextChar;
        if (!extend && hasSelection()) {
            // Left and Right end a selection at its own edge.
            target = next ? to : from;
            break;
        }
        // The layout steps over whole characters as the reader sees them, so a surrogate pair or a
        // letter with its combining mark takes one key press. At a line's end the move goes on to
        // the next line, and at the text's ends the caret stays.
        QTextLayout layout;
        layOut(layout, m_caret.line);
        if (next)
            target =
                m_caret.column < line.size()
                    ? TextPosition{m_caret.line, layout.nextCursorPosition(int(m_caret.column))}
                : m_caret.line < lastLine ? TextPosition{m_caret.line + 1, 0}
                                          : m_caret;
        else
            target =
                m_caret.column > 0
                    ? TextPosition{m_caret.line, layout.previousCursorPosition(int(m_caret.column))}
                : m_caret.line > 0
                    ? TextPosition{m_caret.line - 1, m_model->line(m_caret.line - 1).size()}
                    : m_caret;
        break;
    }
    case NextWord:
        target = wordStart(m_caret, 1);
        break;
    case PreviousWord:
        target = wordStart(m_caret, -1);
        break;
    case NextLine:
    case PreviousLine:
        vertical = true;
        rows = step->what == NextLine ? 1 : -1;
        break;
    case NextPage:
    case PreviousPage: {
        vertical = true;
        rows = std::max(1, visibleRows()) * (step->what == NextPage ? 1 : -1);
        // The view turns a page with the caret.
        QScrollBar *bar = verticalScrollBar();
        // The view moves by as many rows as the caret will, so the caret keeps its height in the
        // view except where the bar reaches an end.
        bar->setValue(bar->value() + rows);
        break;
    }
    case LineStart:
        target = {m_caret.line, 0};
        break;
    case LineEnd:
        target = {m_caret.line, line.size()};
        break;
    case DocumentStart:
        target = m_model->start();
        break;
    case DocumentEnd:
        target = m_model->end();
        break;
    }
    if (vertical) {
        const qsizetype wanted = m_caret.line + rows;
        if (wanted < 0 || wanted > lastLine) {
            // Past the first or last line: the caret goes to that line's start or end only
            // when the page turns.
            if (std::abs(rows) == 1)
                return true;
        }
        if (m_preferredX < 0)
            m_preferredX = xOf(m_caret);
        const qsizetype lineTo = std::clamp<qsizetype>(wanted, 0, lastLine);
        const bool selectionWas = hasSelection();
        m_caret = {lineTo, columnAt(lineTo, m_preferredX)};
        if (!extend)
            m_anchor = m_caret;
        caretMoved(selectionWas || hasSelection());
        if (extend)
            copyToSelectionClipboard();
        return true;
    }
    m_preferredX = -1;
    setCursorPosition(target, extend);
    if (extend)
        copyToSelectionClipboard();
    return true;
}

bool NamesEditor::handleEdit(QKeyEvent *event)
{
    // Copying and selecting change no text, so they come before the read-only check.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return true;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    if (m_readOnly)
        return false;
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::InsertParagraphSeparator) ||
               event->matches(QKeySequence::InsertLineSeparator)) {
        // Shift+Enter too: a name holds no line break of its own.
        replaceSelection(QStringLiteral("\n"), int(LineEdit::Kind::Other));
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        if (hasSelection())
            replaceSelection(QString(), int(LineEdit::Kind::Other));
        else
            eraseTo(wordStart(m_caret, -1));
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        if (hasSelection())
            replaceSelection(QString(), int(LineEdit::Kind::Other));
        else
            eraseTo(wordStart(m_caret, 1));
    } else if (event->key() == Qt::Key_Backspace &&
               !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        if (hasSelection()) {
            replaceSelection(QString(), int(LineEdit::Kind::Other));
        } else if (m_caret.column > 0) {
            // One character back: a surrogate pair is one character, a combining mark is
            // taken off on its own, as in Qt's text editors.
            const QString &line = m_model->line(m_caret.line);
            const qsizetype step = m_caret.column >= 2 &&
                                           line.at(m_caret.column - 1).isLowSurrogate() &&
                                           line.at(m_caret.column - 2).isHighSurrogate()
                                       ? 2
                                       : 1;
            eraseTo({m_caret.line, m_caret.column - step});
        } else if (m_caret.line > 0) {
            // At a line's start the erased text is the line break before it, which joins the two
            // lines.
            eraseTo({m_caret.line - 1, m_model->line(m_caret.line - 1).size()});
        }
    } else if (event->matches(QKeySequence::Delete)) {
        if (hasSelection()) {
            replaceSelection(QString(), int(LineEdit::Kind::Other));
        } else if (m_caret.column < m_model->line(m_caret.line).size()) {
            // Delete takes the whole character after the caret with its combining marks, where
            // Backspace takes them off one by one.
            QTextLayout layout;
            layOut(layout, m_caret.line);
            eraseTo({m_caret.line, layout.nextCursorPosition(int(m_caret.column))});
        } else if (m_caret.line < m_model->lineCount() - 1) {
            eraseTo({m_caret.line + 1, 0});
        }
    } else {
        return false;
    }
    // Also when there was nothing to erase, so that Backspace at the very start of the text is not
    // passed on.
    return true;
}

// In "one two", going forward from column 0 gives 4, and going back from 7 gives 4 and then 0. A
// layout knows one line, so at a line's edge the step goes to the neighbouring line or, at the
// text's ends, nowhere.
TextPosition NamesEditor::wordStart(TextPosition from, int direction) const
{
    const QString &line = m_model->line(from.line);
    if (direction > 0 && from.column >= line.size())
        return from.line + 1 < m_model->lineCount() ? TextPosition{from.line + 1, 0} : from;
    if (direction < 0 && from.column == 0)
        return from.line > 0 ? TextPosition{from.line - 1, m_model->line(from.line - 1).size()}
                             : from;
    QTextLayout layout;
    layOut(layout, from.line);
    const int column =
        direction > 0 ? layout.nextCursorPosition(int(from.column), QTextLayout::SkipWords)
                      : layout.previousCursorPosition(int(from.column), QTextLayout::SkipWords);
    return {from.line, column};
}

void NamesEditor::selectWordAt(TextPosition position)
{
    const QString &line = m_model->line(position.line);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, line);
    words.setPosition(position.column);
    qsizetype start = position.column;
    // In "one two", column 5 goes back to 4. Column 3 is a boundary too, but the end of "one"
    // rather than a start, so it goes back to 0 and a click just behind a word selects that word.
    if (!words.isAtBoundary() || !(words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)) {
        const qsizetype previous = words.toPreviousBoundary();
        // The finder returns -1 when there is no boundary before or after; the line's own edges
        // stand in for it.
        start = previous < 0 ? 0 : previous;
    }
    words.setPosition(start);
    qsizetype end = words.toNextBoundary();
    if (end < 0)
        end = line.size();
    m_anchor = {position.line, start};
    m_caret = {position.line, end};
    m_preferredX = -1;
    caretMoved(true);
}

// With the caret at column 2 of "abcd" and "xy" being composed, this gives "abxycd". Columns of
// the model behind the caret are then off by the composition's length, which xOf() and layOut()
// allow for.
QString NamesEditor::shownText(qsizetype line) const
{
    const QString &text = m_model->line(line);
    if (m_preedit.isEmpty() || line != m_caret.line)
        return text;
    QString shown = text;
    shown.insert(m_caret.column, m_preedit);
    return shown;
}

// Painting, measuring and finding a column all lay a line out here, so that what is drawn and what
// is clicked agree. The layout ends up with exactly one line, which callers read as lineAt(0).
void NamesEditor::layOut(QTextLayout &layout, qsizetype line) const
{
    layout.setText(shownText(line));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    const bool composing = !m_preedit.isEmpty() && line == m_caret.line;
    if (m_lineFormats) {
        formats = m_lineFormats(m_model->line(line));
        // On the caret's line the composition stands between the line's characters.
        for (QTextLayout::FormatRange &range : formats) {
            // A range starting at column 3 with the caret at 2 and two characters composed starts
            // at 5 in the shown text.
            if (composing && range.start >= m_caret.column)
                range.start += int(m_preedit.size());
        }
    }
    if (composing) {
        // The composition as the input method formats it, underlined where it says nothing.
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        formats.append({int(m_caret.column), int(m_preedit.size()), underline});
        for (const QInputMethodEvent::Attribute &attribute : m_preeditAttributes) {
            if (attribute.type != QInputMethodEvent::TextFormat)
                continue;
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                formats.append({int(m_caret.column) + attribute.start, attribute.length, format});
        }
    }
    if (!formats.isEmpty())
        layout.setFormats(formats);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    // Measured the same way in rowHeight(), so a row has room for the line.
    textLine.setLeadingIncluded(true);
    layout.endLayout();
}

// Counts from the line's left edge before scrolling; contentOffset() turns it into a place in the
// viewport.
int NamesEditor::xOf(TextPosition position) const
{
    QTextLayout layout;
    layOut(layout, position.line);
    // The composition stands at the caret: the caret is within it, what follows after it.
    int offset = 0;
    // With "xy" composed at column 2 and its caret after "x", position 2 is drawn at 3, position 3
    // at 5, and position 1 stays at 1.
    if (!m_preedit.isEmpty() && position.line == m_caret.line && position >= m_caret)
        offset = position == m_caret ? m_preeditCaret : int(m_preedit.size());
    return int(std::lround(layout.lineAt(0).cursorToX(int(position.column) + offset)));
}

qsizetype NamesEditor::columnAt(qsizetype line, int x) const
{
    QTextLayout layout;
    layOut(layout, line);
    const qsizetype column = layout.lineAt(0).xToCursor(x);
    // The shown text can be longer than the model's: behind "abcd" with "xy" composed in it the
    // layout says 6, and the line has 4 columns.
    return std::clamp<qsizetype>(column, 0, m_model->line(line).size());
}

QPoint NamesEditor::contentOffset() const
{
    // No vertical part, because lineRect() already counts rows from the line at the top.
    return {-horizontalScrollBar()->value(), 0};
}

// A new object each time, since the clipboard or the drag it is given to takes it over and deletes
// it.
QMimeData *NamesEditor::selectionMimeData() const
{
    auto *mime = new QMimeData;
    mime->setText(selectedText());
    return mime;
}

void NamesEditor::insertFromMimeData(const QMimeData *source)
{
    // Plain text only: formatting and other kinds of data have no place in a name.
    if (source && source->hasText())
        replaceSelection(source->text(), int(LineEdit::Kind::Other));
}

void NamesEditor::copyToSelectionClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The selection clipboard is the one pasted with the middle button, found mainly on X11.
    // Without a selection its contents stay, so a plain click does not empty it.
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(selectionMimeData(), QClipboard::Selection);
}
