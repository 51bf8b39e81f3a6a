#pragma once

#include "core/text/codepage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QUrl;

// A folder is known by its path as the file system holds it, byte for byte: a name that is
// not UTF-8 has no exact text, and a path decoded and encoded again may lead to another
// folder whose name is the decoding ("\xff" read as U+FFFD is "\xef\xbf\xbd"). These work on
// the bytes; only what people read is decoded.

// How a folder path is shown: name by name as file names are (UTF-8 where valid, otherwise
// in page; Auto reads as Windows-1251), so one name in an old code page leaves the others
// as they are.
QString shownFolderPath(QByteArrayView path, CodePage page = CodePage::Auto);

// The path without "." and ".." entries and repeated separators, without a trailing
// separator except for the root, as QDir::cleanPath gives it for text.
QByteArray cleanFolderPath(QByteArrayView path);

// The parent of an absolute folder path, cut from the path alone (never asking the disk);
// empty for the root and for a path without a separator.
QByteArray parentFolderPath(QByteArrayView path);

// The last name of a folder path; the root itself for the root.
QByteArray folderName(QByteArrayView path);

// The path of a local file URL as the file system holds it. QUrl::toLocalFile decodes it
// as UTF-8, which turns a name that is not UTF-8 into another; the percent-encoded path
// keeps every byte.
QByteArray localPathOf(const QUrl &url);
