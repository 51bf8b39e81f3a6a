#pragma once

#include <QString>

#include <functional>

class QWidget;

// The application title: it names the program and titles the standard error box.
QString applicationTitle();

// Runs one command handler. An error that escapes it is shown in the standard error box
// (a critical box titled with the application title, holding the error's message) and the
// program goes on: no exception ever reaches Qt's event loop.
void runCommand(QWidget *owner, const std::function<void()> &handler);
