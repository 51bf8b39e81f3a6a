/*
 * Filters the drag and drop events of the watched widgets before the widgets see them. Drag enter,
 * drag move and drop take the same path: one without local files goes on to the widget, one that
 * gives a folder or, over the names viewport, a names file is accepted, and other local files are
 * refused. Only the drop itself emits a signal; the drag events just settle whether it may happen.
 */
#include "ui/windows/folderdrop.h"

#include "core/listing/folderpath.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace {

bool hasLocalFiles(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    // One local file among web links is enough for the drop to be handled here.
    return std::any_of(urls.cbegin(), urls.cend(),
                       [](const QUrl &url) { return url.isLocalFile(); });
}

bool hasMp3Suffix(const QByteArray &path)
{
    return path.size() >= 4 && path.last(4).toLower() == ".mp3";
}

} // namespace

FolderDrop::FolderDrop(const platform::FileSystem &fileSystem, QObject *parent)
    : QObject(parent), m_fileSystem(fileSystem)
{}

void FolderDrop::watch(QWidget *widget)
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

QByteArray FolderDrop::folderToOpen(const QMimeData *mime) const
{
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QByteArray path = cleanFolderPath(localPathOf(url));
        if (!path.startsWith('/'))
            continue;
        const Outcome<platform::EntryKind> kind = m_fileSystem.kindOf(path);
        if (!kind)
            continue;
        // Checked before the suffix, so a folder named "live.mp3" opens itself, not its parent.
        if (kind.value() == platform::EntryKind::Directory)
            return path;
        if (kind.value() == platform::EntryKind::RegularFile && hasMp3Suffix(path))
            return parentFolderPath(path);
    }
    return {};
}

void FolderDrop::watchNames(QWidget *viewport)
{
    m_names = viewport;
    watch(viewport);
}

QString FolderDrop::namesFileToRead(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        // suffix() is the part after the last dot: "list.mp3.txt" gives "txt" and is taken,
        // "song.MP3" is skipped.
        if (info.isFile() && info.suffix().compare(QLatin1String("mp3"), Qt::CaseInsensitive) != 0)
            return info.absoluteFilePath();
    }
    return {};
}

bool FolderDrop::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto *drop = static_cast<QDropEvent *>(event);
    // Anything but local files is the widget's own business: text for the editor.
    if (!hasLocalFiles(drop->mimeData()))
        return QObject::eventFilter(watched, event);

    const QByteArray folder = folderToOpen(drop->mimeData());
    const QString namesFile =
        folder.isEmpty() && watched == m_names ? namesFileToRead(drop->mimeData()) : QString();
    if (folder.isEmpty() && namesFile.isEmpty()) {
        drop->ignore();
        return true;
    }
    // Opening a folder or reading a file only refers to it: the source must not move or
    // delete anything.
    drop->setDropAction(drop->possibleActions().testFlag(Qt::LinkAction) ? Qt::LinkAction
                                                                         : Qt::CopyAction);
    // accept(), unlike acceptProposedAction(), keeps the action set above instead of the source's
    // proposal, which may be a move.
    drop->accept();
    if (type == QEvent::Drop) {
        // The timer's lambda captures namesFile by copy, as it runs after this call has returned;
        // with this object as context, the call is dropped if the object is destroyed first.
        if (!folder.isEmpty())
            emit folderDropped(folder);
        else
            QTimer::singleShot(0, this, [this, namesFile] { emit namesFileDropped(namesFile); });
    }
    return true;
}
