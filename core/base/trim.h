#pragma once

#include <QByteArray>
#include <QString>

// Removes from both ends every character whose code is 32 or less: blanks, tabs, line
// breaks and the other control characters. Characters inside are left alone.
QString trimControl(const QString &text);
QByteArray trimControl(const QByteArray &bytes);
