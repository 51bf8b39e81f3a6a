#include "cli/renamedialogs.h"

#include "cli/consoletexts.h"
#include "cli/stopsignals.h"
#include "core/base/messages.h"
#include "core/base/systemerrors.h"
#include "core/rename/renamefailure.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// The pieces around the three parts of a failed pair's informative text ("Файл: %1\nНовое
// имя: %2\nПричина: %3" in the program's language): the text with stand-ins split at them.
QStringList failureTextPieces()
{
    const QString shape = RenameFailure::informative(QStringLiteral("\x01"), QStringLiteral("\x02"),
                                                     Failure{0, QStringLiteral("\x03")});
    return shape.split(QRegularExpression(QStringLiteral("[\\x01-\\x03]")));
}

// The file, the new name and the reason of a failed pair's informative text. Names stand on
// one line (a file's shown name has no line break, a new name none either), so the pieces,
// which begin with one, part them.
struct FailureText {
    QString file;
    QString newName;
    QString reason;
};
std::optional<FailureText> partsOf(const QString &informative)
{
    static const QStringList pieces = failureTextPieces();
    if (pieces.size() != 4 || !informative.startsWith(pieces.at(0)))
        return std::nullopt;
    const qsizetype newStart = informative.indexOf(pieces.at(1), pieces.at(0).size());
    if (newStart < 0)
        return std::nullopt;
    const qsizetype nameStart = newStart + pieces.at(1).size();
    const qsizetype reasonStart = informative.indexOf(pieces.at(2), nameStart);
    if (reasonStart < 0)
        return std::nullopt;
    QString reason = informative.mid(reasonStart + pieces.at(2).size());
    if (!pieces.at(3).isEmpty() && reason.endsWith(pieces.at(3)))
        reason.chop(pieces.at(3).size());
    return FailureText{informative.mid(pieces.at(0).size(), newStart - pieces.at(0).size()),
                       informative.mid(nameStart, reasonStart - nameStart), reason};
}

} // namespace

int systemErrorOfReason(const QString &reason)
{
    static const QHash<QString, int> numbers = [] {
        QHash<QString, int> byReason;
        for (int error = 255; error > 0; --error)
            byReason.insert(systemErrorText(error), error);
        return byReason;
    }();
    return numbers.value(reason, 0);
}

RenameDialogs::RenameDialogs(const RenamePlan &plan) : m_plan(plan) {}

void RenameDialogs::said(const QString &text, const QString &informative)
{
    m_messages.append(informative.isEmpty() ? text : text + QLatin1Char('\n') + informative);
}

bool RenameDialogs::confirm(const QString &, const QString &)
{
    m_started = true;
    m_progress.start(ConsoleTexts::renaming());
    return true;
}

void RenameDialogs::error(const QString &text, const QString &informative)
{
    m_progress.finish();
    said(text, informative);
    if (text == Messages::renameNotStarted())
        m_end = End::JournalNotStarted;
    else if (text == Messages::journalNotWritten())
        m_journalError = informative;
}

bool RenameDialogs::errorOfSeries(const QString &, const QString &informative, const QString &)
{
    PairFailure failure;
    if (const auto parsed = partsOf(informative)) {
        failure.pair = m_plan.pairOf(parsed->file, parsed->newName);
        failure.reason = parsed->reason;
        failure.systemError = systemErrorOfReason(failure.reason);
    } else {
        failure.reason = informative;
    }
    // A letter-case change the file system did not take is told after the pass, as a pair
    // that first counted as done.
    const auto same = std::find_if(m_failures.begin(), m_failures.end(),
                                   [&](const PairFailure &f) { return f.pair == failure.pair; });
    if (same != m_failures.end() && failure.pair >= 0)
        *same = failure;
    else
        m_failures.append(failure);
    return false; // every failure is wanted
}

void RenameDialogs::warning(const QString &text, const QString &)
{
    m_progress.finish();
    m_closing = text;
    m_end = End::Stopped;
}

void RenameDialogs::warningWithDetails(const QString &text, const QString &, const QString &)
{
    m_progress.finish();
    m_closing = text;
    // The closing box of a batch with failures: a pass that did not reach its end was
    // stopped by a signal, or else by a failure of its folder.
    if (m_linesDone >= m_plan.names)
        m_end = End::WithFailures;
    else
        m_end = StopSignals::requested() ? End::Stopped : End::StoppedByFolder;
}

void RenameDialogs::information(const QString &text, const QString &)
{
    m_progress.finish();
    m_closing = text;
    m_end = End::Done;
}

void RenameDialogs::refusal(const QString &text, const QString &informative)
{
    said(text, informative);
    m_end = End::NotStarted;
}

void RenameDialogs::progress(qsizetype done, qsizetype total)
{
    if (!m_started)
        return;
    m_linesDone = done;
    m_progress.report(done, total);
}

bool RenameDialogs::stopRequested() const
{
    return StopSignals::requested();
}
