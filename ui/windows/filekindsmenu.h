#pragma once

#include "core/listing/filekinds.h"

#include <QObject>
#include <QString>

class QActionGroup;
class QMenu;

// The "Тип файлов" submenu: whether the file list shows the MP3 files alone (the default)
// or every sound file whose tags can be read, one choice at a time. The choice is
// remembered between runs under "listing/fileKinds" as "mp3" or "audio".
class FileKindsMenu : public QObject {
    Q_OBJECT

public:
    // Takes over the menu's checkable actions FILES_MP3 and FILES_AUDIO and checks the
    // remembered one.
    explicit FileKindsMenu(QMenu *menu, QObject *parent = nullptr);

    FileKinds choice() const;
    // The remembered choice; MP3 alone for none or one this program does not know.
    static FileKinds remembered();
    // The caption over the file list, which says what it lists: which kinds of file, and
    // whether those of the folders below the chosen one too.
    static QString listCaption(FileKinds kinds, bool subfolders = false);

signals:
    // The user chose other kinds of file (already remembered).
    void chosen(FileKinds kinds);

private:
    QActionGroup *m_group;
};
