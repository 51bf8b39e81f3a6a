#pragma once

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
    explicit FolderDrop(QObject *parent = nullptr);

    // Takes the drops for widget (for a scroll area such as the editor, its viewport).
    void watch(QWidget *widget);
    // Takes the drops for the names editor (its viewport): folders as above, other files as
    // names files.
    void watchNames(QWidget *viewport);

    // The folder a drop opens: the first local URL that is a folder or an MP3 file (its
    // folder); empty when there is none.
    static QString folderToOpen(const QMimeData *mime);
    // The names file a drop gives: the first local URL that is a file but no MP3 file.
    static QString namesFileToRead(const QMimeData *mime);

signals:
    void folderDropped(const QString &folder);
    // Emitted once the drop is over, so that a box about the file never holds up the
    // program the file came from.
    void namesFileDropped(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_names = nullptr;
};
