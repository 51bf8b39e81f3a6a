#pragma once

#include "core/listing/owntext.h"
#include "core/text/codepage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// One file of the file list. Its folder and its name as the file system holds it, byte
// for byte, are its identity: the rename and the tag reader use those bytes, so a file is
// never mistaken for another whose name only reads the same. The shown text is for people
// and for the names list: the name alone, without its folder.
struct ListedFile {
    QByteArray name;
    // The shown text where the name's UTF-8 does not show it as it stands (a name in an
    // 8-bit code page, one with control characters); null for every other name, whose text
    // is made from its bytes when it is asked for. A folder of a million files would
    // otherwise hold every name twice, as bytes and as text.
    OwnText ownText;
    // The folder the file is in: its row in the listing's table of folders
    // (listedfolders.h), 0 for the chosen folder itself. The folder's path is kept once
    // in the table, not once per file.
    quint32 folder = 0;

    QString shown() const;
    // The same text without a string of its own where the file keeps none: decoded into
    // buffer, which the view then points into until buffer changes. For a pass over many
    // names that only reads each one's text, as the listing's sort does.
    QStringView shownIn(std::vector<QChar> &buffer) const;
    bool operator==(const ListedFile &other) const
    {
        return folder == other.folder && name == other.name && shown() == other.shown();
    }
};
// Its members move by their pointers alone, so a list of them grows and shrinks by
// moving memory rather than element by element.
Q_DECLARE_TYPEINFO(ListedFile, Q_RELOCATABLE_TYPE);
// A million listed files take 40 MB beside their names; the folder costs a file no more
// than the text it seldom keeps once did.
static_assert(sizeof(void *) != 8 || sizeof(ListedFile) <= 40);

// How a file name is shown: as UTF-8 where it is valid UTF-8, otherwise in the 8-bit code
// page the tags use, so that names written by an old Windows system read as words instead
// of replacement marks. Auto reads as Windows-1251. A name always stands on one line and
// shows what it holds: a C0 control character shows as its symbol (U+2400 plus its code,
// U+240A for a line feed), DEL as U+2421, the other line breaks (U+0085, U+2028, U+2029) as
// U+2424, and the other C1 controls and the characters the editor takes for the edge of a
// frame (U+FDD0, U+FDD1) as U+FFFD.
QString shownFileName(QByteArrayView name, CodePage page = CodePage::Windows1251);

// Whether newName is the file's shown text and that text holds symbols standing for
// characters of its name: such a name can never be written back as it is, so a line left
// as shown means "leave the file alone". A name the same as the file's own bytes in UTF-8
// leaves it alone too; the caller compares those.
bool isLeftAsShown(const ListedFile &file, const QString &newName);

// Gives the files whose names are not valid UTF-8 their shown text, all in one code page:
// the one chosen, or for Auto the one the detector tells from all those names together.
void showEightBitNames(QList<ListedFile> &files, CodePage page);

// Whether the file's shown text is text, without making that text for a name kept as bytes
// alone.
bool showsAs(const ListedFile &file, QStringView text);

// A file of a listing whose name is valid UTF-8 or, where it is not, whose text is yet to
// be given by showEightBitNames.
ListedFile listedFileOf(QByteArrayView name);

// A file with a name the program writes: always UTF-8.
ListedFile listedFileNamed(const QString &name);

// The shown texts, in list order.
QStringList shownNames(const QList<ListedFile> &files);
// The names' bytes, in list order.
QList<QByteArray> rawNames(const QList<ListedFile> &files);
