/*
 * Times loading, numbering and typing in list editors and prints a table of medians. For each size
 * and editor the parent starts its own executable again; the child repeats the steps and writes
 * lines such as "ms key 0.5000" to standard output, which the parent splits at spaces and gathers
 * by step name. The child's output formats and the parent's parsing therefore have to change
 * together, and a step name must not contain a space.
 */
#include "bench/editorbench.h"

#include "bench/stopwatch.h"
#include "core/listing/namelines.h"
#include "core/names/namelistcommands.h"
#include "tests/support/modalboxes.h"
#include "ui/app/programwindows.h"
#include "ui/widgets/nameseditor/nameseditor.h"
#include "ui/windows/main.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The second field of statm is the resident size in pages, so it is scaled by the page size: 5000
// pages of 4096 bytes give 20000 kB. Returns 0 if the file can't be opened or has too few fields.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? long(pages.at(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024)) : 0;
}

QStringList tagLikeNames(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("Artist %1 - Title of song %1").arg(i));
    return lines;
}

// One key typed at the start of the list's middle line (where the view need not scroll
// sideways): its press and release handled and the rows it changed repainted.
double typeKey(QWidget *editor)
{
    // sendEvent() delivers straight to the widget and returns once the event is handled, so the
    // handling falls within the timed step instead of waiting in the event queue.
    return timeStep([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(editor, &release);
    });
}

void report(const QString &step, double ms)
{
    std::printf("ms %s %.4f\n", qPrintable(step), ms);
}

void runNames(int count, int runs)
{
    const QStringList lines = tagLikeNames(count);
    const QString text = NameLines::appended(lines).toText();
    const ModalBoxes boxes;
    const Windows windows = createWindows();
    TFmMain &window = *windows.FmMain;
    WorkLists &lists = window.workLists();
    window.show();
    auto *editor = window.findChild<NamesEditor *>(QStringLiteral("MmNewName"));
    QApplication::processEvents();
    // Taken once the window is shown and its pending events are handled, so that held_kb leaves
    // out the memory the window itself needed to appear.
    const long before = residentKb();
    for (int r = 0; r < runs; ++r) {
        report(QStringLiteral("load.text"), timeStep([&] { lists.setNamesText(text); }));
        report(QStringLiteral("load.lines"),
               timeStep([&] { lists.setNameLines(NameLines::appended(lines)); }));
        // Reported in the first pass only, after both loads but before any numbering or typing, so
        // that later passes can't add to the figure.
        if (r == 0)
            std::printf("held_kb %ld\n", residentKb() - before);
        report(QStringLiteral("ADDNUMER"), timeStep([&] { addNumbers(lists); }));
        editor->setCursorPosition({count / 2, 0});
        QApplication::processEvents();
        report(QStringLiteral("key"), typeKey(editor));
    }
}

// The names editor alone, as the plain-text editor below runs alone: what the window's
// counters and paired list add to a keystroke is the difference to runNames.
void runAlone(int count, int runs)
{
    const QStringList lines = tagLikeNames(count);
    const QString text = NameLines::appended(lines).toText();
    NamesEditor editor;
    editor.resize(340, 268);
    editor.show();
    QApplication::processEvents();
    const long before = residentKb();
    for (int r = 0; r < runs; ++r) {
        report(QStringLiteral("load.text"), timeStep([&] { editor.setPlainText(text); }));
        report(QStringLiteral("load.lines"), timeStep([&] {
                   // Copying the list and adding the empty last line happen inside the timed step,
                   // so load.lines includes their cost. setLines() is then handed the copy, which
                   // leaves the original for the next pass.
                   QStringList shown = lines;
                   shown.append(QString());
                   editor.setLines(std::move(shown));
               }));
        if (r == 0)
            std::printf("held_kb %ld\n", residentKb() - before);
        editor.setCursorPosition({count / 2, 0});
        QApplication::processEvents();
        report(QStringLiteral("key"), typeKey(&editor));
    }
}

void runPlain(int count, int runs)
{
    const QStringList lines = tagLikeNames(count);
    const QString text = NameLines::appended(lines).toText();
    QPlainTextEdit editor;
    // Without wrapping, a long name stays on one row, so the editor's width doesn't alter the
    // layout work.
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.resize(340, 268);
    editor.show();
    QApplication::processEvents();
    const long before = residentKb();
    for (int r = 0; r < runs; ++r) {
        report(QStringLiteral("load.text"), timeStep([&] { editor.setPlainText(text); }));
        if (r == 0)
            std::printf("held_kb %ld\n", residentKb() - before);
        // The numbering as the window did it over this editor: the lines out of the text,
        // numbered, and put back as one undoable replacement of the whole text.
        report(QStringLiteral("ADDNUMER"), timeStep([&] {
                   // toRawText() separates blocks with U+2029 rather than a newline, so the
                   // separators are replaced before the text is split into lines.
                   NameLines names = NameLines::fromText(editor.document()->toRawText().replace(
                       QChar::ParagraphSeparator, QLatin1Char('\n')));
                   // Numbers start at 1 and are padded to two digits: index 0 gives "01 - ", index
                   // 99 gives "100 - ".
                   for (qsizetype i = 0; i < names.lines.size(); ++i)
                       names.lines[i].prepend(
                           QStringLiteral("%1 - ").arg(i + 1, 2, 10, QLatin1Char('0')));
                   // Drops the history of the load and of earlier passes, so the replacement below
                   // becomes the only step that can be undone.
                   editor.document()->clearUndoRedoStacks();
                   QTextCursor cursor(editor.document());
                   cursor.beginEditBlock();
                   cursor.select(QTextCursor::Document);
                   cursor.insertText(names.toText());
                   cursor.endEditBlock();
               }));
        QTextCursor middle(editor.document()->findBlockByNumber(count / 2));
        editor.setTextCursor(middle);
        QApplication::processEvents();
        report(QStringLiteral("key"), typeKey(&editor));
    }
}

} // namespace

// Expected to run in a process of its own: the peak printed at the end covers the whole life of
// the process, so a second editor run here would inherit the peak of the first.
int runEditorChild(const QString &editor, int lines, int runs)
{
    if (editor == QLatin1String("names"))
        runNames(lines, runs);
    else if (editor == QLatin1String("alone"))
        runAlone(lines, runs);
    else if (editor == QLatin1String("plain"))
        runPlain(lines, runs);
    else
        throw std::runtime_error("no such editor: " + editor.toStdString());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, the unit the line's name promises and the parent divides
    // by 1024.
    std::printf("peak_rss_kb %ld\n", usage.ru_maxrss);
    return 0;
}

int runEditorBench(const QList<int> &sizes, int runs)
{
    std::printf("%-8s %-6s %12s %12s %12s %10s %10s %10s\n", "lines", "editor", "load text",
                "load lines", "ADDNUMER", "key ms", "held MB", "peak MB");
    for (const int n : sizes) {
        for (const QString &editor :
             {QStringLiteral("plain"), QStringLiteral("alone"), QStringLiteral("names")}) {
            QProcess child;
            // Standard output stays captured for parsing, while the child's error messages still
            // reach the terminal.
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--editor-child"), editor, QStringLiteral("--sizes"),
                         QString::number(n), QStringLiteral("--runs"), QString::number(runs)});
            // -1 waits without a time limit, since long lists may take a while. A child that can't
            // be started also ends up here, because waitForFinished() then returns false.
            if (!child.waitForFinished(-1) || child.exitCode() != 0)
                throw std::runtime_error("the editor run failed");
            std::map<QString, std::vector<double>> ms;
            double held = 0;
            double peak = 0;
            // Lines that fit none of the three forms are skipped, among them the empty piece after
            // the last newline.
            for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.size() == 3 && parts.at(0) == "ms")
                    ms[QString::fromUtf8(parts.at(1))].push_back(parts.at(2).toDouble());
                else if (parts.size() == 2 && parts.at(0) == "held_kb")
                    held = parts.at(1).toDouble() / 1024;
                else if (parts.size() == 2 && parts.at(0) == "peak_rss_kb")
                    peak = parts.at(1).toDouble() / 1024;
            }
            // A step the editor doesn't run has no entry and shows "-": "plain" never reports
            // load.lines, and "alone" never reports ADDNUMER.
            auto cell = [&](const char *step) {
                const auto it = ms.find(QLatin1String(step));
                return it == ms.end() ? QStringLiteral("-")
                                      : QString::number(median(it->second), 'f', 2);
            };
            std::printf("%-8d %-6s %12s %12s %12s %10s %10.0f %10.0f\n", n, qPrintable(editor),
                        qPrintable(cell("load.text")), qPrintable(cell("load.lines")),
                        qPrintable(cell("ADDNUMER")), qPrintable(cell("key")), held, peak);
            // Shows each row as soon as its child is done, even when the output goes to a file or
            // a pipe.
            std::fflush(stdout);
        }
    }
    return 0;
}
