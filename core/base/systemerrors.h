#pragma once

#include <QString>

// The reason shown for a system error number. The common ones have the program's own
// texts, translated as its other texts are, so that a reason reads in the program's language
// on every machine, also where the system has no locale of that language; any other number
// gets the system's own text in the language of the user's locale.
QString systemErrorText(int error);
