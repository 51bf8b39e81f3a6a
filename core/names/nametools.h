#pragma once

#include "core/names/filenamerules.h"
#include "core/names/lettercase.h"

#include <QString>
#include <QStringList>

#include <functional>

class WorkLists;
namespace platform {
class FileSystem;
}

// The names tools: commands that rewrite every line of the names list at once, each as
// one change of the editor (one undo step), linear in the number of lines. A line a tool
// changes is cleaned as tag text is (FileNameRules::clean): no control character and no
// line break stays inside a name. A line that comes out empty stays empty; the rename's
// checks find it.

// A run of counted lines of the names list: the whole list, or the lines a selection in
// the editor touches.
struct LineRange {
    qsizetype first = 0;
    qsizetype count = -1; // -1: to the end of the list

    static LineRange all() { return {}; }
    // The range cut to a list of size lines.
    LineRange within(qsizetype size) const;
    bool operator==(const LineRange &) const = default;
};

// The length of a trailing ".mp3" in any letter case, or 0: the part of a name the tools
// keep where it is.
qsizetype mp3ExtensionLength(const QString &line);

// The line without its leading track number and what separates the number from the rest:
// "01 - Intro.mp3", "01. Intro", "1) Intro", "01_Intro", "(01) Intro" give "Intro...". A
// line without such a number ("Track 01 - x", "2Pac - x", "1.5 Hours") and a line that is a
// number alone ("1999", "01.mp3") stay as they are.
QString withoutTrackNumber(const QString &line);

// The two sides of the first " - " in changed places, a trailing ".mp3" kept at the end:
// "Artist - Title.mp3" gives "Title - Artist.mp3". A line without " - " stays.
QString withPartsSwapped(const QString &line);

// The commands over the work lists. Each cleans by the rules of the current directory's
// file system and hands the editor the whole text once, or nothing when no line changes.
void changeLetterCase(WorkLists &lists, const platform::FileSystem &fileSystem,
                      LetterCase letterCase);
void transliterateNames(WorkLists &lists, const platform::FileSystem &fileSystem);
void stripTrackNumbers(WorkLists &lists, const platform::FileSystem &fileSystem);
void swapNameParts(WorkLists &lists, const platform::FileSystem &fileSystem);

// The names list through edit, as the commands above do it: every counted line edited, each
// that changed cleaned by the rules of the current directory's file system. edit runs on
// several threads at once, so it must change nothing it shares.
void rewriteNames(WorkLists &lists, const platform::FileSystem &fileSystem,
                  const std::function<QString(const QString &)> &edit);

// The name rules of the file system that holds the current directory.
FileNameRules rulesOfCurrentDirectory(const WorkLists &lists,
                                      const platform::FileSystem &fileSystem);
