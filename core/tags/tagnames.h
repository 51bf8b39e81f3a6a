#pragma once

#include "core/text/codepage.h"

#include <QString>

struct Id3v1Tag;
class UserDialogs;
class WorkLists;

// The name line for one file's tag: artist, " - ", title, each field trimmed of codes 32
// and below and decoded; "Artist - Title" for an untagged file; empty for a file that
// could not be opened. Always a single line. 8-bit fields are read in the code page, valid
// UTF-8 as UTF-8.
QString tagNameLine(const Id3v1Tag &tag, CodePage page = CodePage::Windows1251);

// The tag command: replaces the names list with one line per listed file, in list order,
// made from each file's ID3v1 tag. Reports progress as it goes through the files. With
// Auto the code page of the fields is detected once from all of them together. Where files
// without the record carry ID3v2 or APE tags, a hint says how many and which command reads
// them; their lines stay as above.
void readMp3TagNames(WorkLists &lists, UserDialogs &dialogs, CodePage page = CodePage::Auto);
