#include "ui/app/lastwords.h"

#include "core/base/kolvaneerror.h"
#include "core/base/messages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>

namespace {

// Once one line is said, the ends that follow from it (the abort after an uncaught exception
// or a fatal message) say nothing more.
volatile std::sig_atomic_t said = 0;
std::atomic<bool> mainReturned = false;
std::atomic<bool> displayLost = false;
QtMessageHandler qtHandler = nullptr;

void writeLine(const char *bytes, qsizetype size)
{
    // write() alone: it is what a signal handler may call, and it needs no buffer that an
    // end in the middle of a print could have left half-used.
    while (size > 0) {
        const ssize_t written = ::write(STDERR_FILENO, bytes, size_t(size));
        if (written <= 0)
            return;
        bytes += written;
        size -= written;
    }
}

void say(const QString &line)
{
    said = 1;
    const QByteArray bytes = line.toUtf8() + '\n';
    writeLine(bytes.constData(), bytes.size());
}

[[noreturn]] void onTerminate()
{
    QString what = Messages::noExceptionWord();
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const KolvaneError &error) {
            what = error.message();
        } catch (const std::exception &error) {
            what = QString::fromLocal8Bit(error.what());
        } catch (...) {
            what = Messages::unknownExceptionWord();
        }
    }
    say(Messages::endedByUncaughtError(what));
    std::abort();
}

// The early handler, for an exit() whose caller said nothing the program knows.
void onEarlyExit()
{
    if (!mainReturned && !said)
        say(Messages::endedByExit());
}

// Registered only once the display is known to be lost, just before Qt's exit(1): the last
// registered runs first, before the teardown of the program's statics, which the threads
// still at work (reading tags, looking ahead of a batch) may be using.
void onDisplayLostExit()
{
    if (mainReturned)
        return;
    say(Messages::endedByDisplayLoss());
    std::fflush(nullptr);
    ::_exit(1);
}

void onQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The words Qt's X11 and Wayland platforms use right before their exit(1).
    if (type == QtWarningMsg && message.contains(QLatin1String("connection broke")) &&
        !displayLost.exchange(true))
        std::atexit(onDisplayLostExit);
    if (type == QtFatalMsg)
        say(Messages::endedByFatalMessage(message));
    qtHandler(type, context, message);
}

// A signal handler may only write what is ready: every line is made beforehand, in two
// copies, so that the lines can be made again in another language while the handler may
// read the copy in use.
struct SignalLine {
    int signal;
    const char *name;
    bool crash;
    std::array<QByteArray, 2> lines;
};
std::atomic<int> linesInUse = 0;
std::array<SignalLine, 9> signalLines{{
    {SIGTERM, "SIGTERM", false, {}},
    {SIGHUP, "SIGHUP", false, {}},
    {SIGINT, "SIGINT", false, {}},
    {SIGQUIT, "SIGQUIT", false, {}},
    {SIGSEGV, "SIGSEGV", true, {}},
    {SIGBUS, "SIGBUS", true, {}},
    {SIGFPE, "SIGFPE", true, {}},
    {SIGILL, "SIGILL", true, {}},
    {SIGABRT, "SIGABRT", true, {}},
}};

void onSignal(int signal)
{
    if (!said) {
        const int inUse = linesInUse.load();
        for (const SignalLine &entry : signalLines) {
            if (entry.signal == signal)
                writeLine(entry.lines[size_t(inUse)].constData(),
                          entry.lines[size_t(inUse)].size());
        }
    }
    // The signal's own end follows, a core dump where it makes one.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Makes every line in the copy not in use, in the language the program speaks now, then
// hands that copy to the handler.
void makeSignalLines()
{
    const int next = 1 - linesInUse.load();
    for (SignalLine &entry : signalLines) {
        const QString name = QString::fromLatin1(entry.name);
        entry.lines[size_t(next)] =
            (entry.crash ? Messages::endedByCrash(name) : Messages::endedBySignal(name)).toUtf8() +
            '\n';
    }
    linesInUse = next;
}

// A stack of its own for the handlers, so that even a stack overflow is said.
std::array<char, 64 * 1024> signalStack;

void installSignalHandlers()
{
    stack_t stack{};
    stack.ss_sp = signalStack.data();
    stack.ss_size = signalStack.size();
    ::sigaltstack(&stack, nullptr);
    makeSignalLines();
    for (SignalLine &entry : signalLines) {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizers report a crash far better than a line.
        if (entry.crash)
            continue;
#endif
        struct sigaction previous {};
        ::sigaction(entry.signal, nullptr, &previous);
        // A signal the program was started to ignore (nohup, a shell's background job)
        // stays ignored.
        if (previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onSignal;
        action.sa_flags = SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(entry.signal, &action, nullptr);
    }
}

} // namespace

void LastWords::install()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::set_terminate(onTerminate);
    std::atexit(onEarlyExit);
    qtHandler = qInstallMessageHandler(onQtMessage);
    installSignalHandlers();
}

void LastWords::retranslate()
{
    makeSignalLines();
}

void LastWords::mainEnds()
{
    mainReturned = true;
}
