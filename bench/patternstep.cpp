#include "bench/patternstep.h"

#include "core/listing/worklists.h"
#include "core/names/filenamerules.h"
#include "core/names/patternnames.h"
#include "core/tags/tagreader.h"

namespace {

QList<QByteArray> rawNames(const QList<ListedFile> &files)
{
    QList<QByteArray> names;
    names.reserve(files.size());
    for (const ListedFile &file : files)
        names.append(file.name);
    return names;
}

} // namespace

void readTagsForBenchmark(WorkLists &lists, UserDialogs &dialogs,
                          const platform::FileSystem &fileSystem)
{
    const TagFieldsReader reader = [&fileSystem](const QByteArray &directory,
                                                 const QList<ListedFile> &files,
                                                 UserDialogs &progress) {
        return readTagFields(directory, rawNames(files), CodePage::Auto, progress, fileSystem);
    };
    readPatternNames(lists, dialogs, QStringLiteral("{artist} - {title}"), reader,
                     FileNameRules::forDirectory(fileSystem, lists.currentDirectoryPath()));
}
