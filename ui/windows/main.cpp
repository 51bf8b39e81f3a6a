#include "ui/windows/main.h"

#include "core/base/freedmemory.h"
#include "core/base/messages.h"
#include "core/commands/availability.h"
#include "core/commands/commandtable.h"
#include "core/journal/journalhistory.h"
#include "core/names/namelistcommands.h"
#include "core/rename/batchrename.h"
#include "core/rename/listingrefresh.h"
#include "core/text/codepage.h"
#include "core/undo/recovery.h"
#include "core/undo/undorename.h"
#include "ui/widgets/busycursor.h"
#include "ui/widgets/leftoutmarks.h"
#include "ui/widgets/nameseditor/nameseditor.h"
#include "ui/widgets/pairedscrolling.h"
#include "ui/windows/about.h"
#include "ui/windows/codepagemenu.h"
#include "ui/windows/commandboundary.h"
#include "ui/windows/editorselection.h"
#include "ui/windows/filekindsmenu.h"
#include "ui/windows/folderdrop.h"
#include "ui/windows/folderfollower.h"
#include "ui/windows/forms.h"
#include "ui/windows/keyboard.h"
#include "ui/windows/languagemenu.h"
#include "ui/windows/mainlayout.h"
#include "ui/windows/rememberedsize.h"
#include "ui/windows/replacenamesdlg.h"
#include "ui/windows/subfolderschoice.h"
#include "ui/windows/tagpatterndlg.h"
#include "ui/windows/u_help.h"
#include "ui/windows/windowdialogs.h"
#include "ui/windows/windowworklists.h"
#include "ui_main.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>

namespace {

// Where the window's size and state are kept between runs.
const QString sizeKey = QStringLiteral("window");

// Which list a counter or a command follows.
enum ListChange { FilesChanged = 1, NamesChanged = 2, BothChanged = FilesChanged | NamesChanged };

struct CounterRule {
    QLabel *Ui::TFmMain::*label;
    QString Availability::*text;
    int follows;
};

// The availability rules, in the order the window applies them at start-up: the file
// counter, the names counter, then the commands of the table (commandtable.h), each by
// what it needs, and last the rename. A change of the names list applies the rows that
// follow the names, one of the file list those that follow the files.
const CounterRule counterRules[] = {
    {&Ui::TFmMain::LbColFiles, &Availability::filesCounter, FilesChanged},
    {&Ui::TFmMain::LbColNames, &Availability::namesCounter, NamesChanged},
};

int follows(const NamesCommand &command)
{
    switch (command.needs) {
    case NamesCommand::Needs::Files:
        return FilesChanged;
    case NamesCommand::Needs::Names:
        return NamesChanged;
    case NamesCommand::Needs::Nothing:
        break;
    }
    return 0;
}

// While the program renames files itself (a batch, its undo, a recovery), the watch keeps
// quiet: each reads the folder again after its renames, which sees them.
auto ownRenames(platform::FolderWatch *watch)
{
    if (watch)
        watch->pause();
    return qScopeGuard([watch] {
        if (watch)
            watch->resume();
    });
}

} // namespace

TFmMain::TFmMain(const platform::Services &services, const QByteArray &startFolder,
                 ElapsedClock clock, bool subfolders, QWidget *parent)
    : QMainWindow(parent), m_services(services), ui(std::make_unique<Ui::TFmMain>())
{
    ui->setupUi(this);
    // The volumes as the program's start-up reads and asks them.
    ui->DriveComboBox1->useVolumes(m_services.mountTable, m_services.volumeQuery);
    m_lists = std::make_unique<WindowWorkLists>(m_folder, *ui->FileList, *ui->MmNewName);
    m_dialogs = std::make_unique<WindowDialogs>(*this, *ui->LbColNames, std::move(clock));
    setWindowIcon(Forms::programIcon());
    Forms::applyLayout(this);
    // The layout's size is the client area, below the menu bar, and the least the window
    // takes; grown larger, the lists take the room (MainLayout).
    const QSize client = size();
    ui->centralwidget->setMinimumSize(client);
    resize(client.width(), client.height() + ui->MainMenu1->sizeHint().height());
    new MainLayout(*ui, ui->centralwidget);
    RememberedSize::restore(this, sizeKey);
    ui->centralwidget->setBackgroundRole(QPalette::Button);
    // Line i of the names beside file i: one row height, one scroll position.
    new PairedScrolling(ui->MmNewName, ui->FileList);
    // What a new name leaves out is shown where the editor keeps it.
    ui->MmNewName->setLineFormats(&LeftOutMarks::of);

    // The commands of the table: each the action of its name in the layout. Every command
    // has its menu item there; a missing one is a build fault.
    for (const NamesCommand &command : namesCommands()) {
        auto *action = findChild<QAction *>(command.name);
        if (!action)
            qFatal("the main window's layout lacks the action %s", command.name.data());
        m_commandActions.append({&command, action});
        bind(action, [this, &command] { runNamesCommand(command); });
    }
    bind(ui->REFRESH, &TFmMain::REFRESHExecute);
    bind(ui->_EXIT, &TFmMain::_EXITExecute);
    bind(ui->RENAME, &TFmMain::RENAMEExecute);
    bind(ui->UNDORENAME, &TFmMain::UNDORENAMEExecute);
    bind(ui->ABOUT, &TFmMain::ABOUTExecute);
    bind(ui->_HELP, &TFmMain::_HELPExecute);
    connect(ui->MmNewName, &NamesEditor::textChanged, this, &TFmMain::MmNewNameChange);
    connect(ui->FileList, &FileListBox::changed, this, &TFmMain::FileListChange);
    linkChoosers();
    // What other programs change in the folder shows in the lists shortly after.
    m_follower = new FolderFollower(this);
    connect(&m_folder, &CurrentFolder::changedOnDisk, m_follower, &FolderFollower::changed);
    connect(m_follower, &FolderFollower::due, this, &TFmMain::followFolder);
    auto *drops = new FolderDrop(m_services.fileSystem, this);
    drops->watch(this);
    drops->watchNames(ui->MmNewName->viewport());
    connect(drops, &FolderDrop::folderDropped, this,
            qOverload<const QByteArray &>(&TFmMain::openDirectory));
    // A names file dropped on the editor is read as READFROMFILE reads the one chosen.
    connect(drops, &FolderDrop::namesFileDropped, this, [this](const QString &path) {
        runCommand(this,
                   [this, &path] { readNamesFromPath(*m_lists, path, m_services.fileSystem); });
    });
    Keyboard::openMenuWithF10(ui->MainMenu1);
    Keyboard::markFocus(ui->centralwidget);
    m_codePages = new CodePageMenu(ui->menuCodePage, this);
    // File names that are not UTF-8 read in the tags' code page; another choice re-reads
    // the folder so the list shows them in it.
    m_folder.setNamesCodePage(tagCodePage());
    connect(m_codePages, &CodePageMenu::chosen, this, [this](CodePage choice) {
        m_folder.setNamesCodePage(choice);
        m_folder.refresh();
    });
    // The kinds of file listed: another choice re-reads the folder at once.
    m_fileKinds = new FileKindsMenu(ui->menuFileKinds, this);
    m_folder.setFileKinds(m_fileKinds->choice());
    // The folders below in the list too, or not: another choice re-reads at once.
    m_subfolders = new SubfoldersChoice(ui->SUBFOLDERS, subfolders, this);
    m_folder.setSubfolders(m_subfolders->isOn());
    showOwnTexts();
    connect(m_fileKinds, &FileKindsMenu::chosen, this, [this](FileKinds kinds) {
        m_folder.setFileKinds(kinds);
        showOwnTexts();
        m_folder.refresh();
    });
    connect(m_subfolders, &SubfoldersChoice::chosen, this, [this](bool on) {
        m_folder.setSubfolders(on);
        showOwnTexts();
        m_folder.refresh();
    });
    m_languages = new LanguageMenu(ui->menuLanguage, this);
    connect(m_languages, &LanguageMenu::chosen, this, &TFmMain::languageChosen);

    // Read before the first paint, so the file counter is right when the window appears,
    // and only once: the folder asked for on the command line, else the working directory;
    // one removed since the start gives way to the home directory, so the window always
    // shows one that exists. The start-up tells of a start folder it could not open.
    if ((startFolder.isEmpty() || !m_folder.open(startFolder)) &&
        !m_folder.open(CurrentFolder::workingDirectory()))
        (void)m_folder.open(QFile::encodeName(QDir::homePath()));
    applyAvailability(BothChanged);
    updateUndoAvailability();
    Forms::centreOnScreen(this);
}

TFmMain::~TFmMain() = default;

WorkLists &TFmMain::workLists()
{
    return *m_lists;
}

UserDialogs &TFmMain::dialogs()
{
    return *m_dialogs;
}

void TFmMain::recoverInterruptedBatches()
{
    // With no batch marked as under way there is nothing to settle, and no wait cursor
    // comes and goes before the window's first paint. A journals folder that cannot be read
    // goes the whole way, which says so.
    if (const Outcome<QList<QByteArray>> marked = JournalHistory::markedBatchIds(m_services.store);
        marked && marked.value().isEmpty())
        return;
    runCommand(this, [this] {
        const FolderFollower::Hold held(*m_follower);
        const BusyCursor busy;
        const auto closeProgress = qScopeGuard([this] { m_dialogs->finishProgress(); });
        const QByteArray recovered = [this] {
            const auto paused = ownRenames(m_services.folderWatch);
            return recoverInterruptedRenames(*m_dialogs, m_services);
        }();
        if (!recovered.isEmpty())
            (void)m_folder.open(recovered);
        updateUndoAvailability();
    });
}

void TFmMain::setCompanions(TAboutDlg *about, TFmHelp *help)
{
    m_about = about;
    m_help = help;
}

CodePage TFmMain::tagCodePage() const
{
    return m_codePages->choice();
}

void TFmMain::bind(QAction *action, void (TFmMain::*handler)())
{
    bind(action, [this, handler] { (this->*handler)(); });
}

void TFmMain::bind(QAction *action, std::function<void()> handler)
{
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] {
        runCommand(this, [this, &handler] {
            // The folder is not read again under a command's feet, but after it.
            const FolderFollower::Hold held(*m_follower);
            // The wait cursor and the progress bar end before an error box can show.
            const BusyCursor busy;
            const auto closeProgress = qScopeGuard([this] { m_dialogs->finishProgress(); });
            const auto giveBackMemory = qScopeGuard(giveBackFreedMemory);
            handler();
        });
    });
}

QAction *TFmMain::commandAction(const NamesCommand &command) const
{
    for (const auto &[row, action] : m_commandActions) {
        if (row == &command)
            return action;
    }
    return nullptr;
}

bool TFmMain::openDirectory(const QByteArray &path)
{
    const Outcome<void> opened = m_folder.open(path);
    if (!opened)
        m_dialogs->error(Messages::cannotOpenFolder(QDir::toNativeSeparators(
                             m_folder.shown(CurrentFolder::absolutePath(path)))),
                         opened.failure().reason);
    return opened.ok();
}

bool TFmMain::openDirectory(const QString &path)
{
    return openDirectory(QFile::encodeName(path));
}

// A volume's root chosen in the drive selector and an entry opened in the directory list
// become the current directory; each reading of it goes to all three choosers.
void TFmMain::linkChoosers()
{
    const auto open = qOverload<const QByteArray &>(&TFmMain::openDirectory);
    connect(ui->DriveComboBox1, &DriveSelector::driveChosen, this, open);
    connect(ui->DirectoryList, &DirectoryListBox::directoryOpened, this, open);
    connect(&m_folder, &CurrentFolder::aboutToRelist, ui->FileList, &FileListBox::letGoOfFiles);
    connect(&m_folder, &CurrentFolder::listed, this, &TFmMain::showListing);
}

void TFmMain::showListing(const QByteArray &directory, const DirectoryListing &listing)
{
    ui->DriveComboBox1->showDriveOf(directory);
    ui->DirectoryList->showDirectory(directory, listing.subdirectories, m_folder.namesCodePage());
    ui->FileList->showFiles(listing.mp3Files, listing.folders);
    tellWhatListingLeftOut(directory, listing);
}

void TFmMain::tellWhatListingLeftOut(const QByteArray &directory, const DirectoryListing &listing)
{
    if (directory != m_toldOf || !m_folder.subfolders()) {
        m_toldOf = directory;
        m_toldUnreadable.clear();
        m_toldFollowedInPart = false;
    }
    if (!m_folder.watchesWholeListing() && !m_toldFollowedInPart) {
        m_toldFollowedInPart = true;
        m_dialogs->hint(Messages::foldersFollowedInPart(platform::FolderWatch::maxFoldersBelow));
    }
    if (listing.unreadable == m_toldUnreadable)
        return;
    m_toldUnreadable = listing.unreadable;
    if (listing.unreadable.isEmpty())
        return;
    QStringList shown;
    for (const QByteArray &folder : listing.unreadable)
        shown.append(QDir::toNativeSeparators(m_folder.shown(folder)));
    const QString text = Messages::foldersUnreadable(listing.unreadable.size());
    const QString details = shown.join(QLatin1Char('\n'));
    // One box for them all; at the start, once the window shows.
    if (isVisible())
        m_dialogs->warningWithDetails(text, {}, details);
    else
        QTimer::singleShot(
            0, this, [this, text, details] { m_dialogs->warningWithDetails(text, {}, details); });
}

void TFmMain::applyAvailability(int changed)
{
    const Availability a = availability(m_lists->fileCount(), m_lists->nameCount());
    for (const CounterRule &rule : counterRules) {
        if (rule.follows & changed) {
            QLabel *label = (*ui).*rule.label;
            label->setText(a.*rule.text);
            label->adjustSize();
        }
    }
    const qsizetype files = m_lists->fileCount();
    const qsizetype names = m_lists->nameCount();
    for (const auto &[command, action] : m_commandActions) {
        if (follows(*command) & changed)
            action->setEnabled(isAvailable(*command, files, names));
    }
    if (changed & BothChanged)
        ui->RENAME->setEnabled(a.rename);
    // The letter-case submenu is greyed with the four commands it holds.
    if (changed & NamesChanged) {
        const QList<QAction *> cases = ui->menuLetterCase->actions();
        ui->menuLetterCase->menuAction()->setEnabled(
            std::any_of(cases.begin(), cases.end(), [](QAction *c) { return c->isEnabled(); }));
    }
}

void TFmMain::updateUndoAvailability()
{
    ui->UNDORENAME->setEnabled(canUndoRename(m_services.store));
}

void TFmMain::showOwnTexts()
{
    if (!m_fileKinds)
        return;
    ui->Label2->setText(
        FileKindsMenu::listCaption(m_fileKinds->choice(), m_subfolders && m_subfolders->isOn()));
    ui->Label2->adjustSize();
}

// Another language: the layout's texts again, then those the window sets itself. The
// counters hold numbers alone and keep them; a hint over the names counter, in the
// language before, goes. The labels keep their places, which MainLayout holds (the title
// has room for its text in every language).
void TFmMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        Forms::fitLabels(this);
        showOwnTexts();
        ui->LbColNames->setToolTip(QString());
    }
    QMainWindow::changeEvent(event);
}

bool TFmMain::keepListingTrue(const QAction *command)
{
    if (m_folder.isStale())
        refreshListing(*m_lists, *m_dialogs, m_folder.takeChanges(), RefreshHint::WhatChanged);
    return command->isEnabled();
}

void TFmMain::followFolder()
{
    runCommand(this, [this] {
        const FolderFollower::Hold held(*m_follower);
        if (m_folder.isStale())
            refreshListing(*m_lists, *m_dialogs, m_folder.takeChanges(), RefreshHint::WhatChanged);
    });
}

void TFmMain::MmNewNameChange()
{
    ui->LbColNames->setToolTip(QString()); // a hint about the names before goes with them
    applyAvailability(NamesChanged);
}

void TFmMain::FileListChange()
{
    applyAvailability(FilesChanged);
}

// A command of the table: the listing checked against the folder first where the command
// reads the listed files, then what the window asks for (the pattern, the replacement),
// then the command itself, one change of the names.
void TFmMain::runNamesCommand(const NamesCommand &command)
{
    if (command.needs == NamesCommand::Needs::Files && !keepListingTrue(commandAction(command)))
        return;
    CommandOptions options;
    options.codePage = tagCodePage();
    if (command.name == QLatin1String("READTAGS")) {
        const std::optional<QString> pattern =
            TTagPatternDlg::execute(this, *m_lists, *m_dialogs, m_services.fileSystem,
                                    tagFieldsReader(options.codePage, m_services.fileSystem));
        if (!pattern)
            return;
        options.pattern = *pattern;
    } else if (command.name == QLatin1String("REPLACENAMES")) {
        const std::optional<TReplaceNamesDlg::Replacement> replacement = TReplaceNamesDlg::execute(
            this, *m_lists, m_services.fileSystem, selectedNameLines(ui->MmNewName));
        if (!replacement)
            return;
        options.replace = replacement->options;
        options.lines = replacement->lines;
    }
    ::runNamesCommand(command, *m_lists, *m_dialogs, m_services.fileSystem, options);
}

void TFmMain::REFRESHExecute()
{
    refreshListing(*m_lists, *m_dialogs, m_folder.takeChanges(), RefreshHint::AlsoNoChange);
}

void TFmMain::_EXITExecute()
{
    close();
}

void TFmMain::RENAMEExecute()
{
    if (!keepListingTrue(ui->RENAME))
        return;
    // The rename alone can end after any file and keep what is done.
    m_dialogs->setStoppable(true);
    const auto notStoppable = qScopeGuard([this] { m_dialogs->setStoppable(false); });
    const auto paused = ownRenames(m_services.folderWatch);
    renameBatch(*m_lists, *m_dialogs, m_services);
    updateUndoAvailability();
}

void TFmMain::UNDORENAMEExecute()
{
    const auto paused = ownRenames(m_services.folderWatch);
    undoLastRename(*m_lists, *m_dialogs, m_services);
    updateUndoAvailability();
}

void TFmMain::ABOUTExecute()
{
    if (m_about)
        m_about->exec();
}

void TFmMain::_HELPExecute()
{
    if (m_help)
        m_help->showBeside(this);
}

void TFmMain::closeEvent(QCloseEvent *event)
{
    RememberedSize::remember(this, sizeKey);
    // The secondary windows go with the main window, which ends the program.
    if (m_help)
        m_help->close();
    if (m_about)
        m_about->close();
    QMainWindow::closeEvent(event);
}
