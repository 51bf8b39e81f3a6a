/*
 * Measures text editors and names commands in child processes and prints tables of the results.
 * runEditorBench() has runChild() start this same program for one editor and size; the child
 * enters at runEditorChild() and writes its figures to standard output as lines of two or three
 * words. The parent tells these lines apart by their shape, so the names reported must hold no
 * spaces, and a change to the printing needs the matching change in runChild().
 */
#include "bench/editorbench.h"

#include "bench/stopwatch.h"
#include "core/base/freedmemory.h"
#include "core/listing/namelines.h"
#include "core/names/namelistcommands.h"
#include "core/names/nametools.h"
#include "core/names/replaceengine.h"
#include "tests/support/modalboxes.h"
#include "ui/app/programservices.h"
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

long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    // The second field of statm is the resident size in pages. With pages of 4096 bytes each
    // counts 4 kB, so 25000 pages give 100000. An unreadable file gives 0.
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
    // sendEvent() hands the event straight to the widget and returns when it is handled, so the
    // key needs neither the keyboard focus nor a turn in the event queue.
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
    // Found by its object name, so this string must match the name the window gives its editor;
    // findChild() returns null if nothing matches.
    auto *editor = window.findChild<NamesEditor *>(QStringLiteral("MmNewName"));
    // Lets the window's first layout and painting finish, so that they count neither in the memory
    // baseline nor in the first load.
    QApplication::processEvents();
    const long before = residentKb();
    for (int r = 0; r < runs; ++r) {
        report(QStringLiteral("load.text"), timeStep([&] { lists.setNamesText(text); }));
        report(QStringLiteral("load.lines"),
               timeStep([&] { lists.setNameLines(NameLines::appended(lines)); }));
        // Taken in the first round, after both loads and before the numbering: later rounds would
        // also count what earlier commands and keys left behind.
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
    // The same size as in runPlain(), so that both editors have an equal area to paint.
    editor.resize(340, 268);
    editor.show();
    QApplication::processEvents();
    const long before = residentKb();
    for (int r = 0; r < runs; ++r) {
        report(QStringLiteral("load.text"), timeStep([&] { editor.setPlainText(text); }));
        report(QStringLiteral("load.lines"), timeStep([&] {
                   // The copy shares its data with lines until append() detaches it. The timed
                   // step thus includes copying the list of strings, though not their characters,
                   // and lines stays whole for the next round.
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

// Names as Cyrillic tags give them, so that every tool of the chain below has work on
// every line.
QStringList cyrillicNames(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("Исполнитель %1 - песня номер %1").arg(i));
    return lines;
}

// The names tools one after another in the window, each an undo step of the editor, then
// taken back and done again step by step: the time of each, and the memory the steps keep
// once the memory each command freed is given back. Then twenty replacements that change
// one line each, which the steps keep as those lines alone.
void runSteps(int count, int runs)
{
    const QStringList lines = cyrillicNames(count);
    const ModalBoxes boxes;
    const Windows windows = createWindows();
    TFmMain &window = *windows.FmMain;
    WorkLists &lists = window.workLists();
    const platform::FileSystem &fileSystem = windows.services->services().fileSystem;
    window.show();
    auto *editor = window.findChild<NamesEditor *>(QStringLiteral("MmNewName"));
    // Freed memory is given back inside the timed step, so its cost is in the figure, and a
    // residentKb() read afterwards shows what is kept rather than what the allocator still holds.
    const auto step = [](const QString &name, const std::function<void()> &command) {
        report(name, timeStep([&] {
                   command();
                   giveBackFreedMemory();
               }));
    };
    for (int r = 0; r < runs; ++r) {
        lists.setNameLines(NameLines::appended(lines));
        // Kept to compare with after the undos. It is read before the memory baseline, so this
        // text is not charged to the commands.
        const QString first = lists.namesText();
        giveBackFreedMemory();
        QApplication::processEvents();
        const long before = residentKb();
        // Five commands, one undo step each: the undo and redo loops below count to five and must
        // change with this list. The order matters too, since the later one-line replacements
        // search for the text that this chain produces.
        step(QStringLiteral("commands"), [&] {
            replaceNames(lists, fileSystem, {QStringLiteral("песня"), QStringLiteral("трек")},
                         LineRange::all());
            changeLetterCase(lists, fileSystem, LetterCase::Title);
            transliterateNames(lists, fileSystem);
            swapNameParts(lists, fileSystem);
            addNumbers(lists);
        });
        if (r == 0) {
            // The growth of the whole process, which can include the window's own data; the next
            // figure is the editor's own count of its history.
            std::printf("chain_kb %ld\n", residentKb() - before);
            std::printf("history_kb %lld\n", qlonglong(editor->historyBytes() / 1024));
        }
        const QString last = lists.namesText();
        step(QStringLiteral("undo"), [&] {
            for (int i = 0; i < 5; ++i)
                editor->undo();
        });
        // Prints 1 if five undos brought back exactly the starting text, else 0; the parent shows
        // it as yes or no.
        if (r == 0)
            std::printf("undone %d\n", int(lists.namesText() == first));
        step(QStringLiteral("redo"), [&] {
            for (int i = 0; i < 5; ++i)
                editor->redo();
        });
        if (r == 0)
            std::printf("redone %d\n", int(lists.namesText() == last));
        giveBackFreedMemory();
        const QString beforeFewText = lists.namesText();
        const long beforeFew = residentKb();
        // Each search text names one line: with 1000 lines the first is "Nomer 500 - ", as the
        // chain turned "номер 500" into "Nomer 500" and moved it before the separator. The
        // trailing " - " keeps 500 from matching inside 5000. All twenty numbers exist from 40
        // lines up.
        step(QStringLiteral("few"), [&] {
            for (int i = 0; i < 20; ++i)
                replaceNames(lists, fileSystem,
                             {QStringLiteral("Nomer %1 - ").arg(count / 2 + i),
                              QStringLiteral("No. %1 - ").arg(count / 2 + i)},
                             LineRange::all());
        });
        if (r == 0) {
            std::printf("few_kb %ld\n", residentKb() - beforeFew);
            std::printf("fewhistory_kb %lld\n", qlonglong(editor->historyBytes() / 1024));
            // The search text depends on how the commands above spell and order the names. If that
            // changed, nothing would match, and the figures would describe replacements that did
            // no work.
            if (lists.namesText() == beforeFewText)
                throw std::runtime_error("the one-line replacements changed nothing");
        }
    }
}

void runPlain(int count, int runs)
{
    const QStringList lines = tagLikeNames(count);
    const QString text = NameLines::appended(lines).toText();
    QPlainTextEdit editor;
    // Without wrapping each name stays one row, whatever its length.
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
                   // toRawText() separates blocks with U+2029, not with a newline, so the
                   // separators are turned into newlines before the text is split into lines.
                   NameLines names = NameLines::fromText(editor.document()->toRawText().replace(
                       QChar::ParagraphSeparator, QLatin1Char('\n')));
                   // Numbers start at 1 and are padded to two digits: "01 - ", "12 - ", then "100
                   // - " without padding.
                   for (qsizetype i = 0; i < names.lines.size(); ++i)
                       names.lines[i].prepend(
                           QStringLiteral("%1 - ").arg(i + 1, 2, 10, QLatin1Char('0')));
                   // Drops the history of earlier rounds, so that the undo data kept is that of
                   // this one replacement.
                   editor.document()->clearUndoRedoStacks();
                   QTextCursor cursor(editor.document());
                   // The edit block joins the removal of the selected text and the insertion into
                   // a single undo step.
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

int runEditorChild(const QString &editor, int lines, int runs)
{
    if (editor == QLatin1String("names"))
        runNames(lines, runs);
    else if (editor == QLatin1String("alone"))
        runAlone(lines, runs);
    else if (editor == QLatin1String("plain"))
        runPlain(lines, runs);
    else if (editor == QLatin1String("steps"))
        runSteps(lines, runs);
    else
        throw std::runtime_error("no such editor: " + editor.toStdString());
    // On Linux ru_maxrss is in kB and is the peak over the whole life of the process, so it is
    // read after the work and includes the program's start.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_kb %ld\n", usage.ru_maxrss);
    return 0;
}

namespace {

// One child's report: each step's times by name, and its figures in kB by name.
struct ChildReport {
    std::map<QString, std::vector<double>> ms;
    std::map<QString, double> kb;
    std::map<QString, bool> flags; // what the child checked
    // The median over the rounds, or "-" for a step this editor does not report, such as
    // load.lines for the plain editor.
    QString cell(const char *step) const
    {
        const auto it = ms.find(QLatin1String(step));
        return it == ms.end() ? QStringLiteral("-") : QString::number(median(it->second), 'f', 2);
    }
    const char *yesNo(const char *flag) const
    {
        // A flag that was never reported reads as "no", so a check that did not run cannot pass
        // for one that succeeded.
        const auto it = flags.find(QLatin1String(flag));
        return it != flags.end() && it->second ? "yes" : "no";
    }
    double mb(const char *figure) const
    {
        const auto it = kb.find(QLatin1String(figure));
        return it == kb.end() ? 0 : it->second / 1024;
    }
};

ChildReport runChild(const QString &editor, int lines, int runs)
{
    QProcess child;
    // The child's messages go to the parent's error output, which leaves its standard output to
    // the report lines alone.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--editor-child"), editor, QStringLiteral("--sizes"),
                 QString::number(lines), QStringLiteral("--runs"), QString::number(runs)});
    // The wait has no time limit, as long lists can take minutes. It also returns false if the
    // child could not be started.
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        throw std::runtime_error("the editor run failed");
    ChildReport report;
    // "ms key 0.4200" adds a time to the step "key", "held_kb 2048" sets the figure "held", which
    // mb() gives as 2, and "undone 1" sets a flag. The _kb test must come before the flag's, since
    // both have two words. The empty piece after the last newline matches none.
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 3 && parts.at(0) == "ms")
            report.ms[QString::fromUtf8(parts.at(1))].push_back(parts.at(2).toDouble());
        else if (parts.size() == 2 && parts.at(0).endsWith("_kb"))
            report.kb[QString::fromUtf8(parts.at(0).chopped(3))] = parts.at(1).toDouble();
        else if (parts.size() == 2)
            report.flags[QString::fromUtf8(parts.at(0))] = parts.at(1) == "1";
    }
    return report;
}

} // namespace

int runEditorBench(const QList<int> &sizes, int runs)
{
    std::printf("%-8s %-6s %12s %12s %12s %10s %10s %10s\n", "lines", "editor", "load text",
                "load lines", "ADDNUMER", "key ms", "held MB", "peak MB");
    for (const int n : sizes) {
        for (const QString &editor :
             {QStringLiteral("plain"), QStringLiteral("alone"), QStringLiteral("names")}) {
            const ChildReport report = runChild(editor, n, runs);
            std::printf("%-8d %-6s %12s %12s %12s %10s %10.0f %10.0f\n", n, qPrintable(editor),
                        qPrintable(report.cell("load.text")), qPrintable(report.cell("load.lines")),
                        qPrintable(report.cell("ADDNUMER")), qPrintable(report.cell("key")),
                        report.mb("held"), report.mb("peak_rss"));
            // Shows each row as soon as its child has finished, even when the output goes to a
            // pipe or a file and would be held in the buffer.
            std::fflush(stdout);
        }
    }
    // The undo steps of the names tools in a row in the window.
    std::printf("\n%-8s %12s %12s %12s %12s %10s %10s %10s %10s %10s\n", "lines", "5 commands",
                "5 undos", "5 redos", "20 one-line", "steps MB", "history MB", "then MB", "peak MB",
                "undo/redo exact");
    for (const int n : sizes) {
        const ChildReport report = runChild(QStringLiteral("steps"), n, runs);
        // "steps MB" is the growth of the process over the five commands, "history MB" the
        // editor's own count after them and "then MB" that count after the twenty small
        // replacements.
        std::printf("%-8d %12s %12s %12s %12s %10.0f %10.1f %10.1f %10.0f %6s/%s\n", n,
                    qPrintable(report.cell("commands")), qPrintable(report.cell("undo")),
                    qPrintable(report.cell("redo")), qPrintable(report.cell("few")),
                    report.mb("chain"), report.mb("history"), report.mb("fewhistory"),
                    report.mb("peak_rss"), report.yesNo("undone"), report.yesNo("redone"));
        std::fflush(stdout);
    }
    return 0;
}
