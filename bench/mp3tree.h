#pragma once

#include <QString>

// Writes a collection of files MP3 files in albums folders below directory, as
// Artist/Album/track: a hundred albums per artist (fewer where there are fewer albums),
// the files spread evenly over the albums, each file as the one-folder set writes the file
// of the same index (mp3set.h), so that its name and its expected line follow from the
// index. Artists and albums are named in Latin and Cyrillic, numbered so that the natural
// order differs from the order of their bytes; a cover and a hidden folder sit beside.
// Created in a shuffled order of albums. Throws std::runtime_error when a file cannot be
// written.
void writeMp3Tree(const QString &directory, int files, int albums);
