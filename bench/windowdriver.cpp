/*
 * Drives the program's main window for the benchmark and reports how many errors each command
 * showed. runCommand works through the window and counts critical boxes caught by ModalBoxes,
 * while runWithoutProgress and renameQuietly call core commands with a local BenchDialogs and
 * return its count. Most list and text methods pass straight to the window's WorkLists, but
 * setUpNames writes to the names editor itself and setPlainText to a separate baseline editor. A
 * missing control or unavailable command ends in std::runtime_error.
 */
#include "bench/windowdriver.h"

#include "bench/benchdialogs.h"
#include "bench/nametoolsteps.h"
#include "bench/patternstep.h"
#include "core/names/namelistcommands.h"
#include "core/rename/batchrename.h"
#include "core/tags/tagnames.h"
#include "tests/support/modalboxes.h"
#include "ui/app/programservices.h"
#include "ui/widgets/nameseditor/nameseditor.h"
#include "ui/windows/main.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <stdexcept>

namespace {

// Searches the window's children at all depths by object name and type. It throws instead of
// returning null, so callers use the result unchecked.
template <typename T> T *control(QObject *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        throw std::runtime_error("the main window has no " + name.toStdString());
    return found;
}

} // namespace

WindowDriver::WindowDriver(bool subfolders)
{
    // Created before the windows and, as the member declared first, destroyed after them.
    m_boxes = std::make_unique<ModalBoxes>();
    m_windows = createWindows({}, subfolders);
    // Not owned: the editor is a child of the main window and lives only as long as m_windows
    // keeps that window.
    m_editor = control<NamesEditor>(m_windows.FmMain.get(), QStringLiteral("MmNewName"));
    m_baseline = std::make_unique<QPlainTextEdit>();
    m_baseline->setFont(m_editor->font());
    m_baseline->resize(m_editor->size());
    m_baseline->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_windows.FmMain->show();
    m_baseline->show();
    // Handles the pending show and layout events now, so that they do not fall into the first
    // measurement.
    QApplication::processEvents();
}

// Defined here because the header only forward-declares ModalBoxes and QPlainTextEdit, and
// unique_ptr needs the complete types to delete them.
WindowDriver::~WindowDriver() = default;

QAction *WindowDriver::action(const QString &name) const
{
    return control<QAction>(m_windows.FmMain.get(), name);
}

void WindowDriver::enterDirectory(const QString &directory)
{
    if (!m_windows.FmMain->openDirectory(directory))
        throw std::runtime_error("the main window did not take the directory");
}

int WindowDriver::errorBoxes() const
{
    int errors = 0;
    // The comparison adds 1 for a critical box and 0 for others: critical, warning, critical gives
    // 2.
    for (const ModalBoxes::Shown &shown : m_boxes->takeShown())
        errors += shown.icon == QMessageBox::Critical;
    return errors;
}

int WindowDriver::runCommand(const QString &name)
{
    QAction *command = action(name);
    // Triggering a disabled action does nothing, which would pass for a very fast command. The
    // check also covers the commands below that do not use trigger().
    if (!command->isEnabled())
        throw std::runtime_error(name.toStdString() + " is not available");
    // Takes out boxes left from earlier, so that errorBoxes() counts this command's alone.
    m_boxes->takeShown();
    // The answer must be ready before the trigger, since a modal box holds up the call until it is
    // answered. This test stands apart from the chain below, so RENAME still reaches trigger().
    if (name == QLatin1String("RENAME"))
        m_boxes->answerNext(QMessageBox::Ok);
    // The replace dialog's OK hands the editor its finished lines as this does.
    if (name == QLatin1String("REPLACENAMES"))
        replaceForBenchmark(m_windows.FmMain->workLists(),
                            m_windows.services->services().fileSystem);
    // So does the pattern dialog's, with the window's progress.
    // The file dialog's choice goes where the command's own read takes it.
    else if (name == QLatin1String("READFROMFILE"))
        readNamesFromPath(m_windows.FmMain->workLists(), m_namesFile,
                          m_windows.services->services().fileSystem);
    else if (name == QLatin1String("READTAGS"))
        readTagsForBenchmark(m_windows.FmMain->workLists(), m_windows.FmMain->dialogs(),
                             m_windows.services->services().fileSystem);
    else
        command->trigger();
    return errorBoxes();
}

// The same core command over the same window, with dialogs that show no progress: the
// difference to runCommand is what the progress bar costs.
int WindowDriver::runWithoutProgress(const QString &name)
{
    BenchDialogs quiet;
    WorkLists &window = m_windows.FmMain->workLists();
    if (name == QLatin1String("READMP3TAG"))
        readMp3TagNames(window, quiet, CodePage::Auto, m_windows.services->services().fileSystem);
    else if (name == QLatin1String("RENAME"))
        renameBatch(window, quiet, m_windows.services->services());
    else
        throw std::runtime_error("no quiet variant of " + name.toStdString());
    return quiet.errors;
}

int WindowDriver::renameQuietly(bool journal)
{
    BenchDialogs quiet;
    // The window's own services, or the same without a journal.
    const platform::Services services = m_windows.services->services();
    // Only the journal differs between the two cases; file system and clock stay the same, so the
    // difference in time is the journal's cost.
    renameBatch(m_windows.FmMain->workLists(), quiet,
                journal ? services
                        : platform::Services{services.fileSystem, m_noJournal, services.clock});
    return quiet.errors;
}

// Up to the real box being shown, as the user sees it appear.
double WindowDriver::timeRenameQuestion()
{
    QAction *command = action(QStringLiteral("RENAME"));
    if (!command->isEnabled())
        throw std::runtime_error("RENAME is not available");
    m_boxes->takeShown();
    // Cancel, where runCommand gives Ok: only the way to the question is measured here.
    m_boxes->answerNext(QMessageBox::Cancel);
    QElapsedTimer timer;
    qint64 ns = 0;
    // The time is taken inside the callback because trigger() returns only after the box has
    // closed. If no box appears, ns stays 0 and so does the result.
    m_boxes->whenShown([&](const ModalBoxes::Shown &) { ns = timer.nsecsElapsed(); });
    timer.start();
    command->trigger();
    // The callback refers to the local timer and ns, so it has to be removed before they go out of
    // scope.
    m_boxes->whenShown({});
    m_boxes->takeShown();
    // Nanoseconds to milliseconds: 2500000 gives 2.5.
    return double(ns) / 1e6;
}

WorkLists &WindowDriver::lists() const
{
    return m_windows.FmMain->workLists();
}

void WindowDriver::refreshFiles()
{
    m_windows.FmMain->workLists().refreshFiles();
}

QStringList WindowDriver::files() const
{
    return m_windows.FmMain->workLists().files();
}

QList<ListedFile> WindowDriver::listedFiles() const
{
    return m_windows.FmMain->workLists().listedFiles();
}

QString WindowDriver::namesText() const
{
    return m_windows.FmMain->workLists().namesText();
}

void WindowDriver::setNamesText(const QString &text)
{
    m_windows.FmMain->workLists().setNamesText(text);
}

void WindowDriver::setPlainText(const QString &text)
{
    // Goes to the baseline only; the names in the window stay as they are.
    m_baseline->setPlainText(text);
}

void WindowDriver::setUpNames(const QString &text)
{
    m_editor->setPlainText(text);
    // Must follow setPlainText, so that the prepared text starts with an empty history and
    // heldByUndoHistory() measures later edits alone.
    m_editor->clearHistory();
}

qsizetype WindowDriver::heldByUndoHistory() const
{
    return m_editor->historyBytes();
}
