#pragma once

#include <QString>

struct Id3v1Tag;
class UserDialogs;
class WorkLists;

// The name line for one file's tag: artist, " - ", title, each field trimmed of codes 32
// and below and decoded; "Artist - Title" for an untagged file; empty for a file that
// could not be opened. Always a single line.
QString tagNameLine(const Id3v1Tag &tag);

// The tag command: replaces the names list with one line per listed file, in list order,
// made from each file's ID3v1 tag. Reports progress as it goes through the files.
void readMp3TagNames(WorkLists &lists, UserDialogs &dialogs);
