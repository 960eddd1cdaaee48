#pragma once
// Putting the lines of a help-index source in the order of their keys.

#include <cstddef>
#include <span>

#include "xrefseq/index_lines.h"

namespace xrefseq {

// Sorts lines in place. Lines without a key come first, in the order they
// had; the lines with a key follow in key order (KeyBefore). Lines whose
// keys are equal (neither is before the other) keep the order they had in
// the input. Takes O(n log n) key comparisons in the worst case; when
// comparisons is given, their number is added to it.
void SortIndexLines(std::span<IndexLine> lines, std::size_t* comparisons = nullptr);

}  // namespace xrefseq
