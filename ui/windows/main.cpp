#include "ui/windows/main.h"

#include "core/listing/availability.h"
#include "core/names/namelistcommands.h"
#include "core/names/nametools.h"
#include "core/rename/batchrename.h"
#include "core/tags/tagnames.h"
#include "core/tags/tagreader.h"
#include "core/text/codepage.h"
#include "core/undo/recovery.h"
#include "core/undo/undorename.h"
#include "ui/app/commandboundary.h"
#include "ui/widgets/busycursor.h"
#include "ui/widgets/messageboxes.h"
#include "ui/widgets/pairedscrolling.h"
#include "ui/windows/about.h"
#include "ui/windows/codepagemenu.h"
#include "ui/windows/editorselection.h"
#include "ui/windows/folderdrop.h"
#include "ui/windows/forms.h"
#include "ui/windows/keyboard.h"
#include "ui/windows/replacenamesdlg.h"
#include "ui/windows/tagpatterndlg.h"
#include "ui/windows/u_help.h"
#include "ui_main.h"

#include <QCloseEvent>
#include <QDir>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>

#include <malloc.h>

TFmMain::TFmMain(const QString &startFolder, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TFmMain>())
{
    ui->setupUi(this);
    // The layout places every control at a fixed spot, so the window keeps its size and
    // offers no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(Forms::programIcon());
    Forms::applyLayout(this);
    // The layout's size is the client area, below the menu bar.
    const QSize client = size();
    ui->centralwidget->setFixedSize(client);
    setFixedSize(client.width(), client.height() + ui->MainMenu1->sizeHint().height());
    ui->centralwidget->setBackgroundRole(QPalette::Button);
    // Line i of the names beside file i: one row height, one scroll position.
    new PairedScrolling(ui->MmNewName, ui->FileList);

    bind(ui->READMP3TAG, &TFmMain::READMP3TAGExecute);
    bind(ui->READTAGS, &TFmMain::READTAGSExecute);
    bind(ui->READFILENAME, &TFmMain::READFILENAMEExecute);
    bind(ui->READFROMFILE, &TFmMain::READFROMFILEExecute);
    bind(ui->_EXIT, &TFmMain::_EXITExecute);
    bind(ui->ADDNUMER, &TFmMain::ADDNUMERExecute);
    bind(ui->ADDEXTENSIONS, &TFmMain::ADDEXTENSIONSExecute);
    bind(ui->REPLACENAMES, &TFmMain::REPLACENAMESExecute);
    bind(ui->CASEUPPER, &TFmMain::CASEUPPERExecute);
    bind(ui->CASELOWER, &TFmMain::CASELOWERExecute);
    bind(ui->CASESENTENCE, &TFmMain::CASESENTENCEExecute);
    bind(ui->CASETITLE, &TFmMain::CASETITLEExecute);
    bind(ui->TRANSLITNAMES, &TFmMain::TRANSLITNAMESExecute);
    bind(ui->STRIPNUMBERS, &TFmMain::STRIPNUMBERSExecute);
    bind(ui->SWAPPARTS, &TFmMain::SWAPPARTSExecute);
    bind(ui->RENAME, &TFmMain::RENAMEExecute);
    bind(ui->UNDORENAME, &TFmMain::UNDORENAMEExecute);
    bind(ui->ABOUT, &TFmMain::ABOUTExecute);
    bind(ui->_HELP, &TFmMain::_HELPExecute);
    connect(ui->MmNewName, &QPlainTextEdit::textChanged, this, &TFmMain::MmNewNameChange);
    connect(ui->FileList, &FileListBox::changed, this, &TFmMain::FileListChange);
    linkChoosers();
    auto *drops = new FolderDrop(this);
    drops->watch(this);
    drops->watchNames(ui->MmNewName->viewport());
    connect(drops, &FolderDrop::folderDropped, this, &TFmMain::openDirectory);
    // A names file dropped on the editor is read as READFROMFILE reads the one chosen.
    connect(drops, &FolderDrop::namesFileDropped, this, [this](const QString &path) {
        runCommand(this, [this, &path] { readNamesFromPath(*this, path); });
    });
    Keyboard::openMenuWithF10(ui->MainMenu1);
    Keyboard::markFocus(ui->centralwidget);
    m_codePages = new CodePageMenu(ui->menuCodePage, this);
    // File names that are not UTF-8 read in the tags' code page; another choice re-reads
    // the folder so the list shows them in it.
    m_folder.setNamesCodePage(codePageFromName(tagCodePage()));
    connect(m_codePages, &CodePageMenu::chosen, this, [this](const QString &choice) {
        m_folder.setNamesCodePage(codePageFromName(choice));
        m_folder.refresh();
    });

    // A batch cut short by a crash is settled before the first folder is read.
    recoverInterruptedRename(*this);
    // Read before the first paint, so the file counter is right when the window appears,
    // and only once: the folder asked for on the command line, else the working directory;
    // one removed since the start gives way to the home directory, so the window always
    // shows one that exists.
    if ((startFolder.isEmpty() || !openDirectory(startFolder)) &&
        !openDirectory(QDir::currentPath()))
        openDirectory(QDir::homePath());
    applyStartUpRule();
    Forms::centreOnScreen(this);
}

TFmMain::~TFmMain() = default;

QList<TagFields> TFmMain::readListedTagFields(const QString &directory,
                                              const QList<ListedFile> &files,
                                              UserDialogs &dialogs) const
{
    QList<QByteArray> rawNames;
    rawNames.reserve(files.size());
    for (const ListedFile &file : files)
        rawNames.append(file.name);
    return readTagFields(directory, rawNames, codePageFromName(tagCodePage()), dialogs);
}

void TFmMain::setCompanions(TAboutDlg *about, TFmHelp *help)
{
    m_about = about;
    m_help = help;
}

QString TFmMain::tagCodePage() const
{
    return m_codePages->choice();
}

void TFmMain::bind(QAction *action, void (TFmMain::*handler)())
{
    connect(action, &QAction::triggered, this, [this, handler] {
        runCommand(this, [this, handler] {
            // The tag commands read on worker threads, each allocating from a heap of its
            // own; glibc keeps what they freed there and gives it back only when asked, which
            // at 100,000 files leaves tens of megabytes behind every such command.
            const auto giveBackMemory = qScopeGuard([] { ::malloc_trim(0); });
            // The wait cursor and the progress bar end before an error box can show.
            const BusyCursor busy;
            const auto closeProgress = qScopeGuard([this] { m_progress.finish(); });
            (this->*handler)();
        });
    });
}

bool TFmMain::openDirectory(const QString &path)
{
    return m_folder.open(path);
}

// A volume's root chosen in the drive selector and an entry opened in the directory list
// become the current directory; each reading of it goes to all three choosers.
void TFmMain::linkChoosers()
{
    connect(ui->DriveComboBox1, &DriveSelector::driveChosen, &m_folder, &CurrentFolder::open);
    connect(ui->DirectoryList, &DirectoryListBox::directoryOpened, &m_folder, &CurrentFolder::open);
    connect(&m_folder, &CurrentFolder::listed, this, &TFmMain::showListing);
}

void TFmMain::showListing(const QString &directory, const DirectoryListing &listing)
{
    ui->DriveComboBox1->showDriveOf(directory);
    ui->DirectoryList->showDirectory(directory, listing.subdirectories);
    ui->FileList->showFiles(listing.mp3Files);
}

void TFmMain::applyStartUpRule()
{
    const Availability a = availability(fileCount(), nameCount());
    ui->LbColFiles->setText(a.filesCounter);
    ui->LbColNames->setText(a.namesCounter);
    ui->READMP3TAG->setEnabled(a.readMp3Tag);
    ui->READTAGS->setEnabled(a.readTags);
    ui->READFILENAME->setEnabled(a.readFileName);
    ui->ADDEXTENSIONS->setEnabled(a.addExtensions);
    ui->ADDNUMER->setEnabled(a.addNumer);
    applyNameToolsRule(a);
    ui->RENAME->setEnabled(a.rename);
    ui->UNDORENAME->setEnabled(canUndoRename());
    ui->LbColFiles->adjustSize();
    ui->LbColNames->adjustSize();
}

void TFmMain::MmNewNameChange()
{
    const Availability a = availability(fileCount(), nameCount());
    ui->LbColNames->setToolTip(QString()); // a hint about the names before goes with them
    ui->LbColNames->setText(a.namesCounter);
    ui->LbColNames->adjustSize();
    ui->ADDEXTENSIONS->setEnabled(a.addExtensions);
    ui->ADDNUMER->setEnabled(a.addNumer);
    applyNameToolsRule(a);
    ui->RENAME->setEnabled(a.rename);
}

void TFmMain::applyNameToolsRule(const Availability &a)
{
    ui->REPLACENAMES->setEnabled(a.replaceNames);
    for (QAction *letterCase : {ui->CASEUPPER, ui->CASELOWER, ui->CASESENTENCE, ui->CASETITLE})
        letterCase->setEnabled(a.letterCase);
    ui->TRANSLITNAMES->setEnabled(a.translitNames);
    ui->STRIPNUMBERS->setEnabled(a.stripNumbers);
    ui->SWAPPARTS->setEnabled(a.swapParts);
}

void TFmMain::FileListChange()
{
    const Availability a = availability(fileCount(), nameCount());
    ui->LbColFiles->setText(a.filesCounter);
    ui->LbColFiles->adjustSize();
    ui->READMP3TAG->setEnabled(a.readMp3Tag);
    ui->READTAGS->setEnabled(a.readTags);
    ui->READFILENAME->setEnabled(a.readFileName);
    ui->RENAME->setEnabled(a.rename);
}

void TFmMain::READMP3TAGExecute()
{
    readMp3TagNames(*this, *this, codePageFromName(tagCodePage()));
}

void TFmMain::READTAGSExecute()
{
    TTagPatternDlg::execute(
        this, *this, *this,
        [this](const QString &directory, const QList<ListedFile> &files, UserDialogs &dialogs) {
            return readListedTagFields(directory, files, dialogs);
        });
}

void TFmMain::READFILENAMEExecute()
{
    readFileNames(*this);
}

void TFmMain::READFROMFILEExecute()
{
    readNamesFromFile(*this, *this);
}

void TFmMain::_EXITExecute()
{
    close();
}

void TFmMain::ADDNUMERExecute()
{
    addNumbers(*this);
}

void TFmMain::ADDEXTENSIONSExecute()
{
    addExtensions(*this);
}

void TFmMain::REPLACENAMESExecute()
{
    TReplaceNamesDlg::execute(this, *this, selectedNameLines(ui->MmNewName));
}

void TFmMain::CASEUPPERExecute()
{
    changeLetterCase(*this, LetterCase::Upper);
}

void TFmMain::CASELOWERExecute()
{
    changeLetterCase(*this, LetterCase::Lower);
}

void TFmMain::CASESENTENCEExecute()
{
    changeLetterCase(*this, LetterCase::Sentence);
}

void TFmMain::CASETITLEExecute()
{
    changeLetterCase(*this, LetterCase::Title);
}

void TFmMain::TRANSLITNAMESExecute()
{
    transliterateNames(*this);
}

void TFmMain::STRIPNUMBERSExecute()
{
    stripTrackNumbers(*this);
}

void TFmMain::SWAPPARTSExecute()
{
    swapNameParts(*this);
}

void TFmMain::RENAMEExecute()
{
    // The rename alone can end after any file and keep what is done.
    m_progress.setStoppable(true);
    const auto notStoppable = qScopeGuard([this] { m_progress.setStoppable(false); });
    renameBatch(*this, *this);
    ui->UNDORENAME->setEnabled(canUndoRename());
}

void TFmMain::UNDORENAMEExecute()
{
    undoLastRename(*this, *this);
    ui->UNDORENAME->setEnabled(canUndoRename());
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
    // The secondary windows go with the main window, which ends the program.
    if (m_help)
        m_help->close();
    if (m_about)
        m_about->close();
    QMainWindow::closeEvent(event);
}

QString TFmMain::currentDirectory() const
{
    return m_folder.directory();
}

QList<ListedFile> TFmMain::listedFiles() const
{
    return ui->FileList->listedFiles();
}

void TFmMain::refreshFiles()
{
    m_folder.refresh();
}

qsizetype TFmMain::fileCount() const
{
    return ui->FileList->listedFiles().size();
}

// The editor's blocks are its lines; a last line that is empty is not counted. Reading
// the block count keeps typing fast on long lists.
qsizetype TFmMain::nameCount() const
{
    const QTextDocument *document = ui->MmNewName->document();
    const int blocks = document->blockCount();
    return document->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

QString TFmMain::namesText() const
{
    // The raw text keeps every character as typed (plain text would turn no-break spaces
    // into blanks); only the block separators become line feeds.
    QString text = ui->MmNewName->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// One edit step: the user can undo a whole command at once. Only the last command stays
// undoable: every replacement keeps the removed and the inserted text in the undo history,
// some 20 MB per command at 100,000 lines, which would otherwise pile up for as long as
// the program runs.
void TFmMain::setNamesText(const QString &text)
{
    ui->MmNewName->document()->clearUndoRedoStacks();
    QTextCursor cursor(ui->MmNewName->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
}

bool TFmMain::confirm(const QString &text, const QString &informative)
{
    return MessageBoxes::show(this, QMessageBox::Warning, windowTitle(), text,
                              QMessageBox::Ok | QMessageBox::Cancel,
                              informative) == QMessageBox::Ok;
}

bool TFmMain::ask(const QString &text, const QString &informative)
{
    return MessageBoxes::show(this, QMessageBox::Question, windowTitle(), text,
                              QMessageBox::Yes | QMessageBox::No, informative) == QMessageBox::Yes;
}

void TFmMain::error(const QString &text, const QString &informative)
{
    MessageBoxes::show(this, QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok,
                       informative);
}

void TFmMain::warning(const QString &text, const QString &informative)
{
    MessageBoxes::show(this, QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok,
                       informative);
}

void TFmMain::information(const QString &text, const QString &informative)
{
    MessageBoxes::show(this, QMessageBox::Information, windowTitle(), text, QMessageBox::Ok,
                       informative);
}

QString TFmMain::chooseTextFile(const FileFilter &filter)
{
    return MessageBoxes::openFile(this, filter);
}

void TFmMain::progress(qsizetype done, qsizetype total)
{
    m_progress.report(done, total);
}

bool TFmMain::stopRequested() const
{
    return m_progress.stopRequested();
}

void TFmMain::hint(const QString &text)
{
    QLabel *counter = ui->LbColNames;
    counter->setToolTip(text);
    QToolTip::showText(counter->mapToGlobal(QPoint(0, 0)), text, counter, {}, 10000);
}
