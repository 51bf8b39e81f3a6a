#pragma once

#include <QChar>
#include <QMultiMap>
#include <QString>

class QWidget;

// The Alt+letter marks in a window: the text of each button and check box, and of each
// label that leads to a control, by its marked letter in lower case. Texts without a mark
// are left out; a letter that comes twice is a clash.
QMultiMap<QChar, QString> mnemonicsOf(const QWidget *window);
// The marked letter of text ('&' before it), or a null character.
QChar mnemonicOf(const QString &text);
