#include "xrefseq/markup.h"

namespace xrefseq {

// An argument of "<>" gives '<', '>' and 0 for AliasCh.
Markup MarkupFromArgument(std::string_view argument) {
  auto at = [argument](std::size_t index) { return index < argument.size() ? argument[index] : '\0'; };
  return Markup{at(0), at(1), at(2)};
}

}  // namespace xrefseq
