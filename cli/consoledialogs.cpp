/*
 * Turns the program's dialogs into terminal text and answers questions from a preset choice or by
 * asking the user. Errors, warnings and hints pass through tell(), yes-or-no questions through
 * answer(), and both end the progress display before they print. Along the way the object counts
 * what it showed and notes whether a question was declined or could not be asked.
 */
#include "cli/consoledialogs.h"

#include "cli/consoletexts.h"
#include "cli/stopsignals.h"

namespace {

// A box as lines: its text, then its informative text and details indented.
QString boxText(const QString &text, const QString &informative, const QString &details = {})
{
    // "Failed" with the informative text "a\nb" gives "Failed\n  a\n  b\n"; the result always ends
    // in a line break.
    QString out = text + QLatin1Char('\n');
    for (const QString &part : {informative, details}) {
        // Splitting an empty string still yields one empty piece, which would print a line of two
        // spaces.
        if (part.isEmpty())
            continue;
        for (const QString &line : part.split(QLatin1Char('\n')))
            out += QStringLiteral("  ") + line + QLatin1Char('\n');
    }
    return out;
}

} // namespace

ConsoleDialogs::ConsoleDialogs(Answer answer, bool standardInputTaken)
    : m_answer(answer), m_question(standardInputTaken)
{}

void ConsoleDialogs::tell(const QString &text, const QString &informative, const QString &details)
{
    m_progress.finish();
    ++m_shown;
    // chopped(1) drops the final line break that boxText() always adds.
    Terminal::writeError(ConsoleTexts::said(boxText(text, informative, details).chopped(1)));
}

bool ConsoleDialogs::answer(const QString &text, const QString &informative,
                            const QString &question)
{
    m_progress.finish();
    ++m_shown;
    Terminal::writeError(boxText(text, informative));
    // A preset answer returns from here, after the question has been printed; only OnTerminal goes
    // on to ask.
    switch (m_answer) {
    case Answer::Yes:
        return true;
    case Answer::No:
        m_declined = true;
        return false;
    case Answer::OnTerminal:
        break;
    }
    // With nobody to ask, the result is no, but it is noted in m_unasked and not in m_declined,
    // which keeps it apart from a real refusal.
    if (!m_question.available()) {
        m_unasked = true;
        Terminal::writeError(ConsoleTexts::said(ConsoleTexts::notAnswered()));
        return false;
    }
    const bool yes = m_question.ask(question);
    // Once set, the flag stays set: a no followed by a yes still leaves it true.
    m_declined = m_declined || !yes;
    return yes;
}

bool ConsoleDialogs::confirm(const QString &text, const QString &informative)
{
    return answer(text, informative, ConsoleTexts::yesOrNo());
}

bool ConsoleDialogs::ask(const QString &text, const QString &informative)
{
    return answer(text, informative, ConsoleTexts::yesOrNo());
}

// The informative text is shown only when there are no details; the two are never printed
// together.
bool ConsoleDialogs::askWithDetails(const QString &text, const QString &informative,
                                    const QString &details)
{
    // The details the window folds away are the list the question is about: shown whole.
    return answer(text, details.isEmpty() ? informative : details, ConsoleTexts::yesOrNo());
}

void ConsoleDialogs::error(const QString &text, const QString &informative)
{
    ++m_errors;
    tell(text, informative);
}

void ConsoleDialogs::warning(const QString &text, const QString &informative)
{
    ++m_warnings;
    tell(text, informative);
}

void ConsoleDialogs::information(const QString &text, const QString &informative)
{
    // Does the steps of tell() itself because the text goes to writeOut, not writeError; it counts
    // as shown but as neither error nor warning.
    m_progress.finish();
    ++m_shown;
    Terminal::writeOut(boxText(text, informative));
}

void ConsoleDialogs::warningWithDetails(const QString &text, const QString &informative,
                                        const QString &details)
{
    ++m_warnings;
    tell(text, informative, details);
}

// Where another file stands under a new name: "Повторить" tries again (once that file has
// been moved away); where nobody can be asked, the batch is kept as it is, the
// UserDialogs' own default.
bool ConsoleDialogs::retryOrKeep(const QString &text, const QString &informative,
                                 const QString &details)
{
    ++m_warnings;
    tell(text, informative, details);
    // A preset Yes does not mean retry: it would give the same answer each time, even while the
    // other file is still there. A no given here leaves m_declined alone.
    if (m_answer != Answer::OnTerminal || !m_question.available())
        return false;
    return m_question.ask(ConsoleTexts::retryQuestion());
}

void ConsoleDialogs::refusal(const QString &text, const QString &informative)
{
    // Through error(), so a refusal raises m_errors as well as m_shown.
    error(text, informative);
}

bool ConsoleDialogs::stopRequested() const
{
    return StopSignals::requested();
}

void ConsoleDialogs::hint(const QString &text)
{
    // Counted as a warning; with no informative text it prints just the text.
    ++m_warnings;
    tell(text, {});
}
