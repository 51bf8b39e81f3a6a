#pragma once

#include <QString>

// The fields of one file's tags that a name pattern can use, each already decoded and
// taken from the first tag that has it (ID3v2, then APE, then ID3v1). A field the tags
// lack is empty.
struct TagFields {
    enum class Status {
        Tagged,     // at least one tag was found
        Untagged,   // the file holds no tag at all
        CannotOpen, // the file could not be opened (gone, no access, not a regular file)
    };

    Status status = Status::Untagged;
    QString artist;
    QString title;
    QString album;
    QString track; // as the tag gives it, e.g. "3" or "3/12"
    QString disc;  // as the tag gives it, e.g. "1/2"
    QString year;  // as the tag gives it, e.g. "1999" or "1999-05-01"
    QString genre; // as the tag gives it: a name, an ID3v1 number, or "(17)"

    bool operator==(const TagFields &) const = default;
};
