#include "core/saferename.h"

#include "core/messages.h"
#include "core/pathjoin.h"
#include "core/platform/filesystem.h"

#include <QFile>
#include <QRandomGenerator>

namespace {

QByteArray pathOf(const QString &directory, const QString &name)
{
    return QFile::encodeName(joinPath(directory, name));
}

bool listsExactName(const platform::FileSystem &fileSystem, const QString &directory,
                    const QString &name)
{
    const QByteArray wanted = QFile::encodeName(name);
    bool found = false;
    // Only the names are compared: no entry is looked up.
    const auto compare = [&](QByteArrayView entry) {
        found = found || entry == wanted;
        return false;
    };
    return fileSystem.readDirectory(QFile::encodeName(directory), compare, {}) && found;
}

// A letter-case-only change. Where the file system ignores case, both spellings name the
// same file and QFile only recognises that when both report one file id, which FUSE file
// systems do not promise. So go through a hidden temporary name: old to temporary, then
// temporary to new, each refusing to replace. Where the file system tells case apart and
// another file already has the new spelling, the second step fails and the first is undone.
Outcome<void> caseOnlyRename(const platform::FileSystem &fileSystem, const QString &directory,
                             const QString &oldName, const QString &newName)
{
    const QByteArray oldPath = pathOf(directory, oldName);
    const QByteArray newPath = pathOf(directory, newName);
    QString tempName;
    QByteArray tempPath;
    Outcome<void> first;
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempName = QStringLiteral(".kolvane-rename-%1.tmp")
                       .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        tempPath = pathOf(directory, tempName);
        first = fileSystem.renameWithoutReplacing(oldPath, tempPath);
        // Another try only where the temporary name was taken.
        if (first || !fileSystem.exists(oldPath) || !fileSystem.exists(tempPath))
            break;
    }
    if (!first)
        return first;

    const Outcome<void> second = fileSystem.renameWithoutReplacing(tempPath, newPath);
    if (!second) {
        if (!fileSystem.renameWithoutReplacing(tempPath, oldPath))
            return Failure{second.failure().systemError,
                           Messages::leftUnderTemporaryName(second.failure().reason, tempName)};
        return second;
    }
    // Where the old spelling no longer resolves, case is told apart and the new name was
    // created exactly as given. Elsewhere the file system may have kept its own spelling.
    if (fileSystem.exists(oldPath) && !listsExactName(fileSystem, directory, newName))
        return Failure{0, Messages::letterCaseNotTaken()};
    return {};
}

} // namespace

bool isUnsafeFileName(const QString &name)
{
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
           name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
           name.contains(QChar(0));
}

Outcome<void> renameWithoutReplacing(const QString &directory, const QString &oldName,
                                     const QString &newName, const platform::FileSystem &fileSystem)
{
    if (isUnsafeFileName(newName) || isUnsafeFileName(oldName))
        return Failure{0, Messages::notAPlainFileName()};
    if (oldName == newName)
        return {};
    if (oldName.compare(newName, Qt::CaseInsensitive) == 0)
        return caseOnlyRename(fileSystem, directory, oldName, newName);
    return fileSystem.renameWithoutReplacing(pathOf(directory, oldName),
                                             pathOf(directory, newName));
}
