/*
 * Writes UTF-8 text to the standard streams and asks yes-or-no questions. A question goes to
 * standard error and its answer comes from standard input, unless standard input is taken: then
 * both go through /dev/tty, opened anew for each question. Standard output is flushed before a
 * question, so that earlier text appears above it.
 */
#include "cli/terminal.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

void writeAll(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        // Interrupted by a signal before any byte went out: the same rest is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += n;
    }
}

// One line from fd, without its line feed; none where the input ends first.
std::optional<QByteArray> readLine(int fd)
{
    QByteArray line;
    char c = 0;
    for (;;) {
        // One byte at a time, so that nothing after the line feed is consumed and a later read
        // still finds it.
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // A last line without a line feed still counts: "y" and then the end of input gives "y".
        if (n <= 0)
            return line.isEmpty() ? std::nullopt : std::optional<QByteArray>(line);
        if (c == '\n')
            return line;
        line.append(c);
    }
}

} // namespace

bool Terminal::isTerminal(int fd)
{
    return ::isatty(fd) == 1;
}

void Terminal::writeOut(const QString &text)
{
    writeOut(text.toUtf8());
}

void Terminal::writeOut(const QByteArray &utf8)
{
    // Through stdio, which keeps the order with what follows there.
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fflush(stdout);
}

void Terminal::writeError(const QString &text)
{
    // The write below bypasses stdio, so what stdio still buffers has to go first.
    std::fflush(stdout);
    writeAll(STDERR_FILENO, text.toUtf8());
}

bool Terminal::isYes(const QString &answer)
{
    const QString given = answer.trimmed().toLower();
    if (given.isEmpty())
        return false;
    const QString yes = QCoreApplication::translate("Console", "да").toLower();
    // first(1) needs a translation of at least one character.
    return given == u"y" || given == u"yes" || given == yes || given == yes.first(1);
}

TerminalQuestion::TerminalQuestion(bool standardInputTaken)
    : m_standardInputTaken(standardInputTaken)
{}

bool TerminalQuestion::available() const
{
    if (!m_standardInputTaken)
        return Terminal::isTerminal(STDIN_FILENO);
    // Opening is itself the test: it fails where the process has no controlling terminal.
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0)
        return false;
    ::close(tty);
    return true;
}

bool TerminalQuestion::ask(const QString &question) const
{
    if (!available())
        return false;
    std::optional<QByteArray> answer;
    if (!m_standardInputTaken) {
        Terminal::writeError(question);
        answer = readLine(STDIN_FILENO);
    } else {
        const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (tty < 0)
            return false;
        std::fflush(stdout);
        writeAll(tty, question.toUtf8());
        answer = readLine(tty);
        ::close(tty);
    }
    if (!answer) {
        // The input ended without an answer: the line the question stands on ends here.
        Terminal::writeError(QStringLiteral("\n"));
        return false;
    }
    return Terminal::isYes(QString::fromUtf8(*answer));
}
