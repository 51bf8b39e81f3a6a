#pragma once

#include "core/base/userdialogs.h"
#include "ui/widgets/batchprogress.h"

#include <QCoreApplication>
#include <QMessageBox>

class QLabel;
class QWidget;

// The core's dialogs as the main window shows them: modal message boxes owned by the
// window and titled with its caption, its open dialog, the progress window of long
// commands, and hints over the names counter.
class WindowDialogs : public UserDialogs {
    Q_DECLARE_TR_FUNCTIONS(WindowDialogs)

public:
    WindowDialogs(QWidget &window, QLabel &namesCounter, ElapsedClock clock);

    bool confirm(const QString &text, const QString &informative) override;
    bool ask(const QString &text, const QString &informative) override;
    bool askWithDetails(const QString &text, const QString &informative,
                        const QString &details) override;
    void error(const QString &text, const QString &informative) override;
    bool errorOfSeries(const QString &text, const QString &informative,
                       const QString &checkBoxText) override;
    void warningWithDetails(const QString &text, const QString &informative,
                            const QString &details) override;
    void warning(const QString &text, const QString &informative) override;
    void information(const QString &text, const QString &informative) override;
    bool retryOrKeep(const QString &text, const QString &informative,
                     const QString &details) override;
    void refusal(const QString &text, const QString &informative) override;
    // The box with "Показать все пары…" beside its buttons, which opens TRenamePairsDlg over
    // the pairs and then shows the box again.
    bool confirmWithPairs(const QString &text, const QString &informative,
                          const PairList &pairs) override;
    void refusalWithPairs(const QString &text, const QString &informative,
                          const PairList &pairs) override;
    QString chooseTextFile(const FileFilter &filter) override;
    void progress(qsizetype done, qsizetype total) override;
    void keepResponsive() override;
    bool stopRequested() const override;
    // A tool tip over the names counter: shown at once for a while, and there on hovering
    // until the names change. A status line would take room from the layout.
    void hint(const QString &text) override;

    // Whether the running command heeds the progress window's stop button.
    void setStoppable(bool stoppable) { m_progress.setStoppable(stoppable); }
    // Closes the progress window at the end of a command.
    void finishProgress() { m_progress.finish(); }

private:
    // A box over pairs until it is answered with a button of buttons, not the one that
    // shows the pairs.
    QMessageBox::StandardButton askWithPairs(QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton byEnter,
                                             const QString &text, const QString &informative,
                                             const PairList &pairs);

    QWidget &m_window;
    QLabel &m_namesCounter;
    BatchProgress m_progress;
};
