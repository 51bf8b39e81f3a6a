#pragma once

#include "core/base/userdialogs.h"
#include "core/listing/worklists.h"
#include "core/names/patternnames.h"
#include "core/platform/services.h"
#include "translations/desktoplanguage.h"
#include "ui/widgets/batchprogress.h"
#include "ui/windows/currentfolder.h"

#include <QMainWindow>

#include <functional>
#include <memory>

namespace Ui {
class TFmMain;
}
class TAboutDlg;
class TFmHelp;
class CodePageMenu;
class FileKindsMenu;
class SubfoldersChoice;
class LanguageMenu;
class FolderFollower;
class WindowDialogs;
class WindowWorkLists;
struct NamesCommand;

// The main window: its controls and the handlers of its actions. The current directory is
// read once per change or refresh, its subdirectories shown in the directory list and its
// MP3 files in the file list; the names list is the editor's text. The window hands the
// core its work lists and its dialogs, two objects it owns, and applies the availability
// rules whenever either list changes.
class TFmMain : public QMainWindow {
    Q_OBJECT

public:
    // Opens startFolder (its path's bytes) first where it is given and can be read, else the
    // working directory; with its subfolders where subfolders asks for them, else as the
    // "Данные" menu remembers. Every command reaches the system through services, which
    // outlive the window, and so does the drive selector; the progress window of long
    // commands reads the time from clock.
    TFmMain(const platform::Services &services, const QByteArray &startFolder, ElapsedClock clock,
            bool subfolders = false, QWidget *parent = nullptr);
    ~TFmMain() override;

    // The About dialog and the help window, created after the main window.
    void setCompanions(TAboutDlg *about, TFmHelp *help);
    // Settles the rename batches a crash cut short (recovery.h), once the window is shown:
    // their folders may not answer. The window then shows the folder of the newest one
    // recovered.
    void recoverInterruptedBatches();

    // The work lists over the controls, and the dialogs the commands show.
    WorkLists &workLists();
    UserDialogs &dialogs();

    // The code page chosen for the tags' 8-bit text in the "Кодировка тэгов" menu.
    CodePage tagCodePage() const;
    // Makes path (its bytes) the current directory, as choosing it in the directory list
    // does; where it cannot be read as a directory, says so in a box and gives false with
    // nothing changed.
    bool openDirectory(const QByteArray &path);
    // The same for a path given as text, which the system holds as its UTF-8 bytes.
    bool openDirectory(const QString &path);

signals:
    // The user chose the language in the "Язык / Language" menu (already remembered); the
    // program installs its translations, and every window puts its texts again.
    void languageChosen(Language language);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The action handlers: the commands of the table (commandtable.h) through one, the
    // others each through its own.
    void runNamesCommand(const NamesCommand &command);
    void REFRESHExecute();
    void _EXITExecute();
    void RENAMEExecute();
    void UNDORENAMEExecute();
    void ABOUTExecute();
    void _HELPExecute();
    // The change handlers that apply the availability rules.
    void MmNewNameChange();
    void FileListChange();

    void bind(QAction *action, void (TFmMain::*handler)());
    void bind(QAction *action, std::function<void()> handler);
    // The menu item of a command of the table: the action of its name in the layout.
    QAction *commandAction(const NamesCommand &command) const;
    void linkChoosers();
    void showListing(const QByteArray &directory, const DirectoryListing &listing);
    // What a listing with the subfolders left out: the folders it could not read (one box,
    // not again for the same ones), and once per folder that the watch follows only part.
    void tellWhatListingLeftOut(const QByteArray &directory, const DirectoryListing &listing);
    // The counters and the commands that follow the lists changed (a mask of
    // ListChange), from the two counts.
    void applyAvailability(int changed);
    // Reads from the journal whether there is a batch to take back.
    void updateUndoAvailability();
    // The texts the window sets itself, beside those of its layout: the file list's caption.
    void showOwnTexts();
    // Reads the folder again where another program changed it, the names kept beside
    // their files; before a command that relies on the listing. False where the command is
    // no longer available afterwards.
    bool keepListingTrue(const QAction *command);
    // The same when the watch saw a change, as a command of its own.
    void followFolder();

    platform::Services m_services;
    std::unique_ptr<Ui::TFmMain> ui;
    CurrentFolder m_folder{m_services.fileSystem, m_services.folderWatch, this};
    FolderFollower *m_follower = nullptr;
    std::unique_ptr<WindowWorkLists> m_lists;
    std::unique_ptr<WindowDialogs> m_dialogs;
    TAboutDlg *m_about = nullptr;
    TFmHelp *m_help = nullptr;
    CodePageMenu *m_codePages = nullptr;
    FileKindsMenu *m_fileKinds = nullptr;
    SubfoldersChoice *m_subfolders = nullptr;
    // What was told of the listings of the folder last told of.
    QByteArray m_toldOf;
    QList<QByteArray> m_toldUnreadable;
    bool m_toldFollowedInPart = false;
    LanguageMenu *m_languages = nullptr;
    // The menu item of each command of the table, in the table's order.
    QList<std::pair<const NamesCommand *, QAction *>> m_commandActions;
};
