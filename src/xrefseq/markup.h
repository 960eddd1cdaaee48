#pragma once
// The three characters that mark a cross reference in a help-index source.

#include <string_view>

namespace xrefseq {

// Markup of a cross reference: it opens with BegXRef and ends with EndXRef,
// or with AliasCh when an alias part follows. One byte each.
struct Markup {
  char BegXRef = '{';
  char EndXRef = '}';
  char AliasCh = '|';
};

// The markup an optional command-line argument asks for: its first three
// characters are BegXRef, EndXRef and AliasCh in that order; a character the
// argument does not supply becomes code 0, and further ones are ignored.
Markup MarkupFromArgument(std::string_view argument);

}  // namespace xrefseq
