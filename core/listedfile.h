#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// One file of the file list. Its name as the file system holds it, byte for byte, is its
// identity: the rename and the tag reader use those bytes, so a file is never mistaken
// for another whose name only reads the same. The shown text is for people and for the
// names list.
struct ListedFile {
    QByteArray name;
    QString shown;

    bool operator==(const ListedFile &) const = default;
};

// How a file name is shown: as UTF-8 where it is valid UTF-8, otherwise with the 8-bit
// code page the tags use, so that names written by an old Windows system read as words
// instead of replacement marks.
QString shownFileName(QByteArrayView name);

// A file with a name the program writes: always UTF-8.
ListedFile listedFileNamed(const QString &name);

// The shown texts, in list order.
QStringList shownNames(const QList<ListedFile> &files);
