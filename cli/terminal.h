#pragma once

#include <QByteArray>
#include <QString>

// The program's standard streams, and the terminal it may ask on.
namespace Terminal {

bool isTerminal(int fd);
// The text in UTF-8 on standard output and standard error. Where the reader of standard
// output has gone (a pipe to `head`), what is left is dropped: SIGPIPE is ignored.
void writeOut(const QString &text);
void writeOut(const QByteArray &utf8);
void writeError(const QString &text);

// Whether an answer is yes: "y", "yes", or the word for yes of the program's language
// ("да", "д"), in any letter case.
bool isYes(const QString &answer);

} // namespace Terminal

// A question answered yes or no on the terminal, asked only where there is one: on
// standard input where that is a terminal, else, where standard input brings the names,
// on the process's controlling terminal (/dev/tty).
class TerminalQuestion {
public:
    explicit TerminalQuestion(bool standardInputTaken);

    // Whether there is a terminal to ask on.
    bool available() const;
    // Writes the question beside the answer's terminal and reads one line; true only for
    // yes. False where there is no terminal, or the input ends.
    bool ask(const QString &question) const;

private:
    bool m_standardInputTaken;
};
