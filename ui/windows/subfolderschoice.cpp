/*
 * Links a checkable action to a stored flag: the flag or askedAtStart sets the first check, and
 * later clicks write the flag back.
 */
#include "ui/windows/subfolderschoice.h"

#include "ui/windows/programsettings.h"

#include <QAction>

namespace {

QString settingsKey()
{
    return QStringLiteral("listing/subfolders");
}

} // namespace

SubfoldersChoice::SubfoldersChoice(QAction *action, bool askedAtStart, QObject *parent)
    : QObject(parent), m_action(action)
{
    m_action->setCheckable(true);
    m_action->setChecked(askedAtStart || remembered());
    // triggered, not toggled: the check set here is no choice of the user's.
    connect(m_action, &QAction::triggered, this, [this](bool on) {
        // Written before the signal goes out, so a slot that calls remembered() already reads the
        // new value.
        ProgramSettings().setValue(settingsKey(), on);
        emit chosen(on);
    });
}

bool SubfoldersChoice::isOn() const
{
    return m_action->isChecked();
}

bool SubfoldersChoice::remembered()
{
    return ProgramSettings().value(settingsKey(), false).toBool();
}
