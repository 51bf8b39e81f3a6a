#include "ui/windows/languagemenu.h"

#include "ui/windows/programsettings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Choice {
    const char *action;
    std::optional<Language> language; // none: the desktop's
    QLatin1StringView remembered;
};
const Choice choices[] = {
    {"LANGUAGE_SYSTEM", std::nullopt, "system"_L1},
    {"LANGUAGE_RU", Language::Russian, "ru"_L1},
    {"LANGUAGE_EN", Language::English, "en"_L1},
};

QString settingsKey()
{
    return u"ui/language"_s;
}

const Choice &rememberedChoice()
{
    const QString value = ProgramSettings().value(settingsKey()).toString();
    for (const Choice &c : choices) {
        if (value == c.remembered)
            return c;
    }
    return choices[0];
}

Language languageOf(const Choice &choice)
{
    return choice.language.value_or(desktopLanguage());
}

} // namespace

LanguageMenu::LanguageMenu(QMenu *menu, QObject *parent)
    : QObject(parent), m_group(new QActionGroup(this))
{
    m_group->setExclusive(true);
    const Choice &current = rememberedChoice();
    for (const Choice &c : choices) {
        QAction *action = nullptr;
        for (QAction *item : menu->actions()) {
            if (item->objectName() == QLatin1String(c.action))
                action = item;
        }
        // Every choice is in the menu's layout; a missing one is a build fault.
        if (!action)
            qFatal("the language menu lacks %s", c.action);
        action->setCheckable(true);
        action->setData(QString(c.remembered));
        action->setChecked(&c == &current);
        m_group->addAction(action);
    }
    connect(m_group, &QActionGroup::triggered, this, [this](QAction *action) {
        const QString remembered = action->data().toString();
        ProgramSettings().setValue(settingsKey(), remembered);
        for (const Choice &c : choices) {
            if (remembered == c.remembered)
                emit chosen(languageOf(c));
        }
    });
}

Language LanguageMenu::rememberedLanguage()
{
    return languageOf(rememberedChoice());
}
