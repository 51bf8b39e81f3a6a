#include "cli/renameplan.h"

#include "core/base/messages.h"
#include "core/listing/worklists.h"
#include "core/names/writtenname.h"
#include "core/rename/renamecontext.h"
#include "core/rename/renamepreflight.h"
#include "core/rename/renamepreview.h"

#include <QCoreApplication>

RenamePlan RenamePlan::of(const WorkLists &lists, const platform::FileSystem &fileSystem)
{
    RenamePlan plan;
    const QList<ListedFile> files = lists.listedFiles();
    const NameLines names = lists.nameLines();
    const QByteArray folder = lists.currentDirectoryPath();
    plan.files = files.size();
    plan.names = names.lines.size();
    if (plan.names != plan.files || plan.files == 0) {
        if (plan.files > 0 || plan.names > 0) {
            plan.problem = Problem::CountsDiffer;
            plan.problemText = Messages::countMismatch();
            plan.problemDetails = QCoreApplication::translate("Rename", "Имён: %1, файлов: %2.")
                                      .arg(plan.names)
                                      .arg(plan.files);
        }
        return plan;
    }

    // The folder is read for the pre-flight while the names are judged.
    RenameContext context(fileSystem, folder);
    RenamePreflight preflight(context);
    QHash<QString, qsizetype> lineOfName;
    lineOfName.reserve(plan.names);
    plan.pairs.reserve(plan.names);
    plan.m_pairByName.reserve(plan.names);
    for (qsizetype i = 0; i < plan.names; ++i) {
        const QString written = writtenName(names.lines.at(i));
        if (written.isEmpty() && plan.problem == Problem::None) {
            plan.problem = Problem::EmptyName;
            plan.problemText = Messages::emptyName();
            plan.problemDetails = Messages::emptyNameLine(i + 1);
            plan.problemLines = {i};
        }
        if (!written.isEmpty()) {
            const auto earlier = lineOfName.constFind(written);
            if (earlier != lineOfName.constEnd() && plan.problem == Problem::None) {
                plan.problem = Problem::RepeatedName;
                plan.problemText = Messages::repeatedName();
                plan.problemDetails =
                    Messages::repeatedNameLines(earlier.value() + 1, i + 1, written);
                plan.problemLines = {earlier.value(), i};
            }
            lineOfName.insert(written, i);
        }
        const ListedFile &file = files.at(i);
        if (written.isEmpty() || file.name == fittedUtf8(written) || isLeftAsShown(file, written)) {
            plan.unchanged += written.isEmpty() ? 0 : 1;
            continue;
        }
        plan.m_pairByName.insert(written, plan.pairs.size());
        plan.pairs.append({i, written, {}});
    }

    const RenameSurvey survey = surveyRenames(files, names.lines, lists.listedKinds());
    plan.withoutExtension = survey.withoutExtension;
    const Outcome<void> writable =
        survey.renamed > 0 ? fileSystem.checkWritable(folder) : Outcome<void>();
    const QList<RefusedPair> refused = preflight.refusedPairs(files, names.lines);
    QHash<qsizetype, qsizetype> pairOfLine;
    pairOfLine.reserve(plan.pairs.size());
    for (qsizetype k = 0; k < plan.pairs.size(); ++k)
        pairOfLine.insert(plan.pairs.at(k).line, k);
    for (const RefusedPair &pair : refused) {
        const qsizetype k = pairOfLine.value(pair.line, -1);
        if (k < 0)
            continue;
        plan.pairs[k].refusal = refusalReason(pair);
        ++plan.refused;
    }
    // The batch's question comes before its checks of the names.
    if (const QString blockedBy = renameBlocked(survey, refused, writable); !blockedBy.isEmpty()) {
        plan.problem = Problem::Blocked;
        plan.problemText = Messages::renameImpossible();
        plan.problemDetails = blockedBy;
        plan.problemLines.clear();
    }
    return plan;
}
