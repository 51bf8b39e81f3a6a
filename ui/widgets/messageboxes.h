#pragma once

#include "core/base/userdialogs.h"

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// The program's modal message boxes and its open dialog.
//
// Tests cannot click a modal box, so this has a scripted mode: every box and dialog is then
// recorded instead of shown and answered from a queue (or with its escape answer, Cancel
// for a question and OK otherwise, when the queue is empty), so a test never waits on a box.
class MessageBoxes {
public:
    struct Shown {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QString informative = {};
        bool operator==(const Shown &) const = default;
    };

    // A modal box owned by owner; returns the button pressed.
    static QMessageBox::StandardButton show(QWidget *owner, QMessageBox::Icon icon,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            const QString &informative = {});
    // The open dialog for an existing file; empty when the user cancels.
    static QString openFile(QWidget *owner, const FileFilter &filter);
    // The filter in the form QFileDialog reads: "Description (pattern pattern)".
    static QString dialogFilter(const FileFilter &filter);

    // Scripted mode, for tests.
    static void setScripted(bool scripted);
    static void answerNext(QMessageBox::StandardButton answer);
    static void chooseNextFile(const QString &path); // an empty path cancels
    // The boxes recorded since the last call, oldest first.
    static QList<Shown> takeShown();
    // The filter of the last open dialog in scripted mode.
    static FileFilter lastFilter();
    // Runs hook as each box is recorded, for a test that looks at the other windows at
    // the moment a box would appear.
    static void whenShown(std::function<void(const Shown &)> hook);
};
