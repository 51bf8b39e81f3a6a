#include "core/rename/renamepreview.h"

#include "core/base/messages.h"
#include "core/names/writtenname.h"

#include <algorithm>

namespace {

// Whether the file stays in the list once renamed: the new name keeps the extension the
// list goes by (".mp3", or the file's own) and is no hidden dot name.
bool staysListed(const QString &name, const QString &file, FileKinds kinds)
{
    return name.endsWith(listedExtension(file, kinds), Qt::CaseInsensitive) &&
           !name.startsWith(QLatin1Char('.'));
}

} // namespace

QString renamePreview(const QString &directory, const QStringList &files, const QStringList &names,
                      FileKinds kinds, const QList<RefusedPair> &refused)
{
    QStringList lines{QStringLiteral("Папка: %1").arg(directory)};
    // The batch refuses mismatched counts right after the question; the preview only says so.
    if (names.size() != files.size()) {
        lines.append(QStringLiteral("Имён: %1, файлов: %2.").arg(names.size()).arg(files.size()));
        return lines.join(QLatin1Char('\n'));
    }

    qsizetype renamed = 0;
    qsizetype unnamed = 0;
    qsizetype withoutMp3 = 0;
    QStringList pairs;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = writtenName(names.at(i));
        if (name.isEmpty()) {
            ++unnamed;
            continue;
        }
        const QString &file = files.at(i);
        if (name == file)
            continue;
        ++renamed;
        if (!staysListed(name, file, kinds))
            ++withoutMp3;
        if (pairs.size() < renamePreviewPairs)
            pairs.append(QStringLiteral("%1 → %2").arg(file, name));
    }

    if (renamed == 0 && unnamed == 0) {
        lines.append(QStringLiteral("Все имена совпадают с нынешними: ни один файл не получит "
                                    "нового имени."));
        return lines.join(QLatin1Char('\n'));
    }
    lines.append(QStringLiteral("Новое имя получат файлов: %1 из %2")
                     .arg(renamed - refused.size())
                     .arg(files.size()));
    if (!pairs.isEmpty()) {
        lines.append(QString());
        lines.append(pairs);
        if (renamed > pairs.size())
            lines.append(QStringLiteral("и ещё %1").arg(renamed - pairs.size()));
    }
    if (!refused.isEmpty()) {
        lines.append(QString());
        lines.append(Messages::refusedBeforehand(refused.size()));
        for (qsizetype k = 0; k < std::min(refused.size(), renamePreviewRefusals); ++k) {
            const RefusedPair &pair = refused.at(k);
            lines.append(Messages::pairWithReason(
                files.at(pair.line), writtenName(names.at(pair.line)), refusalReason(pair)));
        }
    }
    if (withoutMp3 > 0) {
        lines.append(QString());
        if (kinds == FileKinds::Mp3Only)
            lines.append(QStringLiteral("Новых имён без окончания «.mp3»: %1. Такие файлы после "
                                        "переименования не будут видны в списке.")
                             .arg(withoutMp3));
        else
            lines.append(QStringLiteral("Новых имён без расширения своего файла: %1. Такие файлы "
                                        "после переименования могут пропасть из списка.")
                             .arg(withoutMp3));
    }
    if (unnamed > 0) {
        lines.append(QString());
        lines.append(
            QStringLiteral("Пустых имён: %1. С ними переименование не начнётся.").arg(unnamed));
    }
    return lines.join(QLatin1Char('\n'));
}
