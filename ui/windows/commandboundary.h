#pragma once

#include <QString>

#include <functional>

class QWidget;

// The application title: it names the program and titles the standard error box.
QString applicationTitle();

// Shows a command's error in the standard error box: a critical box titled with the
// application title, holding the error's message.
void showCommandError(QWidget *owner, const QString &message);

// Runs one command handler and shows an error that escapes it in the standard error box;
// the program goes on. Qt's event loop cannot carry an exception,
// so every command is run through here and none reaches it.
void runCommand(QWidget *owner, const std::function<void()> &handler);
