#pragma once

#include <QString>

// The start-up benchmark: the main window created and shown with an empty journal history
// and with a full one (every kept journal, of 10,000 pairs each, finished or undone), in
// alternation, in a data folder of its own under parent. Prints the medians and their ratio.
int runStartupBench(const QString &parent, int runs);
