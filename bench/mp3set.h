#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QRandomGenerator;

// Writes count small MP3 files into directory: a few KB of frame-like audio bytes and an
// ID3v1 record each, the texts Latin, Cyrillic in Windows-1251, Cyrillic in UTF-8, mixed,
// and now and then untagged. File names mix Latin and Cyrillic and the letter case of the
// extension. A few other files and a subdirectory sit beside them, as in real folders.
// The files are created in a shuffled order, so the directory does not list them sorted.
// Throws std::runtime_error when a file cannot be written. Each file's name and expected
// line follow from its index (below), so the benchmark keeps no table of them beside the
// program's own lists.
void writeMp3Set(const QString &directory, int count);

// The bytes of the file written for index: a few KB of audio from random, and its ID3v1
// record unless the index is one of the untagged.
QByteArray mp3SetFileBytes(int index, QRandomGenerator &random);
// Writes a file of the set by its name into the directory open as the descriptor.
void writeMp3File(int directory, const QString &name, const QByteArray &bytes);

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
