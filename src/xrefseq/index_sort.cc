#include "xrefseq/index_sort.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace xrefseq {

namespace {

// Quicksort of lines[low..high] around the middle element. The smaller part
// is sorted by recursion and the larger one by the loop, so the depth of
// recursion stays logarithmic whatever the input looks like.
void Quicksort(std::span<IndexLine> lines, std::ptrdiff_t low, std::ptrdiff_t high) {
  while (low < high) {
    const XRefKey pivot = lines[static_cast<std::size_t>(low + (high - low) / 2)].key;
    std::ptrdiff_t left = low;
    std::ptrdiff_t right = high;
    auto at = [lines](std::ptrdiff_t index) -> IndexLine& { return lines[static_cast<std::size_t>(index)]; };
    while (left <= right) {
      while (KeyBefore(at(left).key, pivot)) ++left;
      while (KeyBefore(pivot, at(right).key)) --right;
      if (left <= right) {
        std::swap(at(left), at(right));
        ++left;
        --right;
      }
    }
    if (right - low < high - left) {
      Quicksort(lines, low, right);
      low = left;
    } else {
      Quicksort(lines, left, high);
      high = right;
    }
  }
}

}  // namespace

void SortIndexLines(std::span<IndexLine> lines) {
  auto keyed = std::stable_partition(lines.begin(), lines.end(),
                                     [](const IndexLine& line) { return !line.key.present; });
  std::span<IndexLine> toSort(keyed, lines.end());
  Quicksort(toSort, 0, static_cast<std::ptrdiff_t>(toSort.size()) - 1);
}

}  // namespace xrefseq
