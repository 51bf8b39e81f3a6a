/*
 * Plays the user for the core: a call notes what it was shown in public lists and returns at once
 * with an answer the test set beforehand, so nothing ever waits. The plain yes or no answers stay
 * the same for every box, while retries are used up and the ticked check box is picked by its
 * place in the series. Progress reports feed the stop request, which compares the last count with
 * the test's limit.
 */
#include "tests/support/scripteddialogs.h"

#include <QtGlobal>

bool ScriptedDialogs::confirm(const QString &text, const QString &informative)
{
    onOwnThread();
    shown.append({Kind::Confirm, text, informative});
    return confirmAnswer;
}

bool ScriptedDialogs::ask(const QString &text, const QString &informative)
{
    onOwnThread();
    shown.append({Kind::Ask, text, informative});
    return askAnswer;
}

bool ScriptedDialogs::askWithDetails(const QString &text, const QString &informative,
                                     const QString &details)
{
    onOwnThread();
    shown.append({Kind::Ask, text, informative, details});
    return askAnswer;
}

void ScriptedDialogs::error(const QString &text, const QString &informative)
{
    onOwnThread();
    shown.append({Kind::Error, text, informative});
}

bool ScriptedDialogs::errorOfSeries(const QString &text, const QString &informative,
                                    const QString &checkBoxText)
{
    onOwnThread();
    shown.append({Kind::Error, text, informative});
    checkBoxes.append(checkBoxText);
    // The size less one is this box's own index, so with tickCheckBoxAt at 1 the second box
    // returns true; the default of -1 matches none.
    return checkBoxes.size() - 1 == tickCheckBoxAt;
}

void ScriptedDialogs::warningWithDetails(const QString &text, const QString &informative,
                                         const QString &details)
{
    onOwnThread();
    shown.append({Kind::Warning, text, informative, details});
}

void ScriptedDialogs::warning(const QString &text, const QString &informative)
{
    onOwnThread();
    shown.append({Kind::Warning, text, informative});
}

void ScriptedDialogs::information(const QString &text, const QString &informative)
{
    onOwnThread();
    shown.append({Kind::Information, text, informative});
}

bool ScriptedDialogs::retryOrKeep(const QString &text, const QString &informative,
                                  const QString &details)
{
    shown.append({Kind::RetryOrKeep, text, informative, details});
    // With retries at 2 the answers run true, true, false, so a caller that loops on them comes to
    // an end.
    if (retries <= 0)
        return false;
    --retries;
    return true;
}

void ScriptedDialogs::refusal(const QString &text, const QString &informative)
{
    shown.append({Kind::Refusal, text, informative});
}

bool ScriptedDialogs::confirmWithPairs(const QString &text, const QString &informative,
                                       const PairList &pairs)
{
    // The pairs go into their own list, and the box is then recorded like a plain one, so texts()
    // shows no difference between the two.
    recordPairs(pairs);
    return confirm(text, informative);
}

void ScriptedDialogs::refusalWithPairs(const QString &text, const QString &informative,
                                       const PairList &pairs)
{
    recordPairs(pairs);
    refusal(text, informative);
}

void ScriptedDialogs::recordPairs(const PairList &pairs)
{
    onOwnThread();
    QStringList rows;
    rows.reserve(pairs.size());
    for (qsizetype row = 0; row < pairs.size(); ++row) {
        QString text = QStringLiteral("%1. %2 → %3")
                           .arg(pairs.line(row) + 1)
                           .arg(pairs.oldName(row), pairs.newName(row));
        if (const QString reason = pairs.refusal(row); !reason.isEmpty())
            text += QStringLiteral(": ") + reason;
        rows.append(text);
    }
    // Appended even when there are no pairs, so that each box with pairs has its entry.
    pairLists.append(rows);
}

QString ScriptedDialogs::chooseTextFile(const FileFilter &filter)
{
    onOwnThread();
    lastFilter = filter;
    return nextTextFile;
}

void ScriptedDialogs::progress(qsizetype done, qsizetype total)
{
    onOwnThread();
    // stopRequested() reads this: with stopAfter at 3, it turns true once 3 is reported.
    lastProgress = done;
    progressTotal = total;
}

QStringList ScriptedDialogs::errors() const
{
    QStringList result;
    for (const Shown &s : shown) {
        // Boxes of a series are recorded with the same kind, so they are included.
        if (s.kind == Kind::Error)
            result.append(s.text);
    }
    return result;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const Shown &s : shown)
        result.append(s.text);
    return result;
}

void ScriptedDialogs::onOwnThread() const
{
    // m_thread is set when the object is constructed, so the thread that makes it is the one
    // checked for.
    if (QThread::currentThread() != m_thread)
        qFatal("a dialog was called from another thread than its own");
}
