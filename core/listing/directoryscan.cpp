#include "core/listing/directoryscan.h"

#include "core/listing/filekinds.h"
#include "core/listing/folderpath.h"
#include "core/listing/naturalorder.h"
#include "core/platform/filesystem.h"

namespace {

// Either list may be left out; an entry neither list wants is never looked at further.
Outcome<void> listEntries(const platform::FileSystem &fileSystem, const QByteArray &directory,
                          FileKinds kinds, QList<ListedFile> *mp3Files,
                          QList<ListedFile> *subdirectories, CodePage namesPage)
{
    const auto listed = [kinds](QByteArrayView name) { return isListedName(name, kinds); };
    const auto wanted = [&](QByteArrayView name) {
        // Dot files are hidden.
        return !name.startsWith('.') && (subdirectories || (mp3Files && listed(name)));
    };
    const auto add = [&](QByteArrayView name, platform::EntryKind kind) {
        if (kind == platform::EntryKind::RegularFile && mp3Files && listed(name))
            // Names that are not UTF-8 get their text once the whole folder is read: the code
            // page is told from all of them together.
            mp3Files->append(listedFileOf(name));
        else if (kind == platform::EntryKind::Directory && subdirectories)
            subdirectories->append({name.toByteArray(), shownFileName(name, namesPage)});
    };
    return fileSystem.readDirectory(directory, wanted, add);
}

} // namespace

Outcome<QList<ListedFile>> scanMp3Files(const platform::FileSystem &fileSystem,
                                        const QByteArray &directory, CodePage namesPage,
                                        FileKinds kinds)
{
    QList<ListedFile> names;
    if (Outcome<void> read = listEntries(fileSystem, directory, kinds, &names, nullptr, namesPage);
        !read)
        return read.failure();
    showEightBitNames(names, namesPage);
    sortInNaturalOrder(names);
    return names;
}

Outcome<DirectoryListing> scanDirectory(const platform::FileSystem &fileSystem,
                                        const QByteArray &directory, CodePage namesPage,
                                        FileKinds kinds, qsizetype expectedFiles)
{
    DirectoryListing listing;
    // A few more than expected: files may have come meanwhile.
    if (expectedFiles > 0)
        listing.mp3Files.reserve(expectedFiles + expectedFiles / 64 + 16);
    if (Outcome<void> read = listEntries(fileSystem, directory, kinds, &listing.mp3Files,
                                         &listing.subdirectories, namesPage);
        !read)
        return read.failure();
    showEightBitNames(listing.mp3Files, namesPage);
    sortInNaturalOrder(listing.mp3Files);
    sortInNaturalOrder(listing.subdirectories);
    // The list grew by doubling while it was read; it is kept as long as the folder is
    // shown, so only as large as it is.
    listing.mp3Files.squeeze();
    listing.folders = ListedFolders(directory, shownFileName(folderName(directory), namesPage));
    return listing;
}
