#pragma once

#include <QByteArray>
#include <QString>

// The full path of a name in a directory: a plain join, so a name is never read as a path
// of its own, even if it looks like one ("/etc/x" in "/music" is "/music//etc/x"). One
// separator only at the root.
QString joinPath(const QString &directory, const QString &name);
// The same join for the file system's bytes.
QByteArray joinPath(const QByteArray &directory, const QByteArray &name);
