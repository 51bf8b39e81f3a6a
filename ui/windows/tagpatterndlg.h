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

namespace Ui {
class TTagPatternDlg;
}
class UserDialogs;
class WorkLists;

// The dialog of the pattern command: the pattern in EdPattern, a button that inserts each
// field at the cursor, and a preview of the names the pattern gives for the first listed
// files ("без тэгов" beside a file that keeps its name for want of tag text). It starts with the
// last pattern accepted (or "{artist} - {title}") and remembers the pattern when the user presses
// OK.
class TTagPatternDlg : public QDialog {
    Q_OBJECT

public:
    // How many of the listed files the preview shows.
    static constexpr qsizetype previewCount = 10;

    explicit TTagPatternDlg(QWidget *parent = nullptr);
    ~TTagPatternDlg() override;

    // The files the preview shows, with their tag fields and their folder's name rules.
    void setSamples(const QStringList &files, const QList<TagFields> &fields,
                    const FileNameRules &rules);
    QString pattern() const;
    // Inserts a field in braces ("{artist}") at the cursor, in place of any selection.
    void insertField(const QString &placeholder);

    void accept() override;

    static QString defaultPattern() { return QStringLiteral("{artist} - {title}"); }
    // The last pattern accepted, or the default.
    static QString rememberedPattern();

    // The whole READTAGS command: reads the tags of the first listed files for the
    // preview, shows the dialog and, on OK, fills the names list by the pattern, made fit
    // for the folder's file system as fileSystem names it. Cancel changes nothing.
    static void execute(QWidget *parent, WorkLists &lists, UserDialogs &dialogs,
                        const platform::FileSystem &fileSystem, const TagFieldsReader &reader);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showPreview();

    std::unique_ptr<Ui::TTagPatternDlg> ui;
    QStringList m_files;
    QList<TagFields> m_fields;
    FileNameRules m_rules;
};
