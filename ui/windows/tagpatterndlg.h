#pragma once

#include "core/names/filenamerules.h"
#include "core/names/namepattern.h"
#include "core/names/patternnames.h"
#include "core/platform/filesystem.h"
#include "core/tags/tagfields.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace Ui {
class TTagPatternDlg;
}
class UserDialogs;
class WorkLists;

// The dialog of the pattern command: the pattern in EdPattern, a button that inserts each
// field at the cursor, and a preview of the names the pattern gives for the first listed
// files ("без тэгов" beside a file that keeps its name for want of tag text). A field it does
// not know or a brace without its partner is said under the field, and OK waits until it is
// mended. The field's drop-down holds the last patterns accepted, newest first, and the
// default "{artist} - {title}"; the dialog starts with the newest and remembers the pattern
// when the user presses OK. It can be made larger, the preview taking the room, and opens
// at the size it last had.
class TTagPatternDlg : public QDialog {
    Q_OBJECT

public:
    // How many of the listed files the preview shows, and how many patterns the drop-down
    // keeps besides the default.
    static constexpr qsizetype previewCount = 10;
    static constexpr qsizetype historyCount = 10;

    explicit TTagPatternDlg(QWidget *parent = nullptr);
    ~TTagPatternDlg() override;

    // The files the preview shows (their names), with their tag fields and their folder's
    // name rules; where given, the names of their folders ({folder}) and the files as the
    // file list shows them (their paths below the chosen folder), else their names.
    void setSamples(const QStringList &files, const QList<TagFields> &fields,
                    const FileNameRules &rules, const QStringList &folders = {},
                    const QStringList &shownFiles = {});
    QString pattern() const;
    // Inserts a field in braces ("{artist}") at the cursor, in place of any selection.
    void insertField(const QString &placeholder);

    void accept() override;
    void done(int result) override;

    static QString defaultPattern() { return QStringLiteral("{artist} - {title}"); }
    // The patterns accepted, newest first, at most historyCount of them.
    static QStringList rememberedPatterns();

    // What the READTAGS command asks first: reads the tags of the first listed files for
    // the preview, shows the dialog and gives the pattern accepted with OK, which the
    // command then fills the names list by, made fit for the folder's file system as
    // fileSystem names it; nothing for Cancel.
    static std::optional<QString> execute(QWidget *parent, const WorkLists &lists,
                                          UserDialogs &dialogs,
                                          const platform::FileSystem &fileSystem,
                                          const TagFieldsReader &reader);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showPreview();
    void showProblem();

    std::unique_ptr<Ui::TTagPatternDlg> ui;
    QStringList m_files;
    QStringList m_folders;
    QStringList m_shownFiles;
    QList<TagFields> m_fields;
    FileNameRules m_rules;
};
