#pragma once

#include "core/base/userdialogs.h"

#include <functional>

// Answers every box at once: OK to each confirmation, no text file chosen. Counts what
// was shown, so a run can be checked afterwards.
class BenchDialogs : public UserDialogs {
public:
    bool confirm(const QString &, const QString &) override
    {
        if (onConfirm)
            onConfirm();
        return confirmAnswer;
    }
    bool ask(const QString &, const QString &) override { return true; }
    void error(const QString &text, const QString &) override
    {
        ++errors;
        lastError = text;
    }
    void warning(const QString &text, const QString &) override
    {
        ++errors;
        lastError = text;
    }
    void information(const QString &, const QString &) override { ++informations; }
    QString chooseTextFile(const FileFilter &) override { return {}; }
    void progress(qsizetype, qsizetype) override { ++progressCalls; }

    bool confirmAnswer = true;
    std::function<void()> onConfirm; // called as each question appears
    int errors = 0;
    int informations = 0;
    qsizetype progressCalls = 0;
    QString lastError;
};
