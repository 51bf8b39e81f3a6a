#include "core/names/patternnames.h"

#include "core/base/freedmemory.h"
#include "core/base/trim.h"
#include "core/listing/namelines.h"
#include "core/listing/worklists.h"
#include "core/names/namepattern.h"
#include "core/tags/tagreader.h"

#include <algorithm>

TagFieldsReader tagFieldsReader(CodePage page, const platform::FileSystem &fileSystem)
{
    return [page, &fileSystem](const ListedFolders &folders, const QList<ListedFile> &files,
                               UserDialogs &dialogs) {
        return readTagFields(folders, files, page, dialogs, fileSystem);
    };
}

QString nameWithoutExtension(const QString &file)
{
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot > 0 ? file.left(dot) : file;
}

QStringList patternNameLines(const QString &pattern, const QStringList &files,
                             const QList<TagFields> &fields, const FileNameRules &rules,
                             QList<bool> *ownNames, const QStringList &folders)
{
    const NamePattern parsed(pattern);
    QStringList lines;
    lines.reserve(files.size());
    if (ownNames)
        ownNames->fill(false, files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        // A reader that answered for fewer files leaves the rest as files it could not open,
        // so that every file still gets its line.
        TagFields unread;
        unread.status = TagFields::Status::CannotOpen;
        const TagFields &tags = i < fields.size() ? fields.at(i) : unread;
        const QString ownName = nameWithoutExtension(files.at(i));
        QString name = tags.status == TagFields::Status::Untagged
                           ? QString()
                           : parsed.apply(tags, ownName, folders.value(i));
        // Blanks the pattern puts at either end would only be trimmed by the rename; the
        // editor and the preview show the name as the file will get it.
        name = trimControl(rules.apply(name));
        // Without text from the tags the file keeps its name: a line of its own that makes
        // no repeat of other such files and does not hold up the batch as an empty one would.
        if (name.isEmpty() && tags.status != TagFields::Status::CannotOpen) {
            name = trimControl(rules.apply(ownName));
            if (ownNames)
                (*ownNames)[i] = true;
        }
        lines.append(std::move(name));
    }
    return lines;
}

QStringList folderNamesOf(const ListedFolders &folders, const QList<ListedFile> &files)
{
    // Each folder's name once, shared by its files' entries.
    QStringList names;
    names.reserve(folders.size());
    for (qsizetype row = 0; row < folders.size(); ++row)
        names.append(folders.nameOf(row));
    QStringList ofFiles;
    ofFiles.reserve(files.size());
    for (const ListedFile &file : files)
        ofFiles.append(names.value(file.folder));
    return ofFiles;
}

void readPatternNames(WorkLists &lists, UserDialogs &dialogs, const QString &pattern,
                      const TagFieldsReader &reader, const FileNameRules &rules)
{
    const ListedFolders folders = lists.listedFolders();
    const QList<ListedFile> files = lists.listedFiles();
    QStringList lines;
    {
        QList<TagFields> fields = reader(folders, files, dialogs);
        const QStringList folderNames = folderNamesOf(folders, files);
        // The lines of a block of files at a time, each block's fields let go once its lines
        // are made, and the files' shown names made per block: at a million files the fields
        // and the names of them all would otherwise stand beside the lines.
        constexpr qsizetype block = 16384;
        lines.reserve(files.size());
        for (qsizetype first = 0; first < files.size(); first += block) {
            const qsizetype count = std::min(block, files.size() - first);
            lines += patternNameLines(pattern, shownNames(files.mid(first, count)),
                                      fields.mid(first, count), rules, nullptr,
                                      folderNames.mid(first, count));
            for (qsizetype i = first; i < first + count && i < fields.size(); ++i)
                fields[i] = {};
        }
    }
    // What the fields held goes back before the editor takes the lines.
    giveBackFreedMemory();
    // One change for the whole list, as the editor's per-line append would leave it.
    lists.setNameLines(NameLines::appended(std::move(lines)));
}
