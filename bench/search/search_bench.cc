// Measures the editor's search as the user meets it, on a generated TeX
// text of 64 KB in an editor's buffer: finding every heading with a
// pattern one search after the other (as Ctrl-L does), one pattern search
// through the whole buffer that finds nothing, a literal search for every
// occurrence of a word with and without case, and a replace-all of 1000
// occurrences. Beside each figure stands the time `grep -c` or `sed` takes
// for the same work on the same text, started as a program in the same run
// (its time includes starting the process); sed's result is compared with
// the editor's.
//
// Usage: search_bench [RUNS]   (default 200 measured passes of each)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "editor/editor_view.h"
#include "editor/search.h"
#include "program_timer.h"
#include "tex_text.h"

namespace {

using Clock = std::chrono::steady_clock;
// About 64 KB: as much as an editor holds (65520 bytes) less a little room
// to edit.
constexpr std::size_t kTextSize = 65000;
constexpr int kReplacements = 1000;
constexpr const char* kWord = "colour";
constexpr const char* kReplacement = "color";

// Turns words of the same length as word into word until the text holds
// count occurrences of it; false when it cannot.
bool MakeOccurrences(std::string& text, const std::string& word, const std::vector<std::string>& others, int count) {
  auto occurrences = [&] {
    int n = 0;
    for (std::size_t p = text.find(word); p != std::string::npos; p = text.find(word, p + word.size())) ++n;
    return n;
  };
  int n = occurrences();
  for (const std::string& other : others) {
    for (std::size_t p = text.find(other); p != std::string::npos && n < count; p = text.find(other, p)) {
      text.replace(p, other.size(), word);
      ++n;
    }
  }
  return occurrences() == count;
}

double Milliseconds(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sets the search as the find and replace dialogs would.
bool SetSearch(const char* text, std::uint16_t options, const char* replacement = "") {
  editor::searchState().findText = text;
  editor::searchState().replaceText = replacement;
  config::settings().SearchFlags = options;
  return editor::PrepareSearchPattern();
}

// Every occurrence from the text's start, one search after the other.
int SearchAll(editor::EditorView& view) {
  view.setCursorPos(0, 0);
  int found = 0;
  while (editor::Search(view, editor::searchState().findText.view(), config::settings().SearchFlags)) ++found;
  return found;
}

struct SearchMeasurement {
  const char* what;
  const char* pattern;
  std::uint16_t options;
  std::vector<std::string> grepWords;  // grep's options and pattern
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  std::string tex = bench::GenerateTeX(kTextSize);
  if (!MakeOccurrences(tex, kWord, {"finite", "na\xC3\xAFve"}, kReplacements)) {
    std::fprintf(stderr, "search_bench: the text cannot hold %d occurrences of %s\n", kReplacements, kWord);
    return 1;
  }
  bench::TemporaryFile file(tex);
  if (!file.ok()) {
    std::perror("search_bench");
    return 1;
  }
  editor::EditorView view(ui::Rect(0, 0, 80, 25), nullptr, nullptr, nullptr, editor::kMaxTextSize);
  if (!view.setText(tex)) {
    std::fprintf(stderr, "search_bench: the text does not fit in an editor\n");
    return 1;
  }
  std::printf("text: %zu bytes of generated TeX in an editor's buffer, %d occurrences of \"%s\"\n", tex.size(),
              kReplacements, kWord);

  using namespace editor;
  const SearchMeasurement searches[] = {
      {"pattern, every heading in turn", "\\\\section\\{[^}]*\\}", soRegularExpression,
       {"grep", "-c", "\\\\section{[^}]*}"}},
      {"pattern, one search finding nothing", "\\\\chapter\\{[^}]*\\}", soRegularExpression,
       {"grep", "-c", "\\\\chapter{[^}]*}"}},
      {"literal, every occurrence in turn", kWord, soCaseSensitive, {"grep", "-c", "-F", kWord}},
      {"literal without case, every one", kWord, 0, {"grep", "-c", "-i", "-F", kWord}},
  };
  for (const SearchMeasurement& m : searches) {
    if (!SetSearch(m.pattern, m.options)) {
      std::fprintf(stderr, "search_bench: pattern %s does not compile\n", m.pattern);
      return 1;
    }
    std::vector<double> times;
    int found = 0;
    for (int run = 0; run < runs; ++run) {
      auto start = Clock::now();
      found = SearchAll(view);
      times.push_back(Milliseconds(start));
    }
    std::vector<std::string> grepWords = m.grepWords;
    grepWords.push_back(file.path());
    std::string output;
    double grep = bench::TimeProgram(grepWords, std::max(5, runs / 10), output);
    std::printf("%-38s %8.3f ms  %5d found | grep -c: %7.3f ms  %5ld lines\n", m.what, bench::Median(times), found,
                grep, grep < 0 ? -1L : std::strtol(output.c_str(), nullptr, 10));
  }

  // Replace-all from the text's start without the question; the text is
  // put back before each run, outside the time.
  std::vector<double> times;
  std::string replaced;
  for (int run = 0; run < runs; ++run) {
    view.setText(tex);
    SetSearch(kWord, soCaseSensitive | soReplacing | soReplaceAll, kReplacement);
    auto start = Clock::now();
    view.repeatSearch();
    times.push_back(Milliseconds(start));
    replaced = view.text();
  }
  std::string sedOutput;
  const std::string script = std::string("s/") + kWord + "/" + kReplacement + "/g";
  double sed = bench::TimeProgram({"sed", script, file.path()}, std::max(5, runs / 10), sedOutput);
  std::printf("%-38s %8.3f ms  %5zu bytes | sed:     %7.3f ms  %s\n", "replace-all, 1000 occurrences",
              bench::Median(times), replaced.size(), sed, sedOutput == replaced ? "same text" : "DIFFERENT TEXT");
  return sedOutput == replaced ? 0 : 1;
}
