#pragma once

#include "cli/consoleprogress.h"
#include "cli/renameplan.h"
#include "core/base/userdialogs.h"

#include <QList>
#include <QString>

// What the batch (renameBatch) tells through its boxes, kept for the command line's own
// account of the batch instead of being shown: its question is answered yes (the user has
// answered it already, over the plan), each failed pair is taken from its box back to its
// line, its system error number and its reason, and the closing box says how the batch
// ended. The pass's progress shows on the terminal and says how far it went; a stop
// signal asks the pass to stop after the rename in hand.
class RenameDialogs : public UserDialogs {
public:
    explicit RenameDialogs(const RenamePlan &plan);

    struct PairFailure {
        qsizetype pair = -1; // in the plan's pairs
        int systemError = 0; // errno; 0 for a refusal of the program's own
        QString reason;
    };
    // How the batch ended.
    enum class End {
        NotStarted,        // refused before its first rename: its checks, a blocked folder
        JournalNotStarted, // its journal could not be written: nothing renamed
        Done,              // every pair renamed
        WithFailures,      // some pair failed
        StoppedByFolder,   // a failure of the folder itself ended the pass
        Stopped,           // a stop signal ended the pass
    };

    End end() const { return m_end; }
    const QList<PairFailure> &failures() const { return m_failures; }
    // The lines the pass went through: each pair before this line was tried.
    qsizetype linesDone() const { return m_linesDone; }
    bool journalNotSettled() const { return !m_journalError.isEmpty(); }
    // What the batch said beside its pairs, for the user: a refusal before it started, a
    // journal that could not be written; and its closing box.
    const QStringList &messages() const { return m_messages; }
    const QString &closing() const { return m_closing; }

    bool confirm(const QString &text, const QString &informative) override;
    bool ask(const QString &, const QString &) override { return false; }
    void error(const QString &text, const QString &informative) override;
    bool errorOfSeries(const QString &text, const QString &informative,
                       const QString &checkBoxText) override;
    void warning(const QString &text, const QString &informative) override;
    void warningWithDetails(const QString &text, const QString &informative,
                            const QString &details) override;
    void information(const QString &text, const QString &informative) override;
    void refusal(const QString &text, const QString &informative) override;
    QString chooseTextFile(const FileFilter &) override { return {}; }
    void progress(qsizetype done, qsizetype total) override;
    bool stopRequested() const override;

private:
    void said(const QString &text, const QString &informative);

    const RenamePlan &m_plan;
    ConsoleProgress m_progress;
    bool m_started = false;
    End m_end = End::NotStarted;
    qsizetype m_linesDone = 0;
    QList<PairFailure> m_failures;
    QString m_journalError;
    QStringList m_messages;
    QString m_closing;
};

// The system error number whose reason reads as reason (systemErrorText), or 0 where the
// reason is one of the program's own.
int systemErrorOfReason(const QString &reason);
