/*
 * Turns a plan, and the record of its batch where one was run, into what the command prints: the
 * plan and the outcome as text, or everything as one JSON document. What became of a pair is not
 * stored but worked out by outcomeOf from the way the batch ended, its failures and how far the
 * pass went; the counts, the text and the JSON all draw on it and so agree with each other. Pairs
 * find their file by line number, so the plan and the files must come from the same list.
 */
#include "cli/renamereport.h"

#include "cli/consoletexts.h"
#include "cli/shellquoting.h"
#include "core/base/messages.h"
#include "core/listing/folderpath.h"
#include "core/names/writtenname.h"

#include <QJsonArray>

#include <cstring>

namespace {

// A name's bytes for a JSON reader, where its shown text is not them: every byte that is
// no printable ASCII, and "%", as %XX.
QString percentEncoded(const QByteArray &bytes)
{
    QString out;
    for (const char byte : bytes) {
        // Where char is signed, a byte such as 0xC3 would be negative; as unsigned it is written
        // as C3.
        const auto b = static_cast<unsigned char>(byte);
        // "%" is encoded as well, so that the text can be turned back without doubt: "a%é" in
        // UTF-8 becomes "a%25%C3%A9".
        if (b < 0x20 || b >= 0x7f || b == '%')
            out += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QLatin1Char(char(b));
    }
    return out;
}

// The old name of a pair (its path below the folder, in a list with the folders below),
// with its bytes beside its text where the text does not give them.
void addOldName(QJsonObject &object, const RenameReport &report, const ListedFile &file)
{
    const QString shown = report.shownOf(file);
    object.insert(QStringLiteral("old"), shown);
    // The bytes are added only where the shown text does not give them back as UTF-8, so a reader
    // who finds no oldBytes can take "old" as exact.
    if (const QByteArray bytes = report.placeOf(file); shown.toUtf8() != bytes)
        object.insert(QStringLiteral("oldBytes"), percentEncoded(bytes));
}

// The symbolic name of an errno value, as ENOENT for 2 on Linux, or the number itself where the C
// library knows no name. It is empty for 0, the mark of a refusal by the program itself.
QString errorName(int error)
{
    if (error <= 0)
        return {};
    // A GNU extension of the C library, which returns null for a number it does not know.
    const char *name = strerrorname_np(error);
    return name ? QString::fromLatin1(name) : QString::number(error);
}

} // namespace

// The index of the pair's failure in batch->failures(), or -1. The table is filled at the first
// call that finds pairs and then kept, so the first call must come after the batch has ended: a
// failure added later would not be seen.
qsizetype RenameReport::failureOf(qsizetype pair) const
{
    if (!batch)
        return -1;
    if (m_failureOfPair.isEmpty() && !plan->pairs.isEmpty()) {
        m_failureOfPair.fill(-1, plan->pairs.size());
        for (qsizetype k = 0; k < batch->failures().size(); ++k) {
            const qsizetype failed = batch->failures().at(k).pair;
            // A failure that could not be traced to a pair has -1 here. It marks no pair as
            // failed, but json() still lists it.
            if (failed >= 0)
                m_failureOfPair[failed] = k;
        }
    }
    return m_failureOfPair.value(pair, -1);
}

// The exact bytes of the old name, where shownOf gives its text. Both must choose between path and
// bare name by the same test, because addOldName compares their results.
QByteArray RenameReport::placeOf(const ListedFile &file) const
{
    return folders.size() > 1 ? folders.placeOf(file) : file.name;
}

QString RenameReport::shownOf(const ListedFile &file) const
{
    return folders.size() > 1 ? folders.shownPathOf(file) : file.shown();
}

RenameReport::PairOutcome RenameReport::outcomeOf(qsizetype pair) const
{
    // A batch that ended before its first rename leaves its pairs as they were planned, just as
    // when there was no batch.
    if (!batch || batch->end() == RenameDialogs::End::NotStarted ||
        batch->end() == RenameDialogs::End::JournalNotStarted)
        return PairOutcome::Planned;
    if (failureOf(pair) >= 0)
        return PairOutcome::Failed;
    // Comes before the test by line, which would call such a pair renamed once the pass had gone
    // beyond it.
    if (plan->pairs.at(pair).folderUnwritable)
        return PairOutcome::NotTried;
    // Where filled, it has one entry for each pair, in the order of plan->pairs, and decides
    // instead of the line reached.
    if (!renamedPairs.empty())
        return renamedPairs[size_t(pair)] ? PairOutcome::Renamed : PairOutcome::NotTried;
    return plan->pairs.at(pair).line < batch->linesDone() ? PairOutcome::Renamed
                                                          : PairOutcome::NotTried;
}

qsizetype RenameReport::count(PairOutcome wanted) const
{
    qsizetype n = 0;
    for (qsizetype k = 0; k < plan->pairs.size(); ++k)
        n += outcomeOf(k) == wanted ? 1 : 0;
    return n;
}

// The pairs expected to go through come first, then the refused ones with their reasons, each
// group in line order. Totals and warnings follow, so that they stand nearest to whatever is
// printed after a long list.
QByteArray RenameReport::planText() const
{
    const auto line = [](const QString &text) { return text.toUtf8() + '\n'; };
    QByteArray out = line(ConsoleTexts::folderLine(shellQuoted(folder)));
    // A rough size for each pair that spares repeated growth; longer names only make the array
    // grow again.
    out.reserve(out.size() + plan->pairs.size() * 64);
    // The new name goes through fittedUtf8, as it did when the plan compared it with the file's
    // present name, so the line shows the fitted form.
    const auto appendPair = [this, &out](const PlannedPair &pair) {
        out.append("  ")
            .append(shellQuotedUtf8(placeOf(files.at(pair.line))))
            .append(" \u2192 ")
            .append(shellQuotedUtf8(fittedUtf8(pair.newName)));
    };
    for (const PlannedPair &pair : plan->pairs) {
        if (pair.refusal.isEmpty()) {
            appendPair(pair);
            out.append('\n');
        }
    }
    if (plan->refused > 0) {
        out.append(line(Messages::refusedBeforehand(plan->refused)));
        for (const PlannedPair &pair : plan->pairs) {
            if (!pair.refusal.isEmpty()) {
                appendPair(pair);
                out.append(": ").append(line(pair.refusal));
            }
        }
    }
    // With differing counts no pairs were made, and the totals would read as if nothing were to
    // change.
    if (plan->problem != RenamePlan::Problem::CountsDiffer && plan->files > 0)
        out.append(line(ConsoleTexts::planCounts(plan->pairs.size() - plan->refused, plan->files,
                                                 plan->unchanged, plan->refused)));
    // The folders that cannot be written to are already taken off this number; they are listed
    // next with their reasons.
    if (folders.size() > 1 && plan->folders > 0)
        out.append(line(ConsoleTexts::foldersWithNewNames(plan->folders)));
    if (!plan->unwritableFolders.isEmpty()) {
        out.append(line(Messages::foldersNotWritable(plan->unwritableFolders.size())));
        for (const QString &unwritable : plan->unwritableFolders)
            out.append(line(QStringLiteral("  ") + unwritable));
    }
    if (plan->withoutExtension > 0)
        out.append(line(QCoreApplication::translate("Rename",
                                                    "Новых имён без окончания «.mp3»: %1. Такие "
                                                    "файлы после переименования не будут видны в "
                                                    "списке.")
                            .arg(plan->withoutExtension)));
    return out;
}

// Stays empty when no batch ran or when it ended before its first rename, since there is no
// outcome to tell.
QString RenameReport::outcomeText() const
{
    QString out;
    if (!batch)
        return out;
    const qsizetype renamed = count(PairOutcome::Renamed);
    // Takes in every changing pair, those refused beforehand too: a stop after 3 renames out of 10
    // changing pairs is told as 3 and 10.
    const qsizetype needed = plan->pairs.size();
    switch (batch->end()) {
    case RenameDialogs::End::NotStarted:
    case RenameDialogs::End::JournalNotStarted:
        return out;
    case RenameDialogs::End::Done:
        out += Messages::renameDone() + QLatin1Char('\n') +
               ConsoleTexts::renamedOf(renamed, needed) + QLatin1Char('\n');
        break;
    case RenameDialogs::End::Stopped:
        out += ConsoleTexts::interrupted(stoppedBy, renamed, needed) + QLatin1Char('\n');
        break;
    case RenameDialogs::End::WithFailures:
    case RenameDialogs::End::StoppedByFolder:
        // The batch's own closing text is used here, without a count added to it.
        out += batch->closing() + QLatin1Char('\n');
        break;
    }
    // The undo command is offered only when the batch has an identity and at least one rename to
    // take back.
    if (!batchId.isEmpty() && renamed > 0)
        out += ConsoleTexts::undoWith(QStringLiteral("kolvane-cli undo ") +
                                      QString::fromLatin1(batchId)) +
               QLatin1Char('\n');
    return out;
}

// At the top level only folderBytes may be absent. The other keys are written in every run, with
// null or an empty array where there is nothing to tell, so a reader need not test for them.
QJsonObject RenameReport::json() const
{
    QJsonObject document;
    document.insert(QStringLiteral("command"), QStringLiteral("rename"));
    const QString shownFolder = shownFolderPath(folder);
    document.insert(QStringLiteral("folder"), shownFolder);
    if (shownFolder.toUtf8() != folder)
        document.insert(QStringLiteral("folderBytes"), percentEncoded(folder));
    document.insert(QStringLiteral("dryRun"), dryRun);

    QJsonArray pairs;
    QJsonArray refusals;
    for (qsizetype k = 0; k < plan->pairs.size(); ++k) {
        const PlannedPair &planned = plan->pairs.at(k);
        const ListedFile &file = files.at(planned.line);
        QJsonObject pair;
        // Lines count from 1 in the document and from 0 in the plan.
        pair.insert(QStringLiteral("line"), planned.line + 1);
        addOldName(pair, *this, file);
        pair.insert(QStringLiteral("new"), planned.newName);
        // Indexed by the value of PairOutcome, so the words must keep the order of that
        // enumeration.
        static const char *const outcomes[] = {"planned", "renamed", "failed", "not-tried"};
        pair.insert(QStringLiteral("outcome"), QLatin1String(outcomes[int(outcomeOf(k))]));
        pairs.append(pair);
        // A refused pair stands in both arrays: in pairs with its outcome, and here with the
        // reason foreseen for it.
        if (!planned.refusal.isEmpty()) {
            QJsonObject refusal;
            refusal.insert(QStringLiteral("line"), planned.line + 1);
            addOldName(refusal, *this, file);
            refusal.insert(QStringLiteral("new"), planned.newName);
            refusal.insert(QStringLiteral("reason"), planned.refusal);
            refusals.append(refusal);
        }
    }
    document.insert(QStringLiteral("pairs"), pairs);
    document.insert(QStringLiteral("refusals"), refusals);

    QJsonArray failures;
    if (batch) {
        for (const RenameDialogs::PairFailure &failed : batch->failures()) {
            QJsonObject failure;
            // A failure without a known pair has no line or names to give, but its error and
            // reason are still reported.
            if (failed.pair >= 0) {
                const PlannedPair &planned = plan->pairs.at(failed.pair);
                failure.insert(QStringLiteral("line"), planned.line + 1);
                addOldName(failure, *this, files.at(planned.line));
                failure.insert(QStringLiteral("new"), planned.newName);
            }
            failure.insert(QStringLiteral("errno"), failed.systemError);
            failure.insert(QStringLiteral("error"), errorName(failed.systemError));
            failure.insert(QStringLiteral("reason"), failed.reason);
            failures.append(failure);
        }
    }
    document.insert(QStringLiteral("failures"), failures);

    // Remains null when the plan has no problem, as journal does below when there is no batch
    // identity.
    QJsonValue problem;
    if (plan->problem != RenamePlan::Problem::None) {
        // In the order of RenamePlan::Problem. "none" only fills place 0, since the test above
        // keeps it from being written.
        static const char *const kinds[] = {"none", "counts-differ", "empty-name", "repeated-name",
                                            "blocked"};
        QJsonObject object;
        object.insert(QStringLiteral("kind"), QLatin1String(kinds[int(plan->problem)]));
        object.insert(QStringLiteral("message"), plan->problemText);
        object.insert(QStringLiteral("details"), plan->problemDetails);
        QJsonArray lines;
        for (const qsizetype line : plan->problemLines)
            lines.append(line + 1);
        object.insert(QStringLiteral("lines"), lines);
        problem = object;
    }
    document.insert(QStringLiteral("problem"), problem);

    // "refused" is a part of "changing", not an addition to it. Once renaming has begun, renamed,
    // failed and notTried add up to changing; before that all three are 0.
    QJsonObject counts;
    counts.insert(QStringLiteral("files"), plan->files);
    counts.insert(QStringLiteral("names"), plan->names);
    counts.insert(QStringLiteral("changing"), plan->pairs.size());
    counts.insert(QStringLiteral("unchanged"), plan->unchanged);
    counts.insert(QStringLiteral("refused"), plan->refused);
    counts.insert(QStringLiteral("renamed"), count(PairOutcome::Renamed));
    counts.insert(QStringLiteral("failed"), count(PairOutcome::Failed));
    counts.insert(QStringLiteral("notTried"), count(PairOutcome::NotTried));
    document.insert(QStringLiteral("counts"), counts);

    document.insert(QStringLiteral("outcome"), outcome);
    document.insert(QStringLiteral("exitStatus"), exitCode(status));
    QJsonValue journal;
    if (!batchId.isEmpty()) {
        QJsonObject object;
        object.insert(QStringLiteral("batch"), QString::fromLatin1(batchId));
        // False only when a batch ran and reported that its journal could not be written.
        object.insert(QStringLiteral("settled"), !(batch && batch->journalNotSettled()));
        journal = object;
    }
    document.insert(QStringLiteral("journal"), journal);
    document.insert(QStringLiteral("messages"), QJsonArray::fromStringList(messages));
    return document;
}
