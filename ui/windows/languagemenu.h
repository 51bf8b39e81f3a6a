#pragma once

#include "translations/desktoplanguage.h"

#include <QObject>

class QActionGroup;
class QMenu;

// The "Язык / Language" submenu of "Помощь": the language of the desktop (the default),
// Russian or English, one choice at a time. The choice is remembered between runs under
// "ui/language" as "system", "ru" or "en".
class LanguageMenu : public QObject {
    Q_OBJECT

public:
    // Takes over the menu's checkable actions LANGUAGE_SYSTEM, LANGUAGE_RU and LANGUAGE_EN
    // and checks the remembered one.
    explicit LanguageMenu(QMenu *menu, QObject *parent = nullptr);

    // The language the remembered choice stands for: the desktop's (desktopLanguage) unless
    // the user chose one.
    static Language rememberedLanguage();

signals:
    // The user chose another language (already remembered).
    void chosen(Language language);

private:
    QActionGroup *m_group;
};
