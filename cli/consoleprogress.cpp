/*
 * Draws, redraws and erases the progress line, timed by a clock that start or the first report
 * sets going.
 */
#include "cli/consoleprogress.h"

#include "cli/terminal.h"

#include <QCoreApplication>

#include <unistd.h>

ConsoleProgress::ConsoleProgress() : m_terminal(Terminal::isTerminal(STDERR_FILENO)) {}

ConsoleProgress::~ConsoleProgress()
{
    finish();
}

void ConsoleProgress::start(const QString &activity)
{
    finish();
    m_activity = activity;
    m_started.start();
    m_lastShownMs = -1;
}

void ConsoleProgress::report(qsizetype done, qsizetype total)
{
    if (!m_terminal)
        return;
    if (!m_started.isValid())
        m_started.start();
    const qint64 ms = m_started.elapsed();
    // The last report, done == total, passes the 100 ms limit but not the half second: work that
    // ends at 300 ms shows nothing.
    if (ms < showAfterMs || (m_lastShownMs >= 0 && ms - m_lastShownMs < 100 && done < total))
        return;
    m_lastShownMs = ms;
    m_shown = true;
    const QString what =
        m_activity.isEmpty() ? QCoreApplication::translate("Console", "Обработано") : m_activity;
    // \r and an erased rest of the line: each report takes the place of the one before.
    Terminal::writeError(QStringLiteral("\r%1: %2 / %3\x1b[K").arg(what).arg(done).arg(total));
}

void ConsoleProgress::finish()
{
    // Only a line that was drawn is erased, so a second call, such as the destructor's after the
    // work's own end, writes nothing more.
    if (m_shown)
        Terminal::writeError(QStringLiteral("\r\x1b[K"));
    m_shown = false;
    m_started.invalidate();
}
