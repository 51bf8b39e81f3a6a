#pragma once

#include "core/tags/tagfields.h"

#include <QString>

// Tag fields as the pattern tests need them: a tagged file with an artist, a title and
// perhaps a track, or a file with nothing but its status.
inline TagFields tagged(const QString &artist, const QString &title, const QString &track = {})
{
    TagFields f;
    f.status = TagFields::Status::Tagged;
    f[TagField::Artist] = artist;
    f[TagField::Title] = title;
    f[TagField::Track] = track;
    return f;
}

inline TagFields withStatus(TagFields::Status status)
{
    TagFields f;
    f.status = status;
    return f;
}
