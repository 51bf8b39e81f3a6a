#pragma once

#include "core/tags/tagfield.h"

#include <QString>

// The fields of one file's tags that a name pattern can use, each already decoded and
// taken from the first tag that has it (ID3v2, then APE, then ID3v1). A field the tags
// lack is empty. The track and the disc are as the tag gives them ("3" or "3/12"), so are
// the year ("1999" or "1999-05-01") and the genre (a name, an ID3v1 number, or "(17)").
struct TagFields : PerTagField<QString> {
    enum class Status {
        Tagged,     // at least one tag was found
        Untagged,   // the file holds no tag at all
        CannotOpen, // the file could not be opened (gone, no access, not a regular file)
    };

    Status status = Status::Untagged;

    bool operator==(const TagFields &) const = default;
};
