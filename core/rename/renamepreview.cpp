/*
 * Counts in one pass over the batch what it would rename, then words the confirmation from those
 * counts. surveyRenames() gathers the numbers and the first pairs, renameBlocked() judges from
 * them and the refused pairs whether the whole batch is held up, and renamePreview() joins survey,
 * refusals and blocking reason into lines of text. The survey must come from the same files and
 * names that the preview is given, since the preview trusts its counts and looks names up by line.
 */
#include "core/rename/renamepreview.h"

#include "core/base/messages.h"
#include "core/names/writtenname.h"
#include "core/platform/filesystem.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Qt's comparison without regard to case folds every character through the Unicode
// tables, which at 100,000 names is most of the preview's time. The extensions the list
// goes by are ASCII: their letters are compared by hand, anything else by Qt.
bool endsWithIgnoringCase(QStringView name, QStringView ending)
{
    // last() needs a length within the name. An empty ending passes here and matches every name.
    if (name.size() < ending.size())
        return false;
    const QStringView tail = name.last(ending.size());
    for (qsizetype i = 0; i < ending.size(); ++i) {
        const char16_t a = tail[i].unicode();
        const char16_t b = ending[i].unicode();
        // A single character beyond ASCII hands the whole tail to Qt, which also matches pairs
        // such as "Ä" and "ä". The characters compared so far were equal, so starting over loses
        // nothing.
        if (a >= 0x80 || b >= 0x80)
            return tail.compare(ending, Qt::CaseInsensitive) == 0;
        // Only A to Z are shifted: 'M' (77) becomes 'm' (109), so ".MP3" matches ".mp3", while
        // digits and the dot are compared as they stand.
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(a) != lower(b))
            return false;
    }
    return true;
}

// Whether the file stays in the list once renamed: the new name keeps the extension the
// list goes by (".mp3", or the file's own) and is no hidden dot name.
bool staysListed(const QString &name, const ListedFile &file, FileKinds kinds)
{
    // Only a list of every sound file goes by the file's own extension.
    const QString extension =
        listedExtension(kinds == FileKinds::Audio ? file.shown() : QString(), kinds);
    // Both tests are needed: the name ".mp3" has the right ending and is still a dot name.
    return endsWithIgnoringCase(name, extension) && !name.startsWith(QLatin1Char('.'));
}

} // namespace

// Sorts each line into one of three cases: empty, unchanged or renamed. Refused pairs are unknown
// here and count as renamed, so whoever wants the files that really get a new name subtracts them.
RenameSurvey surveyRenames(const QList<ListedFile> &files, const QStringList &names,
                           FileKinds kinds, const ListedFolders &folders)
{
    RenameSurvey survey;
    // The lists are read side by side by index, so with different lengths nothing is counted.
    // Callers look at countsDiffer before they use the other numbers.
    if (names.size() != files.size()) {
        survey.countsDiffer = true;
        return survey;
    }
    // Which folders hold a renamed file, where there are several.
    std::vector<bool> folderRenamed(folders.size() > 1 ? size_t(folders.size()) : 0, false);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = writtenName(names.at(i));
        if (name.isEmpty()) {
            ++survey.unnamed;
            continue;
        }
        const ListedFile &file = files.at(i);
        if (showsAs(file, name))
            continue;
        ++survey.renamed;
        if (!staysListed(name, file, kinds))
            ++survey.withoutExtension;
        // Only the pairs stop at the limit. The counting goes on, so that the preview can tell how
        // many more there are.
        if (survey.firstPairs.size() < renamePreviewPairs)
            survey.firstPairs.append(
                QStringLiteral("%1 → %2").arg(folders.shownPathOf(file), name));
        // A folder counts at its first renamed file only. With a single folder the vector is
        // empty, the index test fails and survey.folders is left as it was.
        if (file.folder < folderRenamed.size() && !folderRenamed[file.folder]) {
            folderRenamed[file.folder] = true;
            ++survey.folders;
        }
    }
    return survey;
}

// For callers that have plain file names: each is made a ListedFile first, and the survey is taken
// without any folders.
QString renamePreview(const QString &directory, const QStringList &files, const QStringList &names,
                      FileKinds kinds, const QList<RefusedPair> &refused)
{
    QList<ListedFile> listed;
    listed.reserve(files.size());
    for (const QString &file : files)
        listed.append(listedFileNamed(file));
    return renamePreview(directory, surveyRenames(listed, names, kinds), listed, names, kinds,
                         refused);
}

// An empty string means that nothing holds the batch up. Differing counts and a batch without
// changes give it too, because the preview has its own wording for both.
QString renameBlocked(const RenameSurvey &survey, const QList<RefusedPair> &refused,
                      const Outcome<void> &folderWritable)
{
    if (survey.countsDiffer || survey.renamed == 0)
        return {};
    // Comes before the count of refusals, so an unwritable folder is given as the reason even
    // where every pair is refused as well.
    if (!folderWritable) {
        const Failure &failure = folderWritable.failure();
        return Messages::folderNotWritable(platform::Refusal(failure.refusal) ==
                                                   platform::Refusal::Immutable
                                               ? Messages::folderImmutable()
                                               : failure.reason);
    }
    // With 3 files renamed and 3 pairs refused nothing is left to do. Where names are empty this
    // is passed over, and the preview's last paragraph says that the renaming will not start.
    if (survey.unnamed == 0 && refused.size() >= survey.renamed)
        return Messages::noFileWouldBeRenamed();
    return {};
}

QString renamePreview(const QString &directory, const RenameSurvey &survey,
                      const QList<ListedFile> &files, const QStringList &names, FileKinds kinds,
                      const QList<RefusedPair> &refused, const QString &blockedBy,
                      const ListedFolders &folders, const QStringList &unwritableFolders)
{
    QStringList lines;
    if (!blockedBy.isEmpty())
        lines.append(blockedBy);
    lines.append(QCoreApplication::translate("Rename", "Папка: %1").arg(directory));
    // The batch refuses mismatched counts right after the question; the preview only says so.
    if (survey.countsDiffer) {
        lines.append(QCoreApplication::translate("Rename", "Имён: %1, файлов: %2.")
                         .arg(names.size())
                         .arg(files.size()));
        return lines.join(QLatin1Char('\n'));
    }

    // Empty names keep the preview going even where nothing is renamed, so that the warning about
    // them at the end is still reached.
    if (survey.renamed == 0 && survey.unnamed == 0) {
        lines.append(QCoreApplication::translate(
            "Rename", "Все имена совпадают с нынешними: ни один файл не получит "
                      "нового имени."));
        return lines.join(QLatin1Char('\n'));
    }
    // With 10 renamed and 3 refused out of 12 files this says 7 of 12, and 0 of 12 where the batch
    // is blocked. The subtraction relies on each refused pair being one of the survey's renamed
    // lines.
    QString count = QCoreApplication::translate("Rename", "Новое имя получат файлов: %1 из %2")
                        .arg(blockedBy.isEmpty() ? survey.renamed - refused.size() : 0)
                        .arg(files.size());
    if (survey.folders > 0)
        count += QLatin1Char(' ') + Messages::inFolders(survey.folders);
    lines.append(count);
    if (!survey.firstPairs.isEmpty()) {
        lines.append(QString());
        lines.append(survey.firstPairs);
        // Refused pairs are part of both numbers here, as the survey took its first pairs without
        // knowing of refusals.
        if (survey.renamed > survey.firstPairs.size())
            lines.append(QCoreApplication::translate("Rename", "и ещё %1")
                             .arg(survey.renamed - survey.firstPairs.size()));
    }
    if (!refused.isEmpty()) {
        lines.append(QString());
        lines.append(Messages::refusedBeforehand(refused.size()));
        // The files of a folder that cannot be written to are told by their folder, below.
        qsizetype shown = 0;
        // The limit is held against the pairs printed, not against k, so skipped ones do not use
        // it up. The number in the heading above still covers all refusals.
        for (qsizetype k = 0; k < refused.size() && shown < renamePreviewRefusals; ++k) {
            const RefusedPair &pair = refused.at(k);
            if (pair.reason == RefusedPair::Reason::FolderNotWritable)
                continue;
            // pair.line indexes both lists, which have the same length once the check of the
            // counts above is passed.
            lines.append(Messages::pairWithReason(folders.shownPathOf(files.at(pair.line)),
                                                  writtenName(names.at(pair.line)),
                                                  refusalReason(pair)));
            ++shown;
        }
    }
    if (!unwritableFolders.isEmpty()) {
        lines.append(QString());
        lines.append(Messages::foldersNotWritable(unwritableFolders.size()));
        // first() must not be asked for more entries than the list has, hence the smaller of the
        // two numbers.
        lines.append(
            unwritableFolders.first(std::min(unwritableFolders.size(), renamePreviewRefusals)));
        if (unwritableFolders.size() > renamePreviewRefusals)
            lines.append(QCoreApplication::translate("Rename", "и ещё %1")
                             .arg(unwritableFolders.size() - renamePreviewRefusals));
    }
    if (survey.withoutExtension > 0) {
        lines.append(QString());
        if (kinds == FileKinds::Mp3Only)
            lines.append(QCoreApplication::translate(
                             "Rename", "Новых имён без окончания «.mp3»: %1. Такие файлы после "
                                       "переименования не будут видны в списке.")
                             .arg(survey.withoutExtension));
        else
            lines.append(QCoreApplication::translate(
                             "Rename", "Новых имён без расширения своего файла: %1. Такие файлы "
                                       "после переименования могут пропасть из списка.")
                             .arg(survey.withoutExtension));
    }
    if (survey.unnamed > 0) {
        lines.append(QString());
        lines.append(QCoreApplication::translate(
                         "Rename", "Пустых имён: %1. С ними переименование не начнётся.")
                         .arg(survey.unnamed));
    }
    return lines.join(QLatin1Char('\n'));
}
