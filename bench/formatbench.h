#pragma once

#include <QString>

// The sound formats benchmark: each format's worst case (a 100 MB file of zeros under its
// extension, and one whose header is the format's but whose structures never end), the
// listing of 100,000 files of mixed formats against as many MP3 files, and READTAGS over
// them against a one-by-one TagLib::FileRef loop, warm and cold (cold needs the right to
// write /proc/sys/vm/drop_caches). Copies the fixtures in fixtureDirectory. Prints Markdown.
int runFormatBench(const QString &parent, const QString &fixtureDirectory, int files, int runs);
