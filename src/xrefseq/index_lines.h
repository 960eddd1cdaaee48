#pragma once
// The lines of a help-index source: splitting the input into them and
// writing them back out.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "xrefseq/markup.h"
#include "xrefseq/xref_key.h"

namespace xrefseq {

// One line of the source, pointing into the input, with its sort key.
struct IndexLine {
  std::string_view text;  // without its line end
  XRefKey key;
};

// The lines of data in input order. A line ends at CR LF or at a lone LF;
// a CR anywhere else is text. Text behind the last line end is a line of
// its own when it is not empty, so an empty input has no lines.
std::vector<IndexLine> SplitIndexLines(std::string_view data, const Markup& markup);

// The lines one after another, each followed by CR LF.
std::string JoinIndexLines(std::span<const IndexLine> lines);

}  // namespace xrefseq
