#pragma once

#include "core/commands/namescommand.h"

#include <QString>

// Which commands can be started and what the two counters show, as a function of the two
// counts alone. A command of the table (commandtable.h) can be started when what it needs
// is there; the commands not in the table besides the rename (exit, About, help) always.
struct Availability {
    bool rename = false;
    QString filesCounter;
    QString namesCounter;

    bool operator==(const Availability &) const = default;
};

Availability availability(qsizetype fileCount, qsizetype nameCount);

// Whether the command can be started: listed files for the commands that read them, counted
// name lines for those that edit them.
bool isAvailable(const NamesCommand &command, qsizetype fileCount, qsizetype nameCount);
