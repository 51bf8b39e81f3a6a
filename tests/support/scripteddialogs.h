#pragma once

#include "core/userdialogs.h"

#include <QList>
#include <QStringList>

// Answers the core's questions from a script and records every box it was shown.
class ScriptedDialogs : public UserDialogs {
public:
    enum class Kind { Confirm, Error, Information };
    struct Shown {
        Kind kind;
        QString text;
        bool operator==(const Shown &) const = default;
    };

    bool confirm(const QString &text) override;
    void error(const QString &text) override;
    void information(const QString &text) override;
    QString chooseTextFile(const QString &filter) override;
    void progress(qsizetype done, qsizetype total) override;

    bool confirmAnswer = true;
    QString nextTextFile; // empty: the user cancels
    QString lastFilter;
    QList<Shown> shown;
    qsizetype lastProgress = -1;
    qsizetype progressTotal = -1;

    QStringList errors() const;
    // The texts of every box in order, for compact comparisons.
    QStringList texts() const;
};
