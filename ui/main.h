#pragma once

#include "core/userdialogs.h"
#include "core/worklists.h"
#include "ui/widgets/batchprogress.h"

#include <QMainWindow>

#include <memory>

namespace Ui {
class TFmMain;
}
class TAboutDlg;
class TFmHelp;

// The main window. Its controls hold the work lists: the directory list the current
// directory, the file list the MP3 files found there, the editor the names list. It binds
// every command to its action and answers the core's dialogs with modal boxes titled with
// its caption.
class TFmMain : public QMainWindow, public WorkLists, public UserDialogs {
    Q_OBJECT

public:
    explicit TFmMain(QWidget *parent = nullptr);
    ~TFmMain() override;

    // The About dialog and the help window, created after the main window.
    void setCompanions(TAboutDlg *about, TFmHelp *help);
    // Makes folder the current directory, as opening it in the directory list does: from
    // the command line, a drop. False, with nothing changed, when it is not a folder.
    bool openFolder(const QString &folder);

    // WorkLists over the controls.
    QString currentDirectory() const override;
    QStringList files() const override;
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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The action handlers.
    void READMP3TAGExecute();
    void READFILENAMEExecute();
    void READFROMFILEExecute();
    void _EXITExecute();
    void ADDNUMERExecute();
    void ADDEXTENSIONSExecute();
    void RENAMEExecute();
    void ABOUTExecute();
    void _HELPExecute();
    // The change handlers that apply the availability rules.
    void MmNewNameChange();
    void FileListChange();

    void bind(QAction *action, void (TFmMain::*handler)());
    void linkChoosers();
    void applyStartUpRule();

    std::unique_ptr<Ui::TFmMain> ui;
    TAboutDlg *m_about = nullptr;
    TFmHelp *m_help = nullptr;
    BatchProgress m_progress{this};
};
