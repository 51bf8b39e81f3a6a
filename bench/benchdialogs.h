#pragma once

#include "core/userdialogs.h"

// Answers every box at once: OK to each confirmation, no text file chosen. Counts what
// was shown, so a run can be checked afterwards.
class BenchDialogs : public UserDialogs {
public:
    bool confirm(const QString &) override { return true; }
    void error(const QString &text) override
    {
        ++errors;
        lastError = text;
    }
    void information(const QString &) override { ++informations; }
    QString chooseTextFile(const QString &) override { return {}; }
    void progress(qsizetype, qsizetype) override { ++progressCalls; }

    int errors = 0;
    int informations = 0;
    qsizetype progressCalls = 0;
    QString lastError;
};
