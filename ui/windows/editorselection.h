#pragma once

#include "core/names/nametools.h"

#include <optional>

class NamesEditor;

// The names lines the editor's selection touches, where it spans more than one line. A
// selection that ends at the start of a line leaves that line out, as it selects none of
// its text.
std::optional<LineRange> selectedNameLines(const NamesEditor *editor);
