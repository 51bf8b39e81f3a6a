/*
 * Ties a menu's actions to code pages through one table, which pairs an action's object name with
 * its page. The constructor checks the action of the stored page; a later click stores the new
 * page's name first and then emits chosen(), so a receiver that calls remembered() or choice()
 * already gets the new value.
 */
#include "ui/windows/codepagemenu.h"

#include "core/text/codepage.h"
#include "ui/windows/programsettings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>

namespace {

struct Choice {
    const char *action;
    CodePage page;
};
constexpr Choice choices[] = {
    {"CODEPAGE_AUTO", CodePage::Auto},        {"CODEPAGE_1251", CodePage::Windows1251},
    {"CODEPAGE_KOI8R", CodePage::Koi8R},      {"CODEPAGE_866", CodePage::Cp866},
    {"CODEPAGE_1252", CodePage::Windows1252}, {"CODEPAGE_1250", CodePage::Windows1250},
};

QString settingsKey()
{
    return QLatin1String(codePageSettingsKey);
}

} // namespace

CodePageMenu::CodePageMenu(QMenu *menu, QObject *parent)
    : QObject(parent), m_group(new QActionGroup(this))
{
    m_group->setExclusive(true);
    const CodePage current = remembered();
    // Kept in one variable, since find_if needs both its iterators from the same list.
    const QList<QAction *> items = menu->actions();
    for (const Choice &c : choices) {
        const auto found = std::find_if(items.begin(), items.end(), [&](const QAction *item) {
            return item->objectName() == QLatin1String(c.action);
        });
        // Every choice is in the menu's layout; a missing one is a build fault.
        if (found == items.end())
            qFatal("the code page menu lacks %s", c.action);
        QAction *action = *found;
        action->setCheckable(true);
        action->setData(QVariant::fromValue(c.page));
        action->setChecked(current == c.page);
        m_group->addAction(action);
    }
    // Connected to triggered, which a click emits and setChecked() does not, so restoring the
    // choice above neither writes the setting nor emits chosen().
    connect(m_group, &QActionGroup::triggered, this, [this](QAction *action) {
        const auto page = action->data().value<CodePage>();
        ProgramSettings().setValue(settingsKey(), codePageName(page));
        emit chosen(page);
    });
}

CodePage CodePageMenu::choice() const
{
    const QAction *checked = m_group->checkedAction();
    // Auto stands in when no action is checked.
    return checked ? checked->data().value<CodePage>() : CodePage::Auto;
}

CodePage CodePageMenu::remembered()
{
    // The core's names, so that an unknown value reads as automatic detection.
    return codePageFromName(ProgramSettings().value(settingsKey()).toString());
}
