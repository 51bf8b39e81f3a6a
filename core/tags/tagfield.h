#pragma once

#include <QString>

#include <array>
#include <cstddef>

// The fields of a tag that names are made of.
enum class TagField : quint8 { Artist, Title, Album, Track, Disc, Year, Genre };

struct TagFieldInfo {
    TagField field;
    const char *name; // as a name pattern writes it in braces, "{artist}"
};

// The one list of the tag fields, in the order the pattern dialog offers them: the fields of
// one file's tags, the fields of a name pattern and the dialog's buttons are all made from it.
inline constexpr std::array tagFieldTable{
    TagFieldInfo{TagField::Artist, "artist"}, TagFieldInfo{TagField::Title, "title"},
    TagFieldInfo{TagField::Album, "album"},   TagFieldInfo{TagField::Track, "track"},
    TagFieldInfo{TagField::Disc, "disc"},     TagFieldInfo{TagField::Year, "year"},
    TagFieldInfo{TagField::Genre, "genre"},
};
inline constexpr std::size_t tagFieldCount = tagFieldTable.size();

static_assert(
    [] {
        for (std::size_t i = 0; i < tagFieldCount; ++i) {
            if (std::size_t(tagFieldTable[i].field) != i)
                return false;
        }
        return true;
    }(),
    "each tag field sits at its own place in the table");

inline QLatin1String tagFieldName(TagField field)
{
    return QLatin1String(tagFieldTable[std::size_t(field)].name);
}

// One value for each tag field.
template <typename Value> class PerTagField {
public:
    Value &operator[](TagField field) { return m_values[std::size_t(field)]; }
    const Value &operator[](TagField field) const { return m_values[std::size_t(field)]; }

    bool operator==(const PerTagField &) const = default;

private:
    std::array<Value, tagFieldCount> m_values{};
};
