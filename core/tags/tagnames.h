#pragma once

#include "core/platform/filesystem.h"
#include "core/text/codepage.h"

#include <QString>

struct RawTagFields;
class UserDialogs;
class WorkLists;

// The name line for one file's tag: artist, " - ", title, each field decoded as the tag
// reader decodes it (its bytes already trimmed of codes 32 and below); "Artist - Title" for
// an untagged file; empty for a file that could not be opened. Always a single line.
QString tagNameLine(const RawTagFields &fields, CodePage page);

// The tag command: replaces the names list with one line per listed file, in list order,
// made from the artist and title of each file's ID3v1 record (TagFileReader's
// readId3v1ArtistAndTitle()). Reports progress as it goes through the files. With Auto
// the code page of the fields is detected once from all of them together. Where files
// lack the record, a hint says how many got the line "Artist - Title" and how many of them
// carry other tags (ID3v2, APE, their format's own), which the pattern command reads; their
// lines stay as above.
void readMp3TagNames(WorkLists &lists, UserDialogs &dialogs, CodePage page,
                     const platform::FileSystem &fileSystem);
