#pragma once

#include <QtGlobal>

#include <compare>

// A place between two characters of the names: a line and a column within it (in UTF-16
// code units, as QString counts them).
struct TextPosition {
    qsizetype line = 0;
    qsizetype column = 0;

    friend auto operator<=>(const TextPosition &, const TextPosition &) = default;
};
