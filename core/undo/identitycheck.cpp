/*
 * Compares a file's present identity with the recorded one, keeping the folder's handle and the
 * kind of comparison from the first check for all later ones.
 */
#include "core/undo/identitycheck.h"

#include "core/base/pathjoin.h"
#include "core/names/filenamerules.h"

IdentityCheck::IdentityCheck(const platform::FileSystem &fileSystem, QByteArray folder)
    : m_fileSystem(fileSystem), m_folder(std::move(folder))
{}

bool IdentityCheck::stillIs(const QByteArray &name, const platform::FileIdentity &recorded)
{
    // A handle that did not open is kept too, so later checks go by full path without trying
    // again.
    if (!m_directory) {
        m_directory = m_fileSystem.openDirectory(m_folder);
        const Outcome<QByteArray> type = m_fileSystem.fileSystemType(m_folder);
        // An unknown file system type counts as stable, which is the stricter comparison.
        m_stableInodes =
            !type || FileNameRules::systemOfType(type.value()) != FileNameRules::System::Windows;
    }
    const platform::DirectoryHandle &directory = *m_directory;
    const Outcome<platform::FileIdentity> now =
        directory.isOpen() ? m_fileSystem.identityOf(directory, name)
                           : m_fileSystem.identityOf(directory, joinPath(m_folder, name));
    // A file whose identity cannot be read, such as one that is gone, counts as replaced.
    return now && sameFile(recorded, now.value(), m_stableInodes);
}

bool IdentityCheck::sameFile(const platform::FileIdentity &recorded,
                             const platform::FileIdentity &now, bool stableInodes)
{
    if (recorded.size != now.size || recorded.modifiedNs != now.modifiedNs)
        return false;
    return !stableInodes || (recorded.device == now.device && recorded.inode == now.inode);
}
