// Measures the help-index sort: lines in random, sorted, organ-pipe and
// saw-tooth order, 50 000 to 400 000 of them, with the time and the number
// of key comparisons per line (which should grow with log n only).

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "xrefseq/index_lines.h"
#include "xrefseq/index_sort.h"

namespace {

std::string Line(int n) {
  char key[24];
  std::snprintf(key, sizeof key, "{%07d}\r\n", n);
  return key;
}

struct Order {
  const char* name;
  int (*key)(int index, int count);
};

const Order kOrders[] = {
    {"random", [](int index, int) { return static_cast<int>(std::minstd_rand(index + 1)() % 10000000); }},
    {"sorted", [](int index, int) { return index; }},
    {"organ pipe", [](int index, int count) { return index < count / 2 ? index : count - index; }},
    {"saw tooth", [](int index, int) { return index % 1000; }},
};

}  // namespace

int main() {
  std::printf("%-12s %8s %10s %14s\n", "order", "lines", "ms", "comparisons/line");
  for (const Order& order : kOrders) {
    for (int count : {50000, 100000, 200000, 400000}) {
      std::string data;
      for (int i = 0; i < count; ++i) data += Line(order.key(i, count));
      std::vector<xrefseq::IndexLine> lines = xrefseq::SplitIndexLines(data, xrefseq::Markup{});
      std::size_t comparisons = 0;
      auto start = std::chrono::steady_clock::now();
      xrefseq::SortIndexLines(lines, &comparisons);
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      std::printf("%-12s %8d %10.1f %14.1f\n", order.name, count, ms, static_cast<double>(comparisons) / count);
    }
  }
  return 0;
}
