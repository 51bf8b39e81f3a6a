#pragma once

// Sends what the program remembers and keeps (QSettings, QStandardPaths) to fresh
// directories of this test run, never to the user's own. Call it before the application
// object exists, e.g. with Q_CONSTRUCTOR_FUNCTION(isolateUserFiles) in a suite's source.
void isolateUserFiles();
