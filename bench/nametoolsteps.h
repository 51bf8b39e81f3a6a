#pragma once

#include "core/commands/namescommand.h"

#include <QList>
#include <QString>

#include <functional>

class WorkLists;
namespace platform {
class FileSystem;
}

// The names tools as the benchmark runs them: each by its action name, with the edit of one
// line that gives the text it must leave behind. REPLACENAMES runs its core command with a
// fixed expression that changes every numbered line, as OK in its dialog does.
struct NameToolStep {
    QString action;
    std::function<QString(const QString &)> edit;
};

QList<NameToolStep> nameToolSteps();

// REPLACENAMES over the lists with the benchmark's expression.
void replaceForBenchmark(WorkLists &lists, const platform::FileSystem &fileSystem);

// What the benchmark gives the commands of the table: tags in the code page detected,
// READTAGS the pattern dialog's first pattern "{artist} - {title}", REPLACENAMES its
// expression, READFROMFILE the names file chosen.
CommandOptions benchmarkOptions(const QString &namesFile);
