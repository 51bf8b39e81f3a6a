/*
 * Turns actions already present in a menu into an exclusive choice of code page, kept in the
 * program settings. The constructor finds the actions by object name, gives each its settings
 * value as data and checks the remembered one. A later trigger saves that value and then emits it.
 */
#include "ui/codepagemenu.h"

#include "ui/programsettings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>

namespace {

const QString codePageKey = QStringLiteral("tags/codePage");
// Must stay one of the values in choices, or the fallback would leave no action checked.
const QString automatic = QStringLiteral("auto");

struct Choice {
    const char *action;
    const char *value;
};
constexpr Choice choices[] = {
    {"CODEPAGE_AUTO", "auto"}, {"CODEPAGE_1251", "windows-1251"}, {"CODEPAGE_KOI8R", "koi8-r"},
    {"CODEPAGE_866", "cp866"}, {"CODEPAGE_1252", "windows-1252"}, {"CODEPAGE_1250", "windows-1250"},
};

bool isKnown(const QString &value)
{
    for (const Choice &c : choices) {
        if (value == QLatin1String(c.value))
            return true;
    }
    return false;
}

} // namespace

CodePageMenu::CodePageMenu(QMenu *menu, QObject *parent)
    : QObject(parent), m_group(new QActionGroup(this))
{
    m_group->setExclusive(true);
    const QString current = remembered();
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
        action->setData(QLatin1String(c.value));
        action->setChecked(current == QLatin1String(c.value));
        m_group->addAction(action);
    }
    // Only triggered is connected, which setChecked does not emit, so restoring the remembered
    // choice above neither writes the setting nor signals.
    connect(m_group, &QActionGroup::triggered, this, [this](QAction *action) {
        ProgramSettings().setValue(codePageKey, action->data().toString());
        emit chosen(action->data().toString());
    });
}

QString CodePageMenu::choice() const
{
    const QAction *checked = m_group->checkedAction();
    return checked ? checked->data().toString() : automatic;
}

QString CodePageMenu::remembered()
{
    const QString value = ProgramSettings().value(codePageKey).toString();
    // A setting that is absent or not in the table counts as automatic, so one action always
    // starts checked.
    return isKnown(value) ? value : automatic;
}
