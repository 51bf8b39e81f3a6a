#pragma once

#include <QString>

// The tag fields of a folder of sixteen sparse files of 1 GB each whose tags declare sizes
// a reader believing them would allocate (APE footers declaring up to the whole file, ID3v2
// headers declaring 256 MB), and big tags within the bounds (ID3v2 of 60 and 63 MB, APE of
// 15 MB) that must still be read: prints each pass's time and the process's peak memory.
int runLyingTagBench(const QString &parent, int runs);
