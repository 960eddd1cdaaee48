#include "xrefseq/index_sort.h"

#include <algorithm>

namespace xrefseq {

void SortIndexLines(std::span<IndexLine> lines, std::size_t* comparisons) {
  auto keyed = std::stable_partition(lines.begin(), lines.end(),
                                     [](const IndexLine& line) { return !line.key.present; });
  // A merge sort: O(n log n) comparisons whatever the order of the input
  // (a hostile one cannot make it quadratic), and stable.
  std::stable_sort(keyed, lines.end(), [comparisons](const IndexLine& a, const IndexLine& b) {
    if (comparisons) ++*comparisons;
    return KeyBefore(a.key, b.key);
  });
}

}  // namespace xrefseq
