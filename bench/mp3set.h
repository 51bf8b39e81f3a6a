#pragma once

#include <QString>
#include <QStringList>

// Writes count small MP3 files into directory: a few KB of frame-like audio bytes and an
// ID3v1 record each, the texts Latin, Cyrillic in Windows-1251, Cyrillic in UTF-8, mixed,
// and now and then untagged. File names mix Latin and Cyrillic and the letter case of the
// extension. A few other files and a subdirectory sit beside them, as in real folders.
// The files are created in a shuffled order, so the directory does not list them sorted.
// Throws std::runtime_error when a file cannot be written. Each file's name and expected
// line follow from its index (below), so the benchmark keeps no table of them beside the
// program's own lists.
void writeMp3Set(const QString &directory, int count);

// The name of the file written for index.
QString mp3SetFileName(int index);
// The index the file of this name was written for, or -1 for a name not of the set.
int mp3SetIndexOf(QStringView name);
// The line READMP3TAG is expected to give for the file written for index.
QString mp3SetTagLine(int index);

// Writes count empty MP3 files with numbered names, the numbers not padded ("7.mp3",
// "track 12.MP3", "Глава 105.mp3"), in a shuffled order, for the natural order of the file
// list. Returns the names in that order: by number within each kind of name. Throws
// std::runtime_error when a file cannot be written.
QStringList writeNumberedSet(const QString &directory, int count);
