#pragma once

#include "core/base/userdialogs.h"

#include <QList>
#include <QMessageBox>
#include <QString>

#include <utility>

class QWidget;

// What a message box may show besides its texts: details the user unfolds, and a check box,
// unticked, whose state comes back in ticked.
struct MessageBoxExtras {
    QString details;
    QString checkBoxText;
    bool *ticked = nullptr;
    // Texts of the program's own for some of the box's buttons.
    QList<std::pair<QMessageBox::StandardButton, QString>> buttonTexts = {};
    // The button Enter presses, where the box's own choice will not do.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// The program's modal message boxes and its open dialog.
class MessageBoxes {
public:
    // A modal box owned by owner; returns the button pressed.
    static QMessageBox::StandardButton show(QWidget *owner, QMessageBox::Icon icon,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            const QString &informative = {},
                                            const MessageBoxExtras &extras = {});
    // The open dialog for an existing file; empty when the user cancels.
    static QString openFile(QWidget *owner, const FileFilter &filter);
    // The filter in the form QFileDialog reads: "Description (pattern pattern)".
    static QString dialogFilter(const FileFilter &filter);
};
