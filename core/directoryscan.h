#pragma once

#include <QString>
#include <QStringList>

// The MP3 files of a directory as the file list shows them: regular files (or links to
// regular files) whose names end in ".mp3" in any letter case, hidden files left out,
// sorted by name without regard to letter case. A directory that cannot be read gives an
// empty list.
QStringList scanMp3Files(const QString &directory);

// The subdirectories of a directory (and links to directories), hidden ones left out,
// in the same order. Reads the directory as fast as the file scan: a folder of 100,000
// files is read for its few subdirectories in no more time than for its files.
QStringList scanSubdirectories(const QString &directory);
