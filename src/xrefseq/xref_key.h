#pragma once
// The sort key of an index line, and the order of two keys.

#include <string_view>

#include "xrefseq/markup.h"

namespace xrefseq {

// The cross reference a line is sorted by: the text after the first BegXRef
// up to the first EndXRef or AliasCh behind it, or up to the end of the
// line when neither follows. A leading backslash is not part of the text;
// it only decides between otherwise equal keys.
struct XRefKey {
  bool present = false;    // the line holds a BegXRef at all
  std::string_view text;   // without the leading backslash
  bool backslash = false;  // the key started with "\"
};

XRefKey KeyOfLine(std::string_view line, const Markup& markup);

// Whether key a sorts before key b: byte by byte with bit 5 cleared (so
// letters compare without regard to case), a key that ends first is the
// smaller; between keys equal so far, the exact first character decides
// (upper case first), then the key without a backslash comes first.
bool KeyBefore(const XRefKey& a, const XRefKey& b);

}  // namespace xrefseq
