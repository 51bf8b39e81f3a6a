#pragma once

#include "core/names/filenamerules.h"
#include "core/names/nametools.h"
#include "core/names/replaceengine.h"

#include <QDialog>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

namespace Ui {
class TReplaceNamesDlg;
}
class WorkLists;

// The dialog of the replace command: what to find (EdFind, with the last texts found in
// its drop-down) and what to put in its place (EdReplace), the options, and a live preview
// of the first lines that change, as "old → new", with the number of lines that change.
//
// Every change of the text or the options starts a new run of the replacement on a worker
// thread and stops the one before: the window stays responsive however long a run takes,
// and a runaway expression ends its run with a message under the field. OK closes the
// dialog at once, stopping a run still counting; the command then replaces in the lines
// itself, on all threads, as the menu's other tools do.
class TReplaceNamesDlg : public QDialog {
    Q_OBJECT

public:
    // How many changed lines the preview shows, and how many texts the drop-down keeps.
    static constexpr qsizetype previewCount = 10;
    static constexpr qsizetype historyCount = 10;
    // A run that takes longer than this is taken as a runaway expression.
    static constexpr int runBudgetMs = 3000;

    explicit TReplaceNamesDlg(QWidget *parent = nullptr);
    ~TReplaceNamesDlg() override;

    // The names' lines; the lines the editor's selection touches where it spans lines
    // (only then can the user choose to replace in them alone); the folder's name rules.
    void setNames(const QStringList &lines, std::optional<LineRange> selection,
                  const FileNameRules &rules);

    ReplaceOptions options() const;
    LineRange range() const;
    // Whether the run for the present text and options has ended with every line done.
    bool finished() const { return m_finished && m_result.complete(); }
    // That run's lines.
    const ReplacedLines &replaced() const { return m_result; }

    // Closes the dialog; a run still counting is stopped.
    void accept() override;
    void reject() override;
    // Keeps the dialog's size for the next time; what was typed while it closed is dropped.
    void done(int result) override;

    // What the REPLACENAMES command asks first: shows the dialog over the names list and
    // gives what to replace in which lines, as accepted with OK; nothing for Cancel. The
    // command then replaces in the lines and hands the editor the new text in one change.
    struct Replacement {
        ReplaceOptions options;
        LineRange lines;
    };
    static std::optional<Replacement> execute(QWidget *parent, const WorkLists &lists,
                                              const platform::FileSystem &fileSystem,
                                              std::optional<LineRange> selection);

protected:
    void changeEvent(QEvent *event) override;

private:
    void restart();
    void stopRun();
    void showFirstChanges(int run, const QStringList &rows, qsizetype changedSoFar);
    void showFinished(int run, ReplacedLines result, bool tooSlow);
    void showCount(qsizetype count, bool counting);
    void remember() const;
    void recall();

    std::unique_ptr<Ui::TReplaceNamesDlg> ui;
    QStringList m_lines;
    std::optional<LineRange> m_selection;
    FileNameRules m_rules;
    int m_run = 0; // the run whose results are shown; results of older runs are dropped
    std::shared_ptr<std::atomic_bool> m_stop;
    bool m_finished = false;
    ReplacedLines m_result;
    // The count shown below the preview, and whether the run was still counting.
    qsizetype m_shownCount = 0;
    bool m_counting = false;
    QThreadPool m_pool;
};
