/*
 * Carries a rename from the folder to the exit status: the folder is listed, the steps build the
 * names in the shared ConsoleWorkLists, and a RenamePlan made from them is shown, confirmed and
 * run. A RenameReport gathers what each stage learns and is what the JSON document and the closing
 * text are made from. Problems found before the plan go through a small refusal path of their own,
 * since no report exists yet. Once the batch has run, judge() turns its end into the status, and
 * the journal is read back where several folders are involved. JSON output is one document,
 * written at whichever point the command ends.
 */
#include "cli/renamecommand.h"

#include "cli/consoleprogress.h"
#include "cli/consolerequest.h"
#include "cli/consoletexts.h"
#include "cli/consoleworklists.h"
#include "cli/renamedialogs.h"
#include "cli/renameplan.h"
#include "cli/renamereport.h"
#include "cli/shellquoting.h"
#include "cli/stopsignals.h"
#include "cli/terminal.h"
#include "core/base/kolvaneerror.h"
#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/commands/commandtable.h"
#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/listing/folderpath.h"
#include "core/names/textfile.h"
#include "core/names/writtenname.h"
#include "core/platform/services.h"
#include "core/rename/batchrename.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// The steps talk to nobody: their long reads show their progress, and a hint meant for the
// window's counter (which menu item reads other tags) has no place here.
class StepDialogs : public UserDialogs {
public:
    // Both questions are answered no at once, so a step cannot stop to wait for input.
    bool confirm(const QString &, const QString &) override { return false; }
    bool ask(const QString &, const QString &) override { return false; }
    void error(const QString &, const QString &) override {}
    void warning(const QString &, const QString &) override {}
    void information(const QString &, const QString &) override {}
    // An empty path, as if no file had been chosen; buildNames() reads the names file itself and
    // hands its text over in the options.
    QString chooseTextFile(const FileFilter &) override { return {}; }
    void progress(qsizetype done, qsizetype total) override { line.report(done, total); }

    // Open to buildNames(), which starts and finishes the line around each step, while progress()
    // only updates it.
    ConsoleProgress line;
};

// Standard input, read to its end but never past the names file's limit by more than the
// byte that tells it is longer.
Outcome<QByteArray> readStandardInput()
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // A signal that interrupts the read is not an error; the read is tried again with the
        // bytes so far kept.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failure::fromErrno(errno);
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
        // The size is checked after the append, so the result can pass the limit by up to one
        // buffer, 65536 bytes. At exactly the limit the loop reads on, since only a further byte
        // tells a longer input from one that ends there.
        if (bytes.size() > namesFileMaxBytes)
            return bytes;
    }
}

// The names text of a --names-file: a file, or standard input for "-".
Outcome<QString> namesTextOf(const QByteArray &source, const platform::FileSystem &fileSystem)
{
    // Only the bare "-" stands for standard input; a file of that name can be given as "./-".
    if (source != "-")
        return readNamesTextFile(fileSystem, source);
    const Outcome<QByteArray> bytes = readStandardInput();
    if (!bytes)
        return bytes.failure();
    return namesTextOfBytes(bytes.value());
}

QString sourceShown(const QByteArray &source)
{
    return source == "-" ? QCoreApplication::translate("Console", "стандартный ввод")
                         : shellQuoted(source);
}

// Runs the steps in their order; false, with the reason said, where one cannot go on.
bool buildNames(const ConsoleRequest &request, ConsoleWorkLists &lists,
                const platform::FileSystem &fileSystem, QStringList &said)
{
    StepDialogs dialogs;
    for (const ConsoleStep &step : request.steps) {
        // Made anew for each step, so a pattern or a names text does not carry over to the next
        // one.
        CommandOptions options;
        options.codePage = request.codePage;
        options.pattern = step.pattern;
        options.replace = step.replace;
        // The names are read here and not inside the command, so that a failure can be said with
        // the source's name, be it a file or standard input.
        if (step.command->name == QLatin1String("READFROMFILE")) {
            const Outcome<QString> text = namesTextOf(step.namesFile, fileSystem);
            if (!text) {
                said.append(
                    Messages::cannotReadFile(sourceShown(step.namesFile), text.failure().reason));
                return false;
            }
            options.namesText = text.value();
        }
        if (step.command->needs == NamesCommand::Needs::Files)
            dialogs.line.start(ConsoleTexts::readingTags());
        try {
            // The command leaves its result in lists, and the next step starts from there. After a
            // failure lists may hold the work of the earlier steps; the caller refuses before any
            // plan is made from it.
            runNamesCommand(*step.command, lists, dialogs, fileSystem, options);
        } catch (const KolvaneError &error) {
            said.append(error.message());
            return false;
        }
        dialogs.line.finish();
    }
    return true;
}

QString signalName(int signal)
{
    // The abbreviation comes without its prefix, "INT" for SIGINT, and is null for a number that
    // names no signal; then the number itself is shown.
    const char *name = sigabbrev_np(signal);
    return name ? QStringLiteral("SIG") + QString::fromLatin1(name) : QString::number(signal);
}

// The id of the batch the rename added to the history, where it kept a journal.
QByteArray newBatch(const QList<QByteArray> &before, const platform::FileStore &store)
{
    // The batch is found by comparing the history before and after, so the first list must be
    // taken before the rename starts. The search runs from the end and gives the last id that was
    // not there before, or an empty one where nothing was added.
    const QSet<QByteArray> known(before.begin(), before.end());
    const QList<QByteArray> after = JournalHistory::batchIds(store);
    for (auto id = after.crbegin(); id != after.crend(); ++id) {
        if (!known.contains(*id))
            return *id;
    }
    return {};
}

void tell(const RenameReport &report, bool json, const QByteArray &text)
{
    // With JSON the text is ignored and the document is made from the report at this moment, so
    // the status, outcome and messages must be set before the call.
    if (json)
        Terminal::writeOut(QJsonDocument(report.json()).toJson());
    else if (!text.isEmpty())
        Terminal::writeOut(text);
}

// Which of the plan's pairs the batch's journal holds as renamed, each known by its folder
// and its old name; empty where the journal cannot be read (the pass's progress tells then).
std::vector<bool> renamedPairsOf(const RenameReport &report, const platform::FileStore &store)
{
    // One flag for each pair of the plan, in the plan's order. All false means that nothing was
    // renamed, while an empty vector means that the journal could not tell.
    std::vector<bool> renamed(size_t(report.plan->pairs.size()), false);
    if (report.batchId.isEmpty())
        return renamed; // a batch that renamed nothing keeps no journal
    const Outcome<RenameJournal> journal = RenameJournal::load(store, report.batchId);
    // Only a journal in the Finished state is taken as the full account of the pass.
    if (!journal || journal.value().state != RenameJournal::State::Finished)
        return {};
    QHash<QByteArray, qsizetype> pairOf;
    pairOf.reserve(report.plan->pairs.size());
    for (qsizetype k = 0; k < report.plan->pairs.size(); ++k) {
        // A pair's line is an index into report.files, so that list must be the one the plan was
        // made from, with the old names still in it.
        const ListedFile &file = report.files.at(report.plan->pairs.at(k).line);
        // The key is the full old path: "1.mp3" in "/m/a" becomes "/m/a/1.mp3". The name alone
        // would not do, as two folders may each hold a "1.mp3".
        pairOf.insert(report.folders.pathOf(file.folder) + '/' + file.name, k);
    }
    for (const RenameJournal::Pair &pair : journal.value().pairs) {
        if (pair.outcome != RenameJournal::PairOutcome::Done)
            continue;
        // A pair of the journal that the plan does not know gives -1 and is passed over.
        const qsizetype k = pairOf.value(journal.value().folderOf(pair) + '/' + pair.oldName, -1);
        if (k >= 0)
            renamed[size_t(k)] = true;
    }
    return renamed;
}

// The status and the outcome's name for a batch that ran.
void judge(RenameReport &report)
{
    // Needs report.batch to be set, so it runs only after the batch.
    const RenameDialogs &batch = *report.batch;
    using End = RenameDialogs::End;
    const bool someFailed = !batch.failures().isEmpty();
    switch (batch.end()) {
    // The two ends where the batch did not start return at once; the check of the journal below is
    // for a batch that ran.
    case End::NotStarted:
        report.status = ExitStatus::Refused;
        report.outcome = QStringLiteral("refused");
        return;
    case End::JournalNotStarted:
        report.status = ExitStatus::JournalNotWritten;
        report.outcome = QStringLiteral("journal-not-written");
        return;
    // A stop outranks failures: a pass stopped after two failed pairs is "interrupted", not
    // "some-failed".
    case End::Stopped:
        report.status = ExitStatus::Interrupted;
        report.outcome = QStringLiteral("interrupted");
        break;
    case End::Done:
    case End::WithFailures:
    case End::StoppedByFolder:
        report.status = someFailed ? ExitStatus::SomeFailed : ExitStatus::Done;
        report.outcome = someFailed ? QStringLiteral("some-failed") : QStringLiteral("done");
        break;
    }
    // Comes last and replaces what the switch chose, even Interrupted, so a journal that was not
    // settled is always what the status tells.
    if (batch.journalNotSettled()) {
        report.status = ExitStatus::JournalNotWritten;
        report.outcome = QStringLiteral("journal-not-written");
    }
}

} // namespace

ExitStatus runRenameCommand(const ConsoleRequest &request, const platform::Services &services)
{
    ConsoleWorkLists lists(services.fileSystem, request.codePage, request.kinds,
                           request.subfolders);
    // For failures before there is a plan to report. The JSON form carries the same number the
    // process exits with, and the reason goes into the document instead of standard error.
    const auto refuse = [&](const QString &reason) {
        if (request.json) {
            QJsonObject document{{QStringLiteral("command"), QStringLiteral("rename")},
                                 {QStringLiteral("folder"), shownFolderPath(request.folder)},
                                 {QStringLiteral("outcome"), QStringLiteral("refused")},
                                 {QStringLiteral("exitStatus"), exitCode(ExitStatus::Refused)},
                                 {QStringLiteral("messages"), QJsonArray{reason}}};
            Terminal::writeOut(QJsonDocument(document).toJson());
        } else {
            Terminal::writeError(ConsoleTexts::said(reason));
        }
        return ExitStatus::Refused;
    };
    if (const Outcome<void> opened = lists.open(request.folder); !opened)
        return refuse(Messages::cannotOpenFolder(shellQuoted(request.folder)) + QLatin1Char(' ') +
                      opened.failure().reason);
    // Folders below that could not be read are left out, told in one line with their list.
    QStringList unreadable;
    // Unreadable folders do not end the command. Their text is kept for the report's messages, and
    // without JSON it is also said at once, ahead of the plan.
    if (!lists.unreadableFolders().isEmpty()) {
        QString text = Messages::foldersUnreadable(lists.unreadableFolders().size());
        for (const QByteArray &folder : lists.unreadableFolders())
            text += QStringLiteral("\n  ") + shellQuoted(folder);
        unreadable.append(text);
        if (!request.json)
            Terminal::writeError(ConsoleTexts::said(text));
    }
    QStringList said;
    if (!buildNames(request, lists, services.fileSystem, said))
        return refuse(said.join(QLatin1Char('\n')));

    const RenamePlan plan = RenamePlan::of(lists, services.fileSystem);
    RenameReport report;
    report.folder = request.folder;
    // Copies of the listing as the plan saw it. A later refresh of lists does not change them, so
    // the indexes in the plan's pairs stay valid.
    report.files = lists.listedFiles();
    report.folders = lists.listedFolders();
    report.messages = unreadable;
    // The report only points to the plan, and later to the batch; both are locals of this function
    // and must live as long as the report is used.
    report.plan = &plan;
    report.dryRun = request.dryRun;
    // Made once and used by each way out below; it is emptied when the question has already shown
    // it.
    QByteArray text = report.planText();
    // A problem with the plan as a whole stops everything, even a dry run. The plan still goes to
    // standard output, and the reason to standard error or into the JSON messages.
    if (plan.problem != RenamePlan::Problem::None) {
        report.status = ExitStatus::Refused;
        report.outcome = QStringLiteral("refused");
        report.messages.append(plan.problemText + QLatin1Char('\n') + plan.problemDetails);
        tell(report, request.json, text);
        if (!request.json)
            Terminal::writeError(ConsoleTexts::said(plan.problemText + QLatin1Char('\n') +
                                                    QStringLiteral("  ") + plan.problemDetails));
        return report.status;
    }
    // An empty folder and names that are all as they were end alike in NothingToDo; only the
    // message tells them apart.
    if (plan.pairs.isEmpty()) {
        report.status = ExitStatus::NothingToDo;
        report.outcome = QStringLiteral("nothing-to-do");
        const QString why =
            plan.files == 0 ? ConsoleTexts::noFiles() : ConsoleTexts::nothingChanges();
        report.messages.append(why);
        tell(report, request.json, text + why.toUtf8() + '\n');
        return report.status;
    }
    // The status a dry run ends with: a plan with nine good pairs and one refused gives
    // SomeFailed, though no file is touched.
    const ExitStatus planned = plan.refused > 0 ? ExitStatus::SomeFailed : ExitStatus::Done;
    if (request.dryRun) {
        report.status = planned;
        report.outcome = QStringLiteral("dry-run");
        tell(report, request.json, text + ConsoleTexts::dryRun().toUtf8() + '\n');
        return report.status;
    }

    // The question, where one is asked: only on a terminal, never for a JSON document.
    if (!request.yes) {
        const TerminalQuestion question(request.readsStandardInput());
        // Stays empty only where the answer was yes; any text in it is the reason for ending
        // without a rename.
        QString why;
        // Looked at before the terminal, so --json without --yes ends as not confirmed even where
        // somebody could answer.
        if (request.json) {
            why = ConsoleTexts::jsonNotConfirmed();
        } else if (!question.available()) {
            why = ConsoleTexts::noTerminal();
        } else {
            Terminal::writeOut(text);
            text.clear(); // shown above the question
            if (!question.ask(ConsoleTexts::question()))
                why = ConsoleTexts::notConfirmed();
        }
        // Where the question was shown, text is empty by now and only the reason is printed;
        // otherwise the plan is printed here with it.
        if (!why.isEmpty()) {
            report.status = ExitStatus::NotConfirmed;
            report.outcome = QStringLiteral("not-confirmed");
            report.messages.append(why);
            tell(report, request.json, text + why.toUtf8() + '\n');
            return report.status;
        }
    }

    // From here on a stop signal ends the pass after the rename in hand.
    StopSignals::hold();
    // Must come before renameBatch(), as newBatch() finds the new journal by what this list lacks.
    const QList<QByteArray> before = JournalHistory::batchIds(services.store);
    RenameDialogs batch(plan);
    renameBatch(lists, batch, services);
    report.batch = &batch;
    report.batchId = newBatch(before, services.store);
    // Added after the unreadable folders already there, and followed by the closing text, so the
    // JSON messages keep the order of events.
    report.messages += batch.messages();
    // With a single folder the list is left empty and the journal is not read again.
    if (report.folders.size() > 1)
        report.renamedPairs = renamedPairsOf(report, services.store);
    if (!batch.closing().isEmpty())
        report.messages.append(batch.closing());
    // Asked only after the pass has returned, so the report names a signal that came at any time
    // during it.
    if (StopSignals::requested())
        report.stoppedBy = signalName(StopSignals::received());
    judge(report);

    // Everything is in the one document, so nothing below is written beside it.
    if (request.json) {
        tell(report, true, {});
        return report.status;
    }
    // After a question this is empty; with --yes the plan is first shown here, when the rename is
    // already over.
    Terminal::writeOut(text);
    if (!batch.failures().isEmpty()) {
        QString failures = ConsoleTexts::failedPairs(batch.failures().size());
        for (const RenameDialogs::PairFailure &failure : batch.failures()) {
            failures += QStringLiteral("\n  ");
            // A negative index marks a failure that belongs to no single pair, told by its reason
            // alone. Otherwise the line reads old place → new name: reason, with the old name
            // taken from the listing made before the rename.
            if (failure.pair >= 0) {
                const PlannedPair &pair = plan.pairs.at(failure.pair);
                failures += shellQuoted(report.placeOf(report.files.at(pair.line))) +
                            QStringLiteral(" → ") + shellQuoted(fittedUtf8(pair.newName)) +
                            QStringLiteral(": ");
            }
            failures += failure.reason;
        }
        Terminal::writeError(ConsoleTexts::said(failures));
    }
    // Only the batch's own messages; report.messages also holds the unreadable folders, which were
    // said before the plan.
    for (const QString &message : batch.messages())
        Terminal::writeError(ConsoleTexts::said(message));
    Terminal::writeOut(report.outcomeText());
    return report.status;
}
