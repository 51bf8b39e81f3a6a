#pragma once

// The program's exit statuses, one for every outcome (the manual page lists them).
enum class ExitStatus {
    Done = 0,              // everything asked was done
    SomeFailed = 1,        // some pairs failed or were refused, the others done
    Usage = 2,             // the command line is wrong
    NothingToDo = 3,       // no file would get another name; no batch to undo or recover
    Refused = 4,           // nothing renamed: the batch's checks, or an error before it
    NotConfirmed = 5,      // nothing done: answered no, or no terminal to ask on
    Interrupted = 6,       // a stop signal ended the work; what was done is said
    JournalNotWritten = 7, // the journal could not be written (before or after the renames)
};

inline int exitCode(ExitStatus status)
{
    return static_cast<int>(status);
}
