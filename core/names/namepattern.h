#pragma once

#include "core/tags/tagfields.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A name pattern such as "{track} - {artist} - {title}": literal text and fields in braces.
// The fields are the tag fields ({artist} {title} {album} {track} {disc} {year} {genre},
// from tagFieldTable), {filename} and {folder} (the name of the file's own folder), written
// in any letter case. Anything else in braces ("{x}")
// and a brace without its partner stay literal text, exactly as typed; such a pattern has a
// problem (problem()), which the pattern dialog shows, taking no pattern that has one.
//
// Literal text goes with the fields around it, so a missing field takes its separator
// along. Between two fields that both have text, the literal just before the later one
// stands; the literal before the first field stands when that field has text, and the
// literal after the last field when that one has text. So "{track} - {artist} - {title}"
// gives "Artist - Title" without a track and "03 - Title" without an artist, and
// "{artist} ({year})" gives "Artist" without a year. A pattern without any field is its
// literal text. Field text is trimmed of codes 32 and below; a field of blanks is missing.
class NamePattern {
public:
    explicit NamePattern(const QString &pattern);

    // The name for one file: its tag fields, its present name without the extension and the
    // name of its folder. Every field a tag lacks is empty, and a file without any tag has
    // only {filename} and {folder}; a file that cannot be opened gives an empty name. Where no
    // field gives text, neither does the literal text around them: the name is empty
    // (patternNameLines gives such a file its own name). The name is not yet made fit for a file
    // system (see FileNameRules).
    QString apply(const TagFields &fields, const QString &fileName,
                  const QString &folderName = {}) const;

    // What is most likely a typing mistake, the first of them in the pattern: a word in braces
    // that names no field ("{artst}"), a brace opened and not closed before the end or before
    // the next one opens ("{title", "{ti{tle}"), a closing brace that closes nothing.
    struct Problem {
        enum class Kind { UnknownField, UnclosedBrace, StrayClosingBrace };
        Kind kind;
        qsizetype position; // of its first character, counted from 0
        QString text;       // the field in braces as written, or the brace
    };
    const std::optional<Problem> &problem() const { return m_problem; }

    // A field as written in a pattern: "{artist}", "{filename}", "{folder}".
    static QString placeholder(TagField field);
    static QString fileNamePlaceholder();
    static QString folderPlaceholder();

    // A field in braces: a tag field, the file's present name or its folder's name.
    struct Field {
        enum class Kind : quint8 { Tag, FileName, Folder };
        Kind kind = Kind::Tag;
        TagField tag = TagField::Artist;
    };

private:
    // literals has one entry more than fields: the text before each field, then the text
    // after the last one.
    QList<Field> m_fields;
    QStringList m_literals;
    std::optional<Problem> m_problem;
};
