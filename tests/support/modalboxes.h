#pragma once

#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QFileDialog;

// Answers the real window's message boxes and open dialog from outside, as a user would:
// each one is recorded as it appears and then answered by pressing a button, the next
// queued answer or, when none is queued, its escape answer (Cancel, else No, else Close,
// else OK; the open dialog is cancelled), and the program's own dialogs asked for
// (whenDialogShown) are closed. Watches every window of the application while it lives.
class ModalBoxes : public QObject {
public:
    struct Shown {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QString informative = {};
        QString details = {};
        QString checkBox = {}; // the check box's text, where the box has one
        bool operator==(const Shown &) const = default;
    };

    ModalBoxes();
    ~ModalBoxes() override;

    void answerNext(QMessageBox::StandardButton answer);
    // The next open dialog picks path; an empty path cancels it.
    void chooseNextFile(const QString &path);
    // The boxes shown since the last call, oldest first.
    QList<Shown> takeShown();
    // The texts of the last box's answer buttons, in the order the box lays them out.
    QStringList lastButtons() const { return m_lastButtons; }
    // The filters the last open dialog offered.
    QStringList lastFilters() const { return m_lastFilters; }
    // Runs hook as each box appears, before it is answered.
    void whenShown(std::function<void(const Shown &)> hook) { m_whenShown = std::move(hook); }
    // Each of the program's dialogs with this object name is handed to hook as it appears
    // and then closed as Escape closes it; their names are kept for takeDialogs().
    void whenDialogShown(const QString &objectName, std::function<void(QDialog *)> hook);
    // The object names of those dialogs shown since the last call, oldest first.
    QStringList takeDialogs();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void answer(QMessageBox *box);
    void answer(QFileDialog *dialog);
    void answerDialog(QDialog *dialog);

    QQueue<QMessageBox::StandardButton> m_answers;
    QQueue<QString> m_files;
    QList<Shown> m_shown;
    QStringList m_lastFilters;
    QStringList m_lastButtons;
    std::function<void(const Shown &)> m_whenShown;
    QHash<QString, std::function<void(QDialog *)>> m_dialogHooks;
    QStringList m_dialogs;
};
