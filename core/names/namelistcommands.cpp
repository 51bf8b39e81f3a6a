#include "core/names/namelistcommands.h"

#include "core/base/kolvaneerror.h"
#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/listing/namelines.h"
#include "core/listing/worklists.h"
#include "core/names/textfile.h"

namespace {

// Rewrites every counted line in place. The break after the last line is kept, and an
// empty last line, which is not counted, stays as it was.
template <typename Edit> void editEveryLine(WorkLists &lists, Edit edit)
{
    NameLines names = lists.nameLines();
    if (names.lines.isEmpty())
        return;
    for (qsizetype i = 0; i < names.lines.size(); ++i)
        edit(i, names.lines[i]);
    lists.setNameLines(std::move(names));
}

// The two joined in storage of their own size: QString's prepend and append leave room to
// grow, which the editor would keep for nothing on each of a million lines.
QString joined(QStringView first, QStringView second)
{
    QString line;
    line.reserve(first.size() + second.size());
    line.append(first);
    line.append(second);
    return line;
}

} // namespace

void readFileNames(WorkLists &lists)
{
    lists.setNameLines(NameLines::appended(lists.files()));
}

void readNamesFromFile(WorkLists &lists, UserDialogs &dialogs,
                       const platform::FileSystem &fileSystem)
{
    const QString path = dialogs.chooseTextFile(Messages::namesFileFilter());
    if (!path.isEmpty())
        readNamesFromPath(lists, path, fileSystem);
}

void readNamesFromPath(WorkLists &lists, const QString &path,
                       const platform::FileSystem &fileSystem)
{
    Outcome<QString> text = readNamesTextFile(fileSystem, path);
    if (!text)
        throw KolvaneError(Messages::cannotReadFile(path, text.failure().reason));
    lists.setNamesText(std::move(text).value());
}

void addNumbers(WorkLists &lists)
{
    const QList<ListedFile> files =
        lists.listedFolders().size() > 1 ? lists.listedFiles() : QList<ListedFile>();
    qsizetype number = 0;
    quint32 folder = 0;
    editEveryLine(lists, [&](qsizetype i, QString &line) {
        // The files of one folder stand together in the list, so a new folder starts anew.
        if (i < files.size() && files.at(i).folder != folder) {
            folder = files.at(i).folder;
            number = 0;
        }
        line = joined(QStringLiteral("%1 - ").arg(++number, 2, 10, QLatin1Char('0')), line);
    });
}

void addExtensions(WorkLists &lists)
{
    if (lists.listedKinds() == FileKinds::Mp3Only) {
        editEveryLine(lists, [](qsizetype, QString &line) { line = joined(line, u".mp3"); });
        return;
    }
    const QStringList files = lists.files();
    editEveryLine(lists, [&files](qsizetype i, QString &line) {
        if (i < files.size())
            line = joined(line, listedExtension(files.at(i), FileKinds::Audio));
    });
}
