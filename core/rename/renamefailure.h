#pragma once

#include "core/base/outcome.h"

#include <QByteArray>
#include <QString>

// A rename that did not happen, as the user is told about it.
namespace RenameFailure {

// The details below "Не могу переименовать файл!": the file's name, the name it was to get
// and why it did not.
QString informative(const QString &oldName, const QString &newName, const Failure &failure);

// True for a failure of the folder itself rather than of the one file: a read-only file
// system, no write permission on the folder, the folder gone, an I/O error. Every further
// rename in the folder would fail the same way, so a batch stops at the first one.
bool concernsFolder(const Failure &failure, const QByteArray &folder);

} // namespace RenameFailure
