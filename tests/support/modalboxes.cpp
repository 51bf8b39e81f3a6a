/*
 * Sees every event of the application through a filter on qApp and reacts to Show. A box or dialog
 * is recorded during its Show event, while the press or close is left to a zero timer that fires
 * in the event loop. Answers and files are taken from queues in the order they were added, one for
 * each box or file dialog, so a test queues them before the action that opens the box.
 */
#include "tests/support/modalboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

ModalBoxes::ModalBoxes()
{
    qApp->installEventFilter(this);
}

ModalBoxes::~ModalBoxes()
{
    qApp->removeEventFilter(this);
}

void ModalBoxes::answerNext(QMessageBox::StandardButton answer)
{
    m_answers.enqueue(answer);
}

void ModalBoxes::chooseNextFile(const QString &path)
{
    m_files.enqueue(path);
}

QList<ModalBoxes::Shown> ModalBoxes::takeShown()
{
    // The exchange hands the list over and leaves an empty one, so the next call starts afresh.
    return std::exchange(m_shown, {});
}

void ModalBoxes::whenDialogShown(const QString &objectName, std::function<void(QDialog *)> hook)
{
    // A second hook for the same object name replaces the first.
    m_dialogHooks.insert(objectName, std::move(hook));
}

QStringList ModalBoxes::takeDialogs()
{
    return std::exchange(m_dialogs, {});
}

bool ModalBoxes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        // Message boxes and file dialogs are QDialogs too, so they are tried first; only what is
        // left is looked up by object name.
        if (auto *box = qobject_cast<QMessageBox *>(watched))
            answer(box);
        else if (auto *dialog = qobject_cast<QFileDialog *>(watched))
            answer(dialog);
        else if (auto *own = qobject_cast<QDialog *>(watched);
                 own && m_dialogHooks.contains(own->objectName()))
            answerDialog(own);
    }
    // The base filter returns false, so the Show event still reaches its widget.
    return QObject::eventFilter(watched, event);
}

// Closed once its own event loop runs, as the user's Escape would reach it.
void ModalBoxes::answerDialog(QDialog *dialog)
{
    m_dialogs.append(dialog->objectName());
    m_dialogHooks.value(dialog->objectName())(dialog);
    // The dialog is the timer's context: if the hook's work leads to its destruction first, the
    // call is dropped.
    QTimer::singleShot(0, dialog, [dialog = QPointer(dialog)] {
        if (dialog)
            dialog->reject();
    });
}

// The box is pressed once its own event loop runs, as a user's click would reach it.
void ModalBoxes::answer(QMessageBox *box)
{
    m_shown.append({box->icon(), box->windowTitle(), box->text(), box->informativeText(),
                    box->detailedText(), box->checkBox() ? box->checkBox()->text() : QString()});
    // The answers' buttons, not the one that unfolds the details.
    m_lastButtons.clear();
    for (QAbstractButton *button : box->buttons()) {
        if (box->standardButton(button) != QMessageBox::NoButton)
            m_lastButtons.append(button->text());
    }
    if (m_whenShown)
        m_whenShown(m_shown.last());
    const QMessageBox::StandardButtons buttons = box->standardButtons();
    // With nothing queued, a box with Yes and No gets No, and one with only OK gets OK.
    const QMessageBox::StandardButton escape =
        buttons.testFlag(QMessageBox::Cancel)  ? QMessageBox::Cancel
        : buttons.testFlag(QMessageBox::No)    ? QMessageBox::No
        : buttons.testFlag(QMessageBox::Close) ? QMessageBox::Close
                                               : QMessageBox::Ok;
    const QMessageBox::StandardButton pressed = m_answers.isEmpty() ? escape : m_answers.dequeue();
    QTimer::singleShot(0, box, [box = QPointer(box), pressed] {
        // An answer the box does not offer ends the run here, as otherwise the box would stay
        // open.
        if (box && box->button(pressed))
            box->button(pressed)->click();
        else if (box)
            qFatal("the box has no button %d", int(pressed));
    });
}

void ModalBoxes::answer(QFileDialog *dialog)
{
    m_lastFilters = dialog->nameFilters();
    // An empty queue and a queued empty path come to the same thing below: the dialog is rejected.
    const QString path = m_files.isEmpty() ? QString() : m_files.dequeue();
    QTimer::singleShot(0, dialog, [dialog = QPointer(dialog), path] {
        if (!dialog)
            return;
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // As the Open button does; QFileDialog keeps its own accept() protected.
        static_cast<QDialog *>(dialog.data())->accept();
    });
}
