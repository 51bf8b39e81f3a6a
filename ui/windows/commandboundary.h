#pragma once

#include <QString>

#include <functional>

class QWidget;

// The application title: it names the program and titles the standard error box.
QString applicationTitle();

// Runs one command handler and shows an error that escapes it in a critical box titled with
// the application title; the program goes on. Qt's event loop cannot carry an exception,
// so every command is run through here and none reaches it.
void runCommand(QWidget *owner, const std::function<void()> &handler);
