/*
 * Sorts a store's failures by their refusal code and gives those about ownership, links or open
 * permissions a reason the user can read. The two switches are a pair: the six codes for which
 * isStoreRefusal() answers true are the ones wordStoreRefusal() rewords, so a new code belongs in
 * both.
 */
#include "core/journal/storerefusal.h"

#include "core/base/messages.h"
#include "core/platform/filestore.h"
#include "core/platform/filesystem.h"

#include <QDir>
#include <QFile>

namespace {

// For messages only: decoding may lose bytes that are not valid in the file name encoding, so the
// result must not be used to open the file.
QString shownPath(const QByteArray &path)
{
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

} // namespace

bool isStoreRefusal(const Failure &failure)
{
    switch (platform::Refusal(failure.refusal)) {
    case platform::Refusal::FolderIsLink:
    case platform::Refusal::FolderOfOther:
    case platform::Refusal::FolderOpenToOthers:
    case platform::Refusal::FileIsLink:
    case platform::Refusal::FileOfOther:
    case platform::Refusal::FileOpenToOthers:
        return true;
    // Refusals about what the file is, such as a pipe or one too large, say nothing of who else
    // can reach it.
    case platform::Refusal::None:
    case platform::Refusal::Directory:
    case platform::Refusal::Pipe:
    case platform::Refusal::Device:
    case platform::Refusal::Socket:
    case platform::Refusal::TooLarge:
    case platform::Refusal::Immutable:
        break;
    }
    return false;
}

// Works on its own copy and replaces only the reason; the refusal code stays, so isStoreRefusal()
// answers the same for the result.
Failure wordStoreRefusal(Failure failure, const platform::FileStore &store, const QByteArray &name)
{
    const QString folder = shownPath(store.pathOf({}));
    const QString file = shownPath(store.pathOf(name));
    switch (platform::Refusal(failure.refusal)) {
    case platform::Refusal::FolderIsLink:
        failure.reason = Messages::folderIsLink(folder);
        break;
    case platform::Refusal::FolderOfOther:
        failure.reason = Messages::folderOfOther(folder);
        break;
    case platform::Refusal::FolderOpenToOthers:
        failure.reason = Messages::folderOpenToOthers(folder);
        break;
    case platform::Refusal::FileIsLink:
        failure.reason = Messages::fileIsLink(file);
        break;
    case platform::Refusal::FileOfOther:
        failure.reason = Messages::fileOfOther(file);
        break;
    case platform::Refusal::FileOpenToOthers:
        failure.reason = Messages::fileOpenToOthers(file);
        break;
    case platform::Refusal::None:
    case platform::Refusal::Directory:
    case platform::Refusal::Pipe:
    case platform::Refusal::Device:
    case platform::Refusal::Socket:
    case platform::Refusal::TooLarge:
    case platform::Refusal::Immutable:
        break;
    }
    return failure;
}
