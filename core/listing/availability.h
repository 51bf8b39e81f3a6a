#pragma once

#include <QString>

// Which commands can be started and what the two counters show, as a function of the two
// counts alone. The commands not named here (reading names from a file, exit, About,
// help) can always be started.
struct Availability {
    bool readMp3Tag = false;
    bool readTags = false; // names by a pattern of tag fields: whenever readMp3Tag
    bool readFileName = false;
    bool addNumer = false;
    bool addExtensions = false;
    // The names tools (replace, letter case, transliteration, track numbers, swapping
    // parts): whenever addNumer.
    bool replaceNames = false;
    bool letterCase = false;
    bool translitNames = false;
    bool stripNumbers = false;
    bool swapParts = false;
    bool rename = false;
    QString filesCounter;
    QString namesCounter;

    bool operator==(const Availability &) const = default;
};

Availability availability(qsizetype fileCount, qsizetype nameCount);
