#pragma once

#include "core/tagfields.h"

#include <QList>
#include <QString>
#include <QStringList>

class UserDialogs;

// Reads the tag fields of the named files one after the other with TagLib, read-only and
// without the audio properties: each field from the first tag that has it, in the order
// ID3v2, APE, ID3v1. 8-bit ID3v1 text is decoded as the tag command decodes it. Reports
// progress for every file.
QList<TagFields> readTagFieldsOneByOne(const QString &directory, const QStringList &files,
                                       UserDialogs &dialogs);

// The same for one file.
TagFields readTagFieldsOfFile(const QString &path);
