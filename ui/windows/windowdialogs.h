#pragma once

#include "core/base/userdialogs.h"
#include "ui/widgets/batchprogress.h"

class QLabel;
class QWidget;

// The core's dialogs as the main window shows them: modal message boxes owned by the
// window and titled with its caption, its open dialog, the progress window of long
// commands, and hints over the names counter.
class WindowDialogs : public UserDialogs {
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
    QWidget &m_window;
    QLabel &m_namesCounter;
    BatchProgress m_progress;
};
