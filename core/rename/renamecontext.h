#pragma once

#include "core/base/outcome.h"
#include "core/listing/listedfile.h"
#include "core/names/filenamerules.h"
#include "core/platform/filesystem.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <optional>

// What every rename of one pass in one folder shares, found out once per pass: the folder's
// bytes, the folder itself (opened at the first rename; every rename then names only the
// entries within it), the file system, the rules of the folder's file system (looked up the
// first time a name could be refused by them) and the names the folder holds (read when
// asked for, then kept up to date by every rename through the context). A batch, its undo
// and the recovery at start-up each build one.
class RenameContext {
public:
    RenameContext(const platform::FileSystem &fileSystem, QByteArray folder);

    const QByteArray &folder() const { return m_folder; }
    const platform::FileSystem &fileSystem() const { return m_fileSystem; }

    // Reads the names the folder holds, exactly as stored; fails where it cannot be read.
    Outcome<void> readNames();
    // The names read, as the renames through the context have changed them since.
    const QSet<QByteArray> &names() const { return m_names; }

    // Renames one file of the folder, never replacing another file. oldName is the file's
    // name as the file system holds it, newName the bytes it is to get. A name that is not
    // listable is refused without touching the file system, and so is one the folder's file
    // system does not accept. A change of letter case only ("a.mp3" to "A.mp3") also works
    // on file systems that do not tell case apart: it goes through temporaryName where one
    // is given (the journal names it beforehand, so that a file left under it by a crash is
    // found again), else through a fresh random name. Where the file system does not tell
    // case apart, whether it took the new spelling is seen only in its listing: such a
    // change counts as done here and is held to that listing by unconfirmedLetterCase(),
    // under step. A failure carries the system's error number where the system refused.
    //
    // Only a regular file (or a link to one) is renamed, and only the entry found under
    // oldName beforehand, where found gives it (its device and inode): the entry the rename
    // moved is looked at under its new name, without following a link, and where it is a
    // directory or anything else, or another entry, it is renamed back at once and the pair
    // fails. That one look serves as the file's identity after the rename, which is what
    // comes back: some drivers give a renamed file a new modification time.
    Outcome<platform::FileIdentity> rename(const QByteArray &oldName, const QByteArray &newName,
                                           const QByteArray &temporaryName = {},
                                           qsizetype step = -1,
                                           const platform::FileIdentity *found = nullptr);
    // The same for names already held to isListableName (saferename.h), as a batch's plan
    // holds every pair's: the pass does not look at the names a second time.
    Outcome<platform::FileIdentity> renameListed(const QByteArray &oldName,
                                                 const QByteArray &newName,
                                                 const QByteArray &temporaryName = {},
                                                 qsizetype step = -1,
                                                 const platform::FileIdentity *found = nullptr);
    // Opens the folder the renames go to, which the first rename does otherwise.
    void openFolder() { (void)directory(); }

    // A letter-case change the context has done.
    struct LetterCaseChange {
        qsizetype step;
        QByteArray oldName;
        QByteArray newName;
    };
    // The letter-case changes since the last call whose new spelling the folder does not
    // list (the file system kept its own), in the order they were done. One reading of the
    // folder for all of them, which also refreshes names(); a folder that cannot be read
    // confirms none.
    QList<LetterCaseChange> unconfirmedLetterCase();

    // True for a failure of the folder itself rather than of the one file: a read-only file
    // system, no write permission on the folder, the folder gone, an I/O error. Every
    // further rename in the folder would fail the same way, so a pass stops at the first.
    bool concernsFolder(const Failure &failure) const;

    // The rules of the folder's file system, looked up at the first call.
    const FileNameRules &rules();
    // Takes what other, a folder of the same file system, found out of it (its rules, and
    // whether it ignores letter case where it was asked already), so that the folders of
    // one tree ask the system once: the walk of a tree enters no other file system.
    void shareFileSystemOf(RenameContext &other);

    // Whether the folder's file system takes names that differ in letter case only for one
    // name, as FAT and exFAT do (NTFS through Linux drivers tells case apart): asked only
    // of a file system of the Windows kind, by looking up the first of the listed names
    // that holds a Latin letter in the other case. Found out at the first call.
    bool ignoresLetterCase(const QList<ListedFile> &listed);

private:
    // The entry moved from one name to the other, through a temporary name for a change of
    // letter case; nothing more.
    Outcome<void> move(const QByteArray &from, const QByteArray &to, bool caseOnly,
                       const QByteArray &givenTemporary);
    Outcome<void> caseOnlyMove(const QByteArray &from, const QByteArray &to,
                               const QByteArray &givenTemporary);
    // The look at what a rename left under name (see rename()).
    Outcome<platform::FileIdentity> lookAtRenamed(const QByteArray &name,
                                                  const platform::FileIdentity *found) const;
    void renamed(const QByteArray &from, const QByteArray &to);
    const platform::DirectoryHandle &directory();
    // The name as the calls on the folder take it, once it is open (openFolder()).
    QByteArray entry(const QByteArray &name) const;

    const platform::FileSystem &m_fileSystem;
    QByteArray m_folder;
    platform::DirectoryHandle m_directory;
    bool m_directoryOpened = false;
    std::optional<FileNameRules> m_rules;
    std::optional<bool> m_ignoresLetterCase;
    QSet<QByteArray> m_names;
    bool m_namesRead = false;
    QList<LetterCaseChange> m_unconfirmed;
};
