#include "tests/support/scripteddialogs.h"

bool ScriptedDialogs::confirm(const QString &text)
{
    shown.append({Kind::Confirm, text});
    return confirmAnswer;
}

void ScriptedDialogs::error(const QString &text)
{
    shown.append({Kind::Error, text});
}

void ScriptedDialogs::information(const QString &text)
{
    shown.append({Kind::Information, text});
}

QString ScriptedDialogs::chooseTextFile(const QString &filter)
{
    lastFilter = filter;
    return nextTextFile;
}

void ScriptedDialogs::progress(qsizetype done, qsizetype total)
{
    lastProgress = done;
    progressTotal = total;
}

QStringList ScriptedDialogs::errors() const
{
    QStringList result;
    for (const Shown &s : shown) {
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
