#pragma once

#include <QString>
#include <QStringList>

// One generated MP3 file: its name on disk and the line READMP3TAG is expected to give
// for it.
struct Mp3File {
    QString name;
    QString tagLine;
};

// Writes count small MP3 files into directory: a few KB of frame-like audio bytes and an
// ID3v1 record each, the texts Latin, Cyrillic in Windows-1251, Cyrillic in UTF-8, mixed,
// and now and then untagged. File names mix Latin and Cyrillic and the letter case of the
// extension. A few other files and a subdirectory sit beside them, as in real folders.
// The files are created in a shuffled order, so the directory does not list them sorted.
// Throws std::runtime_error when a file cannot be written.
QList<Mp3File> writeMp3Set(const QString &directory, int count);

// Writes count empty MP3 files with numbered names, the numbers not padded ("7.mp3",
// "track 12.MP3", "Глава 105.mp3"), in a shuffled order, for the natural order of the file
// list. Returns the names in that order: by number within each kind of name. Throws
// std::runtime_error when a file cannot be written.
QStringList writeNumberedSet(const QString &directory, int count);
