#include "ui/windows/filekindsmenu.h"

#include "ui/windows/programsettings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

struct Choice {
    const char *action;
    FileKinds kinds;
    // The word, not the enum's number, goes into the settings; changing one makes a value saved
    // earlier fall back to Mp3Only.
    QLatin1StringView remembered;
};
constexpr Choice choices[] = {
    {"FILES_MP3", FileKinds::Mp3Only, "mp3"_L1},
    {"FILES_AUDIO", FileKinds::Audio, "audio"_L1},
};

QString settingsKey()
{
    return u"listing/fileKinds"_s;
}

} // namespace

FileKindsMenu::FileKindsMenu(QMenu *menu, QObject *parent)
    : QObject(parent), m_group(new QActionGroup(this))
{
    m_group->setExclusive(true);
    const FileKinds current = remembered();
    for (const Choice &c : choices) {
        QAction *action = nullptr;
        for (QAction *item : menu->actions()) {
            if (item->objectName() == QLatin1String(c.action))
                action = item;
        }
        // Both choices are in the menu's layout; a missing one is a build fault.
        if (!action)
            qFatal("the file kinds menu lacks %s", c.action);
        action->setCheckable(true);
        action->setData(int(c.kinds));
        action->setChecked(c.kinds == current);
        m_group->addAction(action);
    }
    connect(m_group, &QActionGroup::triggered, this, [this](QAction *action) {
        const auto kinds = FileKinds(action->data().toInt());
        for (const Choice &c : choices) {
            if (c.kinds == kinds)
                ProgramSettings().setValue(settingsKey(), QString(c.remembered));
        }
        emit chosen(kinds);
    });
}

FileKinds FileKindsMenu::choice() const
{
    const QAction *checked = m_group->checkedAction();
    // Mp3Only also when nothing is checked.
    return checked ? FileKinds(checked->data().toInt()) : FileKinds::Mp3Only;
}

FileKinds FileKindsMenu::remembered()
{
    // A setting never written reads as an empty string, which matches no row and so gives Mp3Only.
    const QString value = ProgramSettings().value(settingsKey()).toString();
    for (const Choice &c : choices) {
        if (value == c.remembered)
            return c.kinds;
    }
    return FileKinds::Mp3Only;
}

QString FileKindsMenu::listCaption(FileKinds kinds, bool subfolders)
{
    if (subfolders)
        return kinds == FileKinds::Mp3Only ? tr("Выбранные файлы (с вложенными папками)")
                                           : tr("Звуковые файлы (с вложенными папками)");
    return kinds == FileKinds::Mp3Only ? tr("Выбранные файлы")
                                       : tr("Выбранные файлы (все звуковые)");
}
