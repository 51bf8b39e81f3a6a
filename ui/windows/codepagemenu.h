#pragma once

#include "core/text/codepage.h"

#include <QObject>
#include <QString>

class QActionGroup;
class QMenu;

// The "Кодировка тэгов" submenu: the code page of the tags' 8-bit text, detected or chosen
// by hand, one choice at a time. The choice is remembered between runs under
// "tags/codePage" as one of "auto", "windows-1251", "koi8-r", "cp866", "windows-1252",
// "windows-1250".
class CodePageMenu : public QObject {
    Q_OBJECT

public:
    // Takes over the menu's checkable actions CODEPAGE_AUTO, CODEPAGE_1251, CODEPAGE_KOI8R,
    // CODEPAGE_866, CODEPAGE_1252 and CODEPAGE_1250 and checks the remembered one.
    explicit CodePageMenu(QMenu *menu, QObject *parent = nullptr);

    // The current choice, as remembered: Auto unless the user chose a code page.
    CodePage choice() const;
    // The remembered choice; Auto for none or one this program does not know.
    static CodePage remembered();

signals:
    // The user chose another code page (already remembered).
    void chosen(CodePage choice);

private:
    QActionGroup *m_group;
};
