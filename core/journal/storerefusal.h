#pragma once

#include "core/base/outcome.h"

#include <QByteArray>

namespace platform {
class FileStore;
}

// Whether the store refused its folder or one of its files as not the user's alone (a
// symbolic link in their place, a folder or file of another user, a file others may write).
bool isStoreRefusal(const Failure &failure);

// The failure of the store with such a refusal in the user's words, naming the folder or
// the file name; any other failure as it is.
Failure wordStoreRefusal(Failure failure, const platform::FileStore &store, const QByteArray &name);
