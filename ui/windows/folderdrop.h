#pragma once

#include <QObject>
#include <QString>

class QDropEvent;
class QMimeData;
class QWidget;

// Opens folders dropped from a file manager: a folder, or an MP3 file for the folder that
// holds it, dropped on a watched widget emits folderDropped(). Files of other kinds are
// refused. Plain text and web links pass through to the widget, so the names editor still
// takes dropped text as typed text; local files never end up there as "file://" lines.
class FolderDrop : public QObject {
    Q_OBJECT

public:
    explicit FolderDrop(QObject *parent = nullptr);

    // Takes the drops for widget (for a scroll area such as the editor, its viewport).
    void watch(QWidget *widget);

    // The folder a drop opens: the first local URL that is a folder or an MP3 file (its
    // folder); empty when there is none.
    static QString folderToOpen(const QMimeData *mime);

signals:
    void folderDropped(const QString &folder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
