#pragma once

#include "core/listing/directoryscan.h"
#include "core/platform/folderwatch.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

// The current directory of the main window and the one place that reads it from the disk.
// Each opening or refresh reads the directory once with the core's scan and hands the
// result on through listed(); the controls that show the subdirectories and the MP3 files
// take their lists from there and never read the disk themselves. The directory is kept
// by its path's bytes (core/listing/folderpath.h), so a folder whose name is not UTF-8 is
// the one listed, never another whose name reads the same. The folder is watched while it
// is current, so that the listing can follow what other programs change in it.
class CurrentFolder : public QObject {
    Q_OBJECT

public:
    // Reads through fileSystem and watches through watch (where one is given), which both
    // outlive it.
    explicit CurrentFolder(const platform::FileSystem &fileSystem,
                           platform::FolderWatch *watch = nullptr, QObject *parent = nullptr);
    ~CurrentFolder() override;

    // The current directory: an absolute path without a trailing separator, except "/";
    // empty until a directory has been opened.
    QByteArray directory() const { return m_directory; }
    // The same as people read it, each name in the names' code page.
    QString shownDirectory() const;
    // How path reads in the window.
    QString shown(const QByteArray &path) const;

    // Makes path (a relative one from the working directory) the current directory and
    // lists it; fails, with nothing changed, when path cannot be read as a directory (one
    // removed since it was shown, a file, one the user may not enter).
    Outcome<void> open(const QByteArray &path);
    // Lists the current directory again, after a command changed its files; one that
    // can no longer be read shows as empty. What the watch had seen until then is in it.
    void refresh();
    // Whether the folder may hold other entries than the last listing shows: the watch has
    // seen a change since, or the folder's identity (its modification time, size, inode)
    // is not the one it had when it was read. One lookup; the watch alone misses what
    // another machine changes on a network share.
    bool isStale() const;
    // What the watch has seen since the last listing, taken: the renames among it let the
    // names follow their files.
    platform::FolderChanges takeChanges();
    // The code page of file names that are not UTF-8, the one the tags use; the next
    // listing shows such names in it.
    void setNamesCodePage(CodePage page) { m_namesPage = page; }
    CodePage namesCodePage() const { return m_namesPage; }
    // The kinds of file the listing shows from the next one on.
    void setFileKinds(FileKinds kinds) { m_kinds = kinds; }
    FileKinds fileKinds() const { return m_kinds; }
    // Whether the listing holds the files of every folder below the current one too
    // (treescan.h), from the next one on.
    void setSubfolders(bool on) { m_subfolders = on; }
    bool subfolders() const { return m_subfolders; }
    // Whether the watch follows every folder of the last listing: false where it holds
    // more folders below than the watch takes (FolderWatch::maxFoldersBelow), whose changes
    // then show on a refresh alone.
    bool watchesWholeListing() const { return m_watchesWhole; }

    // The working directory's path, as the system gives it.
    static QByteArray workingDirectory();
    // path made absolute from the working directory and cleaned (cleanFolderPath).
    static QByteArray absolutePath(const QByteArray &path);

signals:
    // Emitted before a refresh reads the directory again: whoever holds the last listing
    // may let it go now, so that a folder of a million files is not held twice while it is
    // read. listed() follows.
    void aboutToRelist();
    // Emitted once per opening or refresh, with the directory and what was found there.
    void listed(const QByteArray &directory, const DirectoryListing &listing);
    // Emitted when the watch sees the folder's entries change, often many times in a row.
    void changedOnDisk();

private:
    // Taken just before a listing, so that a change during the reading shows as one after it.
    void stampListing(const QByteArray &directory);
    Outcome<DirectoryListing> scan(const QByteArray &directory, qsizetype expectedFiles) const;
    // The folders below the current one in the listing watched too.
    void watchBelow(const DirectoryListing &listing);

    const platform::FileSystem &m_fileSystem;
    platform::FolderWatch *m_watch;
    std::optional<platform::FileIdentity> m_stamp;
    QByteArray m_directory;
    CodePage m_namesPage = CodePage::Auto;
    FileKinds m_kinds = FileKinds::Mp3Only;
    bool m_subfolders = false;
    bool m_watchesWhole = true;
    qsizetype m_lastFileCount = 0;
};
