/*
 * Runs names commands, renames and refreshes on the same lists, with dialogs that answer by
 * themselves so that no step waits for a user. The error count they gather is the result.
 */
#include "bench/coredriver.h"

#include "bench/nametoolsteps.h"
#include "core/commands/commandtable.h"
#include "core/rename/batchrename.h"
#include "core/rename/listingrefresh.h"

#include <QElapsedTimer>

#include <stdexcept>

int CoreDriver::runCommand(const QString &action)
{
    // New dialogs, so the count returned covers this command alone.
    m_dialogs = BenchDialogs();
    if (const NamesCommand *command = findNamesCommand(action))
        runNamesCommand(*command, m_lists, m_dialogs, m_services.fileSystem(),
                        benchmarkOptions(m_namesFile));
    else if (action == QLatin1String("RENAME"))
        renameBatch(m_lists, m_dialogs, m_services.services());
    else if (action == QLatin1String("REFRESH"))
        refreshListing(m_lists, m_dialogs, {}, RefreshHint::AlsoNoChange);
    else
        throw std::runtime_error("no such command: " + action.toStdString());
    return m_dialogs.errors;
}

int CoreDriver::renameQuietly(bool journal)
{
    m_dialogs.errors = 0;
    renameBatch(m_lists, m_dialogs, m_services.services(journal));
    return m_dialogs.errors;
}

double CoreDriver::timeRenameQuestion()
{
    BenchDialogs cancelling;
    cancelling.confirmAnswer = false;
    QElapsedTimer timer;
    qint64 ns = 0;
    // The clock is read as the question appears, so the work after the refusal is left out. If no
    // question comes, the result is 0.
    cancelling.onConfirm = [&] { ns = timer.nsecsElapsed(); };
    timer.start();
    renameBatch(m_lists, cancelling, m_services.services());
    return double(ns) / 1e6;
}
