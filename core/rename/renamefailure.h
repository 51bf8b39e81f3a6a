#pragma once

#include "core/base/outcome.h"

#include <QString>

// A rename that did not happen, as the user is told about it.
namespace RenameFailure {

// The details below "Не могу переименовать файл!": the file's name, the name it was to get
// and why it did not.
QString informative(const QString &oldName, const QString &newName, const Failure &failure);

} // namespace RenameFailure
