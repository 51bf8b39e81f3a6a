#pragma once

#include <QList>
#include <QString>

// The tag reading benchmark: one-by-one reads against the parallel tag commands, warm and
// cold, on generated folders (ID3v2 and ID3v1 tags; with a 100 KB cover picture; with no
// ID3 header at all). Prints a Markdown table; cold rows need the right to write
// /proc/sys/vm/drop_caches and are skipped with a note otherwise.
int runTagBench(const QString &parent, const QList<int> &sizes, int runs);
