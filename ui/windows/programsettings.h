#pragma once

#include <QSettings>

// What the program remembers between runs (the last name pattern, the tags' code page), in
// the user's configuration directory: kolvane/kolvane.conf under XDG_CONFIG_HOME on Linux.
class ProgramSettings : public QSettings {
public:
    ProgramSettings() : QSettings(QStringLiteral("kolvane"), QStringLiteral("kolvane")) {}
};
