#pragma once

#include <QByteArray>
#include <QByteArrayView>

// What names a rename takes. Names the user typed are held to isUnsafeFileName; a name
// taken back by undo only to isListableName.

// True for a name that could leave the directory or that no file system accepts.
bool isUnsafeFileName(const QByteArray &name);
// True for a name a directory can list: a backslash is still a name Linux holds; only the
// empty name, "." and "..", a separator and NUL are not.
bool isListableName(const QByteArray &name);

// True for two names that differ in letter case only.
bool isCaseOnlyChange(const QByteArray &oldName, const QByteArray &newName);

// The name in one letter case, as a file system that does not tell case apart compares
// names: two names that differ in letter case only give the same bytes.
QByteArray foldedCase(QByteArrayView name);
