#pragma once

#include "core/base/userdialogs.h"
#include "core/listing/worklists.h"
#include "core/names/patternnames.h"
#include "ui/widgets/batchprogress.h"
#include "ui/windows/currentfolder.h"

#include <QMainWindow>

#include <memory>

namespace Ui {
class TFmMain;
}
class TAboutDlg;
class TFmHelp;
class CodePageMenu;
struct Availability;

// The main window. It holds the work lists: the current directory (read once per change
// or refresh, its subdirectories shown in the directory list and its MP3 files in the file
// list), and the names list in the editor. It binds every command to its action and
// answers the core's dialogs with modal boxes titled with its caption.
class TFmMain : public QMainWindow, public WorkLists, public UserDialogs {
    Q_OBJECT

public:
    explicit TFmMain(QWidget *parent = nullptr) : TFmMain(QString(), parent) {}
    // Opens startFolder first where it is given and exists, else the working directory.
    explicit TFmMain(const QString &startFolder, QWidget *parent = nullptr);
    ~TFmMain() override;

    // The About dialog and the help window, created after the main window.
    void setCompanions(TAboutDlg *about, TFmHelp *help);

    // The code page chosen for the tags' 8-bit text in the "Кодировка тэгов" menu: "auto",
    // "windows-1251", "koi8-r", "cp866", "windows-1252" or "windows-1250".
    QString tagCodePage() const;
    // The tag fields of the listed files, read in the code page the menu gives.
    QList<TagFields> readListedTagFields(const QString &directory, const QList<ListedFile> &files,
                                         UserDialogs &dialogs) const;
    // Makes path the current directory, as choosing it in the directory list does; false,
    // with nothing changed, when path is not a directory.
    bool openDirectory(const QString &path) override;

    // WorkLists over the controls.
    QString currentDirectory() const override;
    QList<ListedFile> listedFiles() const override;
    void refreshFiles() override;
    QString namesText() const override;
    void setNamesText(const QString &text) override;
    qsizetype fileCount() const override;
    qsizetype nameCount() const override;

    // UserDialogs as modal boxes owned by this window.
    bool confirm(const QString &text, const QString &informative) override;
    bool ask(const QString &text, const QString &informative) override;
    void error(const QString &text, const QString &informative) override;
    void warning(const QString &text, const QString &informative) override;
    void information(const QString &text, const QString &informative) override;
    QString chooseTextFile(const FileFilter &filter) override;
    void progress(qsizetype done, qsizetype total) override;
    bool stopRequested() const override;
    // A tool tip over the names counter: shown at once for a while, and there on hovering
    // until the names change. A status line would take room from the fixed layout.
    void hint(const QString &text) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The action handlers.
    void READMP3TAGExecute();
    void READTAGSExecute();
    void READFILENAMEExecute();
    void READFROMFILEExecute();
    void _EXITExecute();
    void ADDNUMERExecute();
    void ADDEXTENSIONSExecute();
    void REPLACENAMESExecute();
    void CASEUPPERExecute();
    void CASELOWERExecute();
    void CASESENTENCEExecute();
    void CASETITLEExecute();
    void TRANSLITNAMESExecute();
    void STRIPNUMBERSExecute();
    void SWAPPARTSExecute();
    void RENAMEExecute();
    void UNDORENAMEExecute();
    void ABOUTExecute();
    void _HELPExecute();
    // The change handlers that apply the availability rules.
    void MmNewNameChange();
    void FileListChange();

    void bind(QAction *action, void (TFmMain::*handler)());
    void linkChoosers();
    void showListing(const QString &directory, const DirectoryListing &listing);
    void applyStartUpRule();
    void applyNameToolsRule(const Availability &a);

    std::unique_ptr<Ui::TFmMain> ui;
    CurrentFolder m_folder{this};
    TAboutDlg *m_about = nullptr;
    TFmHelp *m_help = nullptr;
    BatchProgress m_progress{this};
    CodePageMenu *m_codePages = nullptr;
};
