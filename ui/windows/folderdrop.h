#pragma once

#include "core/platform/filesystem.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QDropEvent;
class QMimeData;
class QWidget;

// Opens folders dropped from a file manager: a folder, or an MP3 file for the folder that
// holds it, dropped on a watched widget emits folderDropped(). Another file dropped on the
// names editor emits namesFileDropped(), to be read as a names text file; elsewhere files
// of other kinds are refused. Plain text and web links pass through to the widget, so the
// names editor still takes dropped text as typed text; local files never end up there as
// "file://" lines.
class FolderDrop : public QObject {
    Q_OBJECT

public:
    // Looks at what was dropped through fileSystem, which outlives it.
    explicit FolderDrop(const platform::FileSystem &fileSystem, QObject *parent = nullptr);

    // Takes the drops for widget (for a scroll area such as the editor, its viewport).
    void watch(QWidget *widget);
    // Takes the drops for the names editor (its viewport): folders as above, other files as
    // names files.
    void watchNames(QWidget *viewport);

    // The folder a drop opens, by its path's bytes: the first local URL that is a folder or
    // an MP3 file (its folder); empty when there is none.
    QByteArray folderToOpen(const QMimeData *mime) const;
    // The names file a drop gives: the first local URL that is a file but no MP3 file.
    static QString namesFileToRead(const QMimeData *mime);

signals:
    void folderDropped(const QByteArray &folder);
    // Emitted once the drop is over, so that a box about the file never holds up the
    // program the file came from.
    void namesFileDropped(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const platform::FileSystem &m_fileSystem;
    QWidget *m_names = nullptr;
};
