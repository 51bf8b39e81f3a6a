/*
 * Works on the journals that past renames left: lists them, undoes one batch, or settles the
 * batches cut short. Undo and recovery pass the work to the core functions together with a
 * ConsoleDialogs, whose answer answerOf() fixes beforehand from the options. Nothing is taken from
 * those calls directly, so statusOf() works out the exit status afterwards from what the dialogs
 * recorded. The history listing needs no dialogs: it loads the journals one by one, and stateOf()
 * tries a batch's lock to tell one still at work from one that was interrupted.
 */
#include "cli/journalcommands.h"

#include "cli/consoledialogs.h"
#include "cli/consolerequest.h"
#include "cli/consoletexts.h"
#include "cli/consoleworklists.h"
#include "cli/shellquoting.h"
#include "cli/stopsignals.h"
#include "cli/terminal.h"
#include "core/journal/journalhistory.h"
#include "core/journal/renamejournal.h"
#include "core/listing/folderpath.h"
#include "core/platform/services.h"
#include "core/undo/recovery.h"
#include "core/undo/undorename.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cerrno>

namespace {

using State = RenameJournal::State;

// A batch's state as the history tells it: one with its marks left and nobody holding them
// was cut short.
QString stateOf(const RenameJournal &journal, bool marked, platform::FileStore &store,
                QString *name)
{
    // The journal alone cannot tell a batch at work from one cut short, as both read Running or
    // Undoing. The lock on its marks decides: EWOULDBLOCK means somebody holds it, so Running is
    // told as "running". A lock that is obtained, one that fails for another reason, or a batch
    // without marks gives "interrupted".
    bool held = false;
    if (marked && (journal.state == State::Running || journal.state == State::Undoing)) {
        // The lock is only a probe, and its object goes out of scope at the end of this block.
        const Outcome<std::unique_ptr<platform::AppendedFile>> lock =
            store.lock(RenameJournal::marksName(journal.batchId));
        held = !lock && lock.failure().systemError == EWOULDBLOCK;
    }
    switch (journal.state) {
    case State::Running:
        *name = held ? QStringLiteral("running") : QStringLiteral("interrupted");
        return held ? ConsoleTexts::stateRunning() : ConsoleTexts::stateInterrupted();
    case State::Finished:
        *name = QStringLiteral("finished");
        return ConsoleTexts::stateFinished();
    case State::Undoing:
        *name = held ? QStringLiteral("undoing") : QStringLiteral("undo-interrupted");
        return held ? ConsoleTexts::stateUndoing() : ConsoleTexts::stateUndoInterrupted();
    case State::Undone:
        *name = QStringLiteral("undone");
        return ConsoleTexts::stateUndone();
    }
    // Reached only for a value outside the enumeration; *name is then left as the caller had it.
    return {};
}

// The answer to the questions as the options give it.
ConsoleDialogs::Answer answerOf(const ConsoleRequest &request)
{
    // --yes is looked at first, so it wins where --dry-run or --keep is given with it.
    if (request.yes)
        return ConsoleDialogs::Answer::Yes;
    if (request.dryRun || request.keep)
        return ConsoleDialogs::Answer::No;
    return ConsoleDialogs::Answer::OnTerminal;
}

// The status of an undo or a recovery from what its boxes said; declining is an answer
// for --dry-run (the question shown, nothing done) and for recover's --keep.
ExitStatus statusOf(const ConsoleDialogs &dialogs, bool declineIsAnAnswer)
{
    // The order is the rule: a question not answered outranks errors, and errors outrank warnings.
    // One error with two warnings gives Refused, not SomeFailed.
    if (dialogs.unasked() || (dialogs.declined() && !declineIsAnAnswer))
        return ExitStatus::NotConfirmed;
    if (dialogs.errors() > 0)
        return ExitStatus::Refused;
    if (dialogs.warnings() > 0)
        return ExitStatus::SomeFailed;
    return ExitStatus::Done;
}

} // namespace

ExitStatus runHistoryCommand(const ConsoleRequest &request, const platform::Services &services)
{
    const QList<QByteArray> ids = JournalHistory::batchIds(services.store);
    // Where the marks cannot be listed the set stays empty and the listing goes on; no lock is
    // then tried, and unfinished batches are told as interrupted.
    const Outcome<QList<QByteArray>> marked = JournalHistory::markedBatchIds(services.store);
    const QSet<QByteArray> withMarks =
        marked ? QSet<QByteArray>(marked.value().begin(), marked.value().end())
               : QSet<QByteArray>();
    QJsonArray batches;
    QString text;
    bool unreadable = false;
    for (const QByteArray &id : ids) {
        const Outcome<RenameJournal> loaded = RenameJournal::load(services.store, id);
        if (!loaded) {
            // ENOENT means the journal is no longer there although its id was listed, which is
            // passed over in silence. Other failures are said, and remembered for the exit status,
            // while the remaining batches are still listed.
            if (loaded.failure().systemError != ENOENT) {
                Terminal::writeError(ConsoleTexts::said(loaded.failure().reason));
                unreadable = true;
            }
            continue;
        }
        const RenameJournal &journal = loaded.value();
        QString stateName;
        const QString state = stateOf(journal, withMarks.contains(id), services.store, &stateName);
        const qsizetype done = journal.countOutcome(RenameJournal::PairOutcome::Done);
        QString time = journal.startedAt().toLocalTime().toString(Qt::ISODate);
        // One arg() call with all five texts fills the places in a single pass, so a folder whose
        // name contains "%1" is shown as it is. Chained calls would replace it.
        text +=
            QStringLiteral("%1  %2  %3  %4  %5\n")
                .arg(QString::fromLatin1(id), time.replace(u'T', u' '), state,
                     ConsoleTexts::doneOf(done, journal.pairs.size()), shellQuoted(journal.folder));
        // The JSON carries the fixed state name, such as "undo-interrupted", where the text line
        // has the wording of ConsoleTexts. Its time keeps the milliseconds and is not turned into
        // local time.
        QJsonObject batch{{QStringLiteral("batch"), QString::fromLatin1(id)},
                          {QStringLiteral("time"), journal.startedAt().toString(Qt::ISODateWithMs)},
                          {QStringLiteral("folder"), shownFolderPath(journal.folder)},
                          {QStringLiteral("done"), done},
                          {QStringLiteral("needed"), journal.pairs.size()},
                          {QStringLiteral("state"), stateName}};
        batches.append(batch);
    }
    // With --json a document is written even for an empty history, with an empty "batches" array.
    if (request.json)
        Terminal::writeOut(QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("command"), QStringLiteral("history")},
                                      {QStringLiteral("batches"), batches}})
                .toJson()));
    else
        Terminal::writeOut(text.isEmpty() ? ConsoleTexts::historyEmpty() + QLatin1Char('\n')
                                          : text);
    // Checked before the empty list: where the only journals could not be read, the status is
    // SomeFailed and not NothingToDo.
    if (unreadable)
        return ExitStatus::SomeFailed;
    return batches.isEmpty() ? ExitStatus::NothingToDo : ExitStatus::Done;
}

ExitStatus runUndoCommand(const ConsoleRequest &request, const platform::Services &services)
{
    // No folder is opened here, so the lists start empty, with an empty current folder.
    ConsoleWorkLists lists(services.fileSystem, CodePage::Auto, FileKinds::Audio);
    ConsoleDialogs dialogs(answerOf(request), false);
    StopSignals::hold();
    if (request.batch.isEmpty()) {
        if (!canUndoRename(services.store)) {
            Terminal::writeOut(ConsoleTexts::nothingToUndo() + QLatin1Char('\n'));
            return ExitStatus::NothingToDo;
        }
        undoLastRename(lists, dialogs, services);
        // Under --dry-run the answer was No from the start, so declining counts as success here;
        // without it, declining gives NotConfirmed.
        return statusOf(dialogs, request.dryRun);
    }
    // The batch by its id, or by a start of it that names one batch alone.
    QList<QByteArray> matching;
    for (const QByteArray &id : JournalHistory::batchIds(services.store)) {
        // A whole id ends the search and drops the matches gathered so far. With ids "a1" and
        // "a10", "a1" names the first alone, while "a" matches both and is refused as ambiguous.
        if (id == request.batch) {
            matching = {id};
            break;
        }
        if (id.startsWith(request.batch))
            matching.append(id);
    }
    if (matching.size() != 1) {
        const QString batch = QString::fromUtf8(request.batch);
        Terminal::writeError(ConsoleTexts::said(matching.isEmpty()
                                                    ? ConsoleTexts::noSuchBatch(batch)
                                                    : ConsoleTexts::batchAmbiguous(batch)));
        return ExitStatus::Refused;
    }
    undoRenameBatch(lists, dialogs, services, matching.first());
    return statusOf(dialogs, request.dryRun);
}

ExitStatus runRecoverCommand(const ConsoleRequest &request, const platform::Services &services)
{
    const Outcome<QList<QByteArray>> marked = JournalHistory::markedBatchIds(services.store);
    // Only a list that was read and is empty ends the command here; where the marks cannot be
    // listed, the recovery is still tried.
    if (marked && marked.value().isEmpty()) {
        Terminal::writeOut(ConsoleTexts::nothingToRecover() + QLatin1Char('\n'));
        return ExitStatus::NothingToDo;
    }
    ConsoleDialogs dialogs(answerOf(request), false);
    // No answer is asked for where nobody can give it: No would still move files (those
    // left under a temporary name get their new names), so it is not taken for silence.
    if (answerOf(request) == ConsoleDialogs::Answer::OnTerminal &&
        !TerminalQuestion(false).available()) {
        Terminal::writeError(ConsoleTexts::said(ConsoleTexts::recoverNeedsAnswer()));
        return ExitStatus::NotConfirmed;
    }
    StopSignals::hold();
    (void)recoverInterruptedRenames(dialogs, services);
    // Batches with marks need not lead to a box. Where none was shown, there is no outcome to
    // judge, and statusOf() would have reported Done.
    if (dialogs.shown() == 0) {
        Terminal::writeOut(ConsoleTexts::nothingToRecover() + QLatin1Char('\n'));
        return ExitStatus::NothingToDo;
    }
    // Declining is an answer here however it was given, by --keep or on the terminal, so it does
    // not lead to NotConfirmed; a question that could not be asked still does.
    return statusOf(dialogs, true);
}
