/*
 * Walks from the chosen folder down one name at a time, opening each through the handle of the
 * folder above, and fails at the first that cannot be opened or is on another device.
 */
#include "core/undo/folderbelow.h"

#include "core/base/messages.h"

#include <optional>

Outcome<void> reachedBelow(const platform::FileSystem &fileSystem, const QByteArray &chosen,
                           const QByteArray &below)
{
    if (below == chosen)
        return {};
    // The chosen folder as the batch named it, a link there followed as the listing did.
    const Outcome<platform::FileIdentity> top = fileSystem.identityAt(chosen);
    if (!top)
        return top.failure();
    const platform::DirectoryHandle start = fileSystem.openDirectory(chosen);
    if (!start.isOpen())
        return Failure{0, Messages::folderNotBelowChosen()};
    std::optional<platform::OpenedFolder> at;
    // Cuts chosen and its slash by length: /a and /a/b/c leave b/c; the root is itself the slash,
    // so one byte goes.
    const QByteArray rest = below.mid(chosen == "/" ? 1 : chosen.size() + 1);
    for (const QByteArray &name : rest.split('/')) {
        Outcome<platform::OpenedFolder> next =
            fileSystem.openFolderBelow(at ? at->handle : start, name);
        if (!next)
            return Failure{next.failure().systemError, Messages::folderNotBelowChosen()};
        if (next.value().identity.device != top.value().device)
            return Failure{0, Messages::folderNotBelowChosen()};
        // Kept only after both checks, so the next name opens within an accepted folder.
        at = std::move(next).value();
    }
    return {};
}
