#pragma once

#include "core/text/codepage.h"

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

// How a file name is shown: as UTF-8 where it is valid UTF-8, otherwise in the 8-bit code
// page the tags use, so that names written by an old Windows system read as words instead
// of replacement marks. Auto reads as Windows-1251.
QString shownFileName(QByteArrayView name, CodePage page = CodePage::Windows1251);

// Gives the files whose names are not valid UTF-8 their shown text, all in one code page:
// the one chosen, or for Auto the one the detector tells from all those names together.
void showEightBitNames(QList<ListedFile> &files, CodePage page);

// A file with a name the program writes: always UTF-8.
ListedFile listedFileNamed(const QString &name);

// The shown texts, in list order.
QStringList shownNames(const QList<ListedFile> &files);
