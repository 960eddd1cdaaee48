#pragma once
// Putting the lines of a help-index source in the order of their keys.

#include <span>

#include "xrefseq/index_lines.h"

namespace xrefseq {

// Sorts lines in place. Lines without a key come first, in the order they
// had; the lines with a key follow in key order (KeyBefore), sorted by a
// quicksort, so lines with equal keys may change places.
void SortIndexLines(std::span<IndexLine> lines);

}  // namespace xrefseq
