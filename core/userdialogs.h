#pragma once

#include <QString>

// How the core talks to the user. The main window answers with modal message boxes and
// its open dialog; tests answer from a script.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // A warning box with OK and Cancel; true only for OK.
    virtual bool confirm(const QString &text) = 0;
    // An error box with OK.
    virtual void error(const QString &text) = 0;
    // An information box with OK.
    virtual void information(const QString &text) = 0;
    // The open dialog for a names text file, filtered by a dialog filter such as
    // "Text *.txt|*.txt"; an empty result means the user cancelled.
    virtual QString chooseTextFile(const QString &filter) = 0;

    // Called as a long command goes through its items, with done from 0 to total; a
    // command that ends early may stop before done reaches total. The default ignores it.
    virtual void progress(qsizetype done, qsizetype total)
    {
        Q_UNUSED(done);
        Q_UNUSED(total);
    }
};
