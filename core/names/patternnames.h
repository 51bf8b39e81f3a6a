#pragma once

#include "core/listing/listedfile.h"
#include "core/listing/listedfolders.h"
#include "core/names/filenamerules.h"
#include "core/tags/tagfields.h"
#include "core/text/codepage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class UserDialogs;
class WorkLists;
namespace platform {
class FileSystem;
}

// Reads the tag fields of listed files: one entry per file, in their order, each file found
// by its name's bytes in its folder of the table. It reports its progress to the dialogs.
using TagFieldsReader = std::function<QList<TagFields>(
    const ListedFolders &folders, const QList<ListedFile> &files, UserDialogs &dialogs)>;

// The reader of the pattern command: each listed file's own tags (readTagFields), 8-bit
// text in page. The file system must outlive the reader.
TagFieldsReader tagFieldsReader(CodePage page, const platform::FileSystem &fileSystem);

// A listed file's present name without its extension: "a.b.mp3" gives "a.b".
QString nameWithoutExtension(const QString &file);

// The name lines a pattern gives for files and their tag fields, made fit for the folder's
// file system: one line per file, in order. A file without any tag, and one whose tags give
// the pattern no text at all, gets its present name without the extension, so that after
// ".mp3" is added the rename leaves it as it is; a file that could not be opened gets an
// empty line. folders, where given, holds the name of each file's own folder for
// {folder}. ownNames, where given, receives for each line whether it is such a file's own
// name.
QStringList patternNameLines(const QString &pattern, const QStringList &files,
                             const QList<TagFields> &fields, const FileNameRules &rules,
                             QList<bool> *ownNames = nullptr, const QStringList &folders = {});

// The name of each file's own folder, in list order, as {folder} gives it.
QStringList folderNamesOf(const ListedFolders &folders, const QList<ListedFile> &files);

// The pattern command: replaces the names list, in one change, with one line per listed
// file in list order, made by the pattern from each file's tags.
// rules: those of the folder's file system.
void readPatternNames(WorkLists &lists, UserDialogs &dialogs, const QString &pattern,
                      const TagFieldsReader &reader, const FileNameRules &rules);
