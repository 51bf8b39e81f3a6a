#pragma once

class QTranslator;

// Loads Qt's Russian translation (qtbase_ru from Qt's translations folder, which the
// package depends on) into translator and installs it, so that Qt's own buttons and
// dialogs speak the program's language whatever the locale. False, with nothing
// installed, where the translation is missing.
bool installRussianPlatformTexts(QTranslator &translator);
