#pragma once

#include "core/base/pairlist.h"

#include <QString>
#include <QStringList>

// An open dialog's filter: what the user reads, and the patterns it lets through.
struct FileFilter {
    QString description;
    QStringList patterns;
    bool operator==(const FileFilter &) const = default;
};

// How the core talks to the user. The main window answers with modal message boxes and
// its open dialog; tests answer from a script. Every box has its text and may have an
// informative text below it with the details (the files concerned, the system's reason).
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // A warning box with OK and Cancel; true only for OK.
    virtual bool confirm(const QString &text, const QString &informative = {}) = 0;
    // A question box with Yes and No; true only for Yes.
    virtual bool ask(const QString &text, const QString &informative = {}) = 0;
    // An error box with OK.
    virtual void error(const QString &text, const QString &informative = {}) = 0;
    // A warning box with OK, for an outcome that is not a plain success.
    virtual void warning(const QString &text, const QString &informative = {}) = 0;
    // An information box with OK.
    virtual void information(const QString &text, const QString &informative = {}) = 0;
    // An error box with OK that is one of a series (the failures of one batch), with an
    // unticked check box labelled checkBoxText; true when the user ticked it, asking not to
    // be shown the rest of the series. The default shows a plain error box.
    virtual bool errorOfSeries(const QString &text, const QString &informative,
                               const QString &checkBoxText)
    {
        Q_UNUSED(checkBoxText);
        error(text, informative);
        return false;
    }
    // A warning box with OK and details the user may unfold (one line per item, as many as
    // there are). The default shows a plain warning box.
    virtual void warningWithDetails(const QString &text, const QString &informative,
                                    const QString &details)
    {
        Q_UNUSED(details);
        warning(text, informative);
    }
    // A question box with Yes and No and details the user may unfold; true only for Yes.
    // The default asks without the details.
    virtual bool askWithDetails(const QString &text, const QString &informative,
                                const QString &details)
    {
        Q_UNUSED(details);
        return ask(text, informative);
    }
    // A warning box with details the user may unfold and the buttons "Повторить" and
    // "Оставить как есть"; true for "Повторить". The default shows a warning box with
    // details and keeps things as they are.
    virtual bool retryOrKeep(const QString &text, const QString &informative,
                             const QString &details)
    {
        warningWithDetails(text, informative, details);
        return false;
    }
    // A warning box whose one button is Закрыть, in place of a question that could only be
    // answered in vain (a batch that can rename no file). The default shows a warning box.
    virtual void refusal(const QString &text, const QString &informative)
    {
        warning(text, informative);
    }
    // confirm() and refusal() over the pairs they ask about, with one button more, "Показать
    // все пары…": it shows every pair in a list and, once the list is closed, the same box
    // again (a box closes on any of its buttons). The defaults ask without the list.
    virtual bool confirmWithPairs(const QString &text, const QString &informative,
                                  const PairList &pairs)
    {
        Q_UNUSED(pairs);
        return confirm(text, informative);
    }
    virtual void refusalWithPairs(const QString &text, const QString &informative,
                                  const PairList &pairs)
    {
        Q_UNUSED(pairs);
        refusal(text, informative);
    }
    // The open dialog for a names text file; an empty result means the user cancelled.
    virtual QString chooseTextFile(const FileFilter &filter) = 0;

    // Called as a long command goes through its items, with done from 0 to total; a
    // command that ends early may stop before done reaches total. The default ignores it.
    virtual void progress(qsizetype done, qsizetype total)
    {
        Q_UNUSED(done);
        Q_UNUSED(total);
    }
    // Called about every 20 ms while a command's thread waits for reads on other threads,
    // between its progress reports: the window keeps itself painted there. The core never
    // turns the event loop itself. The default does nothing.
    virtual void keepResponsive() {}
    // Whether the user asked a long command to stop after the current item (the progress
    // window's stop button). Commands that can stop safely look at it after each item.
    virtual bool stopRequested() const { return false; }
    // A hint that needs no answer and goes by itself, beside the names counter; it never
    // stops a command as a box would. The default drops it.
    virtual void hint(const QString &text) { Q_UNUSED(text); }
};
