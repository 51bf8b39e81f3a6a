#pragma once

#include <QString>

// The reason shown for a system error number. The common ones have the program's own
// Russian texts, so that a reason reads in the program's language on every machine, also
// where the system has no Russian locale; any other number gets the system's own text in
// the language of the user's locale.
QString systemErrorText(int error);
