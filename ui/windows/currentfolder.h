#pragma once

#include "core/listing/directoryscan.h"

#include <QObject>
#include <QString>

// The current directory of the main window and the one place that reads it from the disk.
// Each opening or refresh reads the directory once with the core's scan and hands the
// result on through listed(); the controls that show the subdirectories and the MP3 files
// take their lists from there and never read the disk themselves.
class CurrentFolder : public QObject {
    Q_OBJECT

public:
    // Reads through fileSystem, which outlives it.
    explicit CurrentFolder(const platform::FileSystem &fileSystem, QObject *parent = nullptr);

    // The current directory: an absolute path without a trailing separator, except "/";
    // empty until a directory has been opened.
    QString directory() const { return m_directory; }

    // Makes path the current directory and lists it; false, with nothing changed, when
    // path is not a directory (for example one removed since it was shown).
    bool open(const QString &path);
    // Lists the current directory again, after a command changed its files.
    void refresh();
    // The code page of file names that are not UTF-8, the one the tags use; the next
    // listing shows such names in it.
    void setNamesCodePage(CodePage page) { m_namesPage = page; }
    // The kinds of file the listing shows from the next one on.
    void setFileKinds(FileKinds kinds) { m_kinds = kinds; }
    FileKinds fileKinds() const { return m_kinds; }

signals:
    // Emitted once per opening or refresh, with the directory and what was found there.
    void listed(const QString &directory, const DirectoryListing &listing);

private:
    void read();

    const platform::FileSystem &m_fileSystem;
    QString m_directory;
    CodePage m_namesPage = CodePage::Auto;
    FileKinds m_kinds = FileKinds::Mp3Only;
};
