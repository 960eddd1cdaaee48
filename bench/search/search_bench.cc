// Measures the editor's search as the user meets it, on a generated TeX
// text of 64 KB in an editor's buffer: finding every heading with a
// pattern one search after the other (as Ctrl-L does), one pattern search
// through the whole buffer that finds nothing, a literal search for every
// occurrence of a word with and without case, one literal search through
// the whole buffer that finds nothing, with and without case, and a
// replace-all of 1000 occurrences. Beside each figure stands the scan rate of `grep -c` or
// `sed` on the same text in the same run: the program runs on the text
// repeated until starting it takes under 1 % of its time, and that time
// is divided back by the copies. sed's result on one copy is compared
// with the editor's.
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
      {"literal, one search finding nothing", "\\chapter", soCaseSensitive, {"grep", "-c", "-F", "\\chapter"}},
      {"literal without case, finding nothing", "\\CHAPTER", 0, {"grep", "-c", "-i", "-F", "\\CHAPTER"}},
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
    bench::ScanRate grep = bench::TimeScanRate(m.grepWords, tex, 5);
    std::printf("%-38s %7.1f us %5d found | grep -c %6.1f us %5ld lines %5d copies %5.2f%% start | %5.2fx grep\n",
                m.what, bench::Median(times) * 1000, found, grep.perCopyMs * 1000, grep.countPerCopy, grep.copies,
                100 * grep.startMs / grep.totalMs, bench::Median(times) / grep.perCopyMs);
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
  bench::TimeProgram({"sed", script, file.path()}, 1, sedOutput);
  bench::ScanRate sed = bench::TimeScanRate({"sed", script}, tex, 5);
  std::printf("%-38s %7.1f us %5zu bytes | sed    %6.1f us %s %5d copies %5.2f%% start | %5.2fx sed\n",
              "replace-all, 1000 occurrences", bench::Median(times) * 1000, replaced.size(), sed.perCopyMs * 1000,
              sedOutput == replaced ? "same text  " : "DIFFERENT  ", sed.copies, 100 * sed.startMs / sed.totalMs,
              bench::Median(times) / sed.perCopyMs);
  return sedOutput == replaced ? 0 : 1;
}
