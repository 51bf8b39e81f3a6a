#pragma once

#include <QString>

// Which commands can be started and what the two counters show, as a function of the two
// counts alone.
struct Availability {
    bool readMp3Tag = false;
    bool readTags = false; // names by a pattern of tag fields: whenever readMp3Tag
    bool readFileName = false;
    bool readFromFile = true;
    bool exit = true;
    bool addNumer = false;
    bool addExtensions = false;
    bool rename = false;
    bool about = true;
    bool help = true;
    QString filesCounter;
    QString namesCounter;

    bool operator==(const Availability &) const = default;
};

Availability availability(qsizetype fileCount, qsizetype nameCount);
