#pragma once

#include "core/platform/posixfilestore.h"

// The store the program keeps its journals in, as the program names it: the folder
// "journals" of the local data folder of the application "Kolvane", in the suite's home.
platform::PosixFileStore &programStore();

// Removes every journal, marks file and record of that store.
void clearProgramStore();
