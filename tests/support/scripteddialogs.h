#pragma once

#include "core/base/userdialogs.h"

#include <QList>
#include <QStringList>
#include <QThread>

// Answers the core's questions from a script and records every box it was shown. Like the
// window's boxes, it may be used only on the thread it was made on: a call from another
// thread ends the test run.
class ScriptedDialogs : public UserDialogs {
public:
    enum class Kind { Confirm, Ask, Error, Warning, Information, RetryOrKeep, Refusal };
    struct Shown {
        Kind kind;
        QString text;
        QString informative = {};
        QString details = {};
        bool operator==(const Shown &) const = default;
    };

    bool confirm(const QString &text, const QString &informative) override;
    bool ask(const QString &text, const QString &informative) override;
    // Recorded as a question with its details.
    bool askWithDetails(const QString &text, const QString &informative,
                        const QString &details) override;
    void error(const QString &text, const QString &informative) override;
    // Recorded as an error box; its check box text goes to checkBoxes.
    bool errorOfSeries(const QString &text, const QString &informative,
                       const QString &checkBoxText) override;
    // Recorded as a warning box with its details.
    void warningWithDetails(const QString &text, const QString &informative,
                            const QString &details) override;
    void warning(const QString &text, const QString &informative) override;
    void information(const QString &text, const QString &informative) override;
    // Recorded with its details; "Повторить" as long as retries are left.
    bool retryOrKeep(const QString &text, const QString &informative,
                     const QString &details) override;
    // Recorded as a box of its own kind: it offers no OK.
    void refusal(const QString &text, const QString &informative) override;
    // Recorded as confirm() and refusal(), the pairs in pairLists.
    bool confirmWithPairs(const QString &text, const QString &informative,
                          const PairList &pairs) override;
    void refusalWithPairs(const QString &text, const QString &informative,
                          const PairList &pairs) override;
    QString chooseTextFile(const FileFilter &filter) override;
    void progress(qsizetype done, qsizetype total) override;
    bool stopRequested() const override
    {
        onOwnThread();
        return stopAfter >= 0 && lastProgress >= stopAfter;
    }
    void hint(const QString &text) override
    {
        onOwnThread();
        hints.append(text);
    }
    void keepResponsive() override
    {
        onOwnThread();
        ++keptResponsive;
    }

    bool confirmAnswer = true;
    bool askAnswer = true;
    qsizetype tickCheckBoxAt = -1; // the user ticks the check box of this box of a series (from 0)
    QStringList checkBoxes;        // the check box texts of the series' boxes, in order
    qsizetype stopAfter = -1;      // the user presses stop once progress reaches this; -1 never
    qsizetype retries = 0;         // how many times the user presses "Повторить"
    QString nextTextFile;          // empty: the user cancels
    FileFilter lastFilter;
    QList<Shown> shown;
    QStringList hints; // the hints, which are no boxes
    // The pairs each box offered to list, a row each: "line. old → new", and ": reason"
    // where the pair is refused; lines counted from 1.
    QList<QStringList> pairLists;
    qsizetype lastProgress = -1;
    qsizetype progressTotal = -1;
    qsizetype keptResponsive = 0; // the calls to keepResponsive()

    QStringList errors() const;
    // The texts of every box in order, for compact comparisons.
    QStringList texts() const;

private:
    void onOwnThread() const;
    void recordPairs(const PairList &pairs);

    QThread *m_thread = QThread::currentThread();
};
