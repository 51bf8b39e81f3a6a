#pragma once

#include "cli/consoleprogress.h"
#include "cli/terminal.h"
#include "core/base/userdialogs.h"

// The core's boxes on the command line, for undo and recovery: what a box tells goes to
// standard output (information) or standard error (errors and warnings, with their
// details), a question is answered as the options say or on the terminal, long work shows
// its progress on standard error, and a stop signal asks the work to stop.
class ConsoleDialogs : public UserDialogs {
public:
    // How the questions are answered: on the terminal, or as given beforehand (--yes,
    // --dry-run, recover's --keep).
    enum class Answer { OnTerminal, Yes, No };
    ConsoleDialogs(Answer answer, bool standardInputTaken);

    bool confirm(const QString &text, const QString &informative) override;
    bool ask(const QString &text, const QString &informative) override;
    bool askWithDetails(const QString &text, const QString &informative,
                        const QString &details) override;
    void error(const QString &text, const QString &informative) override;
    void warning(const QString &text, const QString &informative) override;
    void information(const QString &text, const QString &informative) override;
    void warningWithDetails(const QString &text, const QString &informative,
                            const QString &details) override;
    bool retryOrKeep(const QString &text, const QString &informative,
                     const QString &details) override;
    void refusal(const QString &text, const QString &informative) override;
    QString chooseTextFile(const FileFilter &) override { return {}; }
    void progress(qsizetype done, qsizetype total) override { m_progress.report(done, total); }
    bool stopRequested() const override;
    void hint(const QString &text) override;

    // Whether a question was answered no, or could not be asked (no terminal and no answer
    // given); how many errors and warnings were told, and how many boxes in all.
    bool declined() const { return m_declined; }
    bool unasked() const { return m_unasked; }
    int errors() const { return m_errors; }
    int warnings() const { return m_warnings; }
    int shown() const { return m_shown; }

    ConsoleProgress &progressLine() { return m_progress; }

private:
    void tell(const QString &text, const QString &informative, const QString &details = {});
    bool answer(const QString &text, const QString &informative, const QString &question);

    Answer m_answer;
    TerminalQuestion m_question;
    ConsoleProgress m_progress;
    bool m_declined = false;
    bool m_unasked = false;
    int m_errors = 0;
    int m_warnings = 0;
    int m_shown = 0;
};
