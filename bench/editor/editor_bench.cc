// Measures the internal editor on a 64 KB TeX file with syntax colouring:
// the time to draw a full 200 x 60 editor window (every line formatted, and
// again from the cached rows), the bytes the terminal is sent for one typed
// character and for one cursor movement, and the time to reflow a long
// paragraph after an insertion at its start.
//
// Then, on generated TeX and BibTeX files of 64 KB, 1 MB and 16 MB (and on
// texts of one line that long), what a user does: open the file in an
// editor window, type 1000 characters in its middle, page through it,
// repeat a regular-expression search and save it;
// each key and search through the application, redrawn as on the screen.
// `ls -l` and `cat` of the same file, timed in the same run, are the
// yardstick; a cost per key at 16 MB far above that at 64 KB is a fault.
//
// Last, the undo history: 1000 changes made at places all over a TeX text
// of 1 MB (a word typed, every tenth a block of 300 bytes pasted, every
// tenth a block of 200 bytes deleted, the cursor moved between them), then
// all undone and all redone; time per step and the memory the history
// takes, with the same on 64 KB as the yardstick (a step costs what it
// changes, not the text).
// Usage: editor_bench [sizes | undo]  (only that part)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/command_numbers.h"
#include "config/settings.h"
#include "editor/edit_indicator.h"
#include "editor/file_editor.h"
#include "editor/file_viewer.h"
#include "editor/search.h"
#include "program_timer.h"
#include "tex_text.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/headless_backend.h"
#include "ui/scroll_bar.h"
#include "ui/terminal_backend.h"
#include "ui/window.h"

namespace {

constexpr int kScreenWidth = 200;
constexpr int kScreenHeight = 62;  // a 200 x 60 window between menu bar and status line
constexpr std::size_t kFileSize = 64 * 1024;

// A TeX document of about kFileSize bytes: sections, paragraphs with
// control words, math, comments, environments.
std::string TeXDocument() {
  const char* paragraph[] = {
      "In this section we show that \\emph{every} bounded sequence $(x_n)_{n\\ge 1}$ has a ",
      "convergent subsequence; see \\cite{rudin} for the classical proof. % check the reference",
      "\\begin{equation}\\label{eq:main} \\sum_{k=1}^{n} k^2 = \\frac{n(n+1)(2n+1)}{6} \\end{equation}",
      "\tThe constant $C_{#1}$ depends only on~$d$, and the estimate is sharp \\cite[p.~12]{hardy}.",
      "\\item \\textbf{Case 2:} if $\\alpha > 0$ then \\verb|x| grows like $e^{\\alpha t}$ \\\\",
  };
  std::string text = "\\documentclass[11pt]{article}\r\n\\usepackage{amsmath}\r\n\\begin{document}\r\n";
  for (int section = 1; text.size() < kFileSize - 200; ++section) {
    text += "\\section{Part " + std::to_string(section) + "}\r\n";
    for (int line = 0; line < 25 && text.size() < kFileSize - 200; ++line) {
      text += paragraph[(section + line) % 5];
      text += "\r\n";
    }
    text += "\r\n";
  }
  text += "\\end{document}\r\n";
  return text;
}

struct EditorWindow {
  ui::Window* window = nullptr;
  editor::FileEditor* editor = nullptr;
};

// An editor window as the desktop has them: scroll bars, indicator, editor.
EditorWindow OpenWindow(ui::Application& app, const std::string& text) {
  const int w = kScreenWidth, h = kScreenHeight - 2;
  auto* window = new ui::Window(ui::Rect(0, 0, w, h), "bench.tex", 1);
  auto* hBar = new ui::ScrollBar(ui::Rect(18, h - 1, w - 2, h));
  auto* vBar = new ui::ScrollBar(ui::Rect(w - 1, 1, w, h - 1));
  auto* indicator = new editor::EditIndicator(ui::Rect(2, h - 1, 18, h));
  window->insert(hBar);
  window->insert(vBar);
  window->insert(indicator);
  auto* view = new editor::FileEditor(ui::Rect(1, 1, w - 1, h - 1), hBar, vBar, indicator, "");
  window->insert(view);
  view->insertText(text, false);
  view->setCursorPos(view->lineNumberToPos(200) + 10, 0);
  view->trackCursor(true);
  app.desktop->insert(window);
  return {window, view};
}

template <typename Step>
double MeanMicroseconds(int count, Step step) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) step();
  auto elapsed = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::micro>(elapsed).count() / count;
}

long long FileSize(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

void MeasureDrawing(const std::string& text) {
  constexpr int kFrames = 300;
  ui::HeadlessBackend memory(kScreenWidth, kScreenHeight);
  ui::Application app(memory);
  app.initScreen();
  EditorWindow w = OpenWindow(app, text);
  app.redraw();
  ui::ScreenBuffer screen(kScreenWidth, kScreenHeight);
  ui::Rect all(0, 0, kScreenWidth, kScreenHeight);
  double formatted = MeanMicroseconds(kFrames, [&] {
    w.editor->update(editor::ufView);  // forgets the cached rows
    w.window->paint(screen, all);
  });
  double cached = MeanMicroseconds(kFrames, [&] { w.window->paint(screen, all); });
  double frame = MeanMicroseconds(kFrames, [&] { app.redraw(); });
  std::printf("file: %zu bytes, %d lines, syntax colouring on\n", text.size(), w.editor->lineCount());
  std::printf("draw a 200x60 editor window, every line formatted: %.1f us (mean of %d)\n", formatted, kFrames);
  std::printf("draw it again from the cached rows: %.1f us\n", cached);
  std::printf("compose the whole 200x62 screen with that window: %.1f us\n", frame);
}

bool MeasureBytes(const std::string& text, int in, int out) {
  ui::TerminalBackend terminal(in, out, "xterm-256color", {kScreenWidth, kScreenHeight});
  if (!terminal.ok()) {
    std::fprintf(stderr, "editor_bench: %s\n", terminal.error().c_str());
    return false;
  }
  ui::Application app(terminal);
  app.initScreen();
  EditorWindow w = OpenWindow(app, text);
  app.redraw();
  auto send = [&](ui::Event e) {
    long long before = FileSize(out);
    app.handleEvent(e);
    app.redraw();
    return FileSize(out) - before;
  };
  constexpr int kMore = 20;
  // Typing new text at the end of a line, and inside a line, where the
  // rest of the line moves one cell to the right.
  auto typeAt = [&](editor::TextPos p, long long& first) {
    w.editor->setCursorPos(p, 0);
    app.redraw();
    first = send(ui::Event::keyDown(ui::keyCodeOfChar('x'), U'x'));
    long long more = 0;
    for (int i = 0; i < kMore; ++i) more += send(ui::Event::keyDown(ui::keyCodeOfChar('y'), U'y'));
    return static_cast<double>(more) / kMore;
  };
  long long atEndFirst = 0, insideFirst = 0;
  double atEnd = typeAt(w.editor->lineEnd(w.editor->cursorPos()), atEndFirst);
  double inside = typeAt(w.editor->lineStart(w.editor->cursorPos()) + 10, insideFirst);
  long long moved = send(ui::Event::keyDown(ui::kbRight));
  long long movedDown = send(ui::Event::keyDown(ui::kbDown));
  std::printf("one character typed at a line end: %lld terminal bytes (mean of the next %d: %.1f)\n", atEndFirst,
              kMore, atEnd);
  std::printf("one character typed inside a line (the rest of it moves): %lld bytes (mean of the next %d: %.1f)\n",
              insideFirst, kMore, inside);
  std::printf("one cursor movement right: %lld bytes; down: %lld bytes\n", moved, movedDown);
  return true;
}

void MeasureReflow() {
  // A paragraph of soft-wrapped lines, each ending in a blank, inside the
  // 64 KB file; a word typed at its start re-flows every line.
  constexpr int kLines = 400;
  // Lines filled up to the margin, so that every line passes a word on.
  constexpr int kMargin = 70;
  const char* words[] = {"the", "quick", "brown", "fox", "jumps", "over", "a", "lazy", "dog", "and", "runs"};
  std::string text = "\\section{Reflow}\r\n";
  std::size_t next = 0;
  for (int i = 0; i < kLines; ++i) {
    std::string line;
    while (line.size() + std::string(words[next % 11]).size() + 1 <= kMargin) line += std::string(words[next++ % 11]) + " ";
    text += line + "\r\n";
  }
  text += "\r\n% end of the paragraph\r\n";
  ui::HeadlessBackend memory(kScreenWidth, kScreenHeight);
  ui::Application app(memory);
  app.initScreen();
  EditorWindow w = OpenWindow(app, text);
  editor::FileEditor& view = *w.editor;
  view.wordWrap = true;
  view.rightMargin = kMargin;
  view.setCursorPos(view.lineNumberToPos(2), 0);
  auto start = std::chrono::steady_clock::now();
  view.insertText("Indeed, as we see, ", false);
  auto elapsed = std::chrono::steady_clock::now() - start;
  int lines = 0;
  for (editor::TextPos p = view.lineNumberToPos(2); view.charAt(p) != '\r'; p = view.nextLine(p)) ++lines;
  std::printf("reflow a paragraph of %d lines after a word typed at its start: %.2f ms (now %d lines)\n", kLines,
              std::chrono::duration<double, std::milli>(elapsed).count(), lines);
}


// A BibTeX file of about size bytes: article and book entries with the
// usual fields, some with accented names.
std::string BibTeXFile(std::size_t size) {
  static const char* const kNames[] = {"Ann Example", "Bo Sample", "Chloé Müller", "Dmitri Ivanov", "Eve Smith"};
  static const char* const kWords[] = {"bounded", "sequences", "compact", "spaces", "on", "the", "theory", "of"};
  std::string text = "% generated bibliography\n\n";
  for (int n = 0; text.size() < size; ++n) {
    std::string key = "key" + std::to_string(n);
    text += n % 3 == 0 ? "@book{" : "@article{";
    text += key + ",\n";
    text += "  author    = {" + std::string(kNames[n % 5]) + " and " + kNames[(n + 2) % 5] + "},\n";
    text += "  title     = {";
    for (int w = 0; w < 6; ++w) text += std::string(w ? " " : "") + kWords[(n + w * 3) % 8];
    text += "},\n";
    text += n % 3 == 0 ? "  publisher = {Example Press},\n" : "  journal   = {J. Examples},\n";
    text += "  year      = " + std::to_string(1950 + n % 70) + ",\n";
    text += "  pages     = {" + std::to_string(n % 300 + 1) + "--" + std::to_string(n % 300 + 20) + "},\n";
    text += "}\n\n";
  }
  return text;
}

// A text of size bytes in one line (as a generated file may be): TeX
// words and control words, no line end but the last.
std::string OneLine(std::size_t size) {
  std::string text;
  while (text.size() + 40 < size) text += "a bounded \\emph{sequence} $x_n$ and\tmore, ";
  text.resize(size - 1, ' ');
  return text + "\n";
}

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The per-key costs of one file, in microseconds (open and save in ms).
struct SizeFigures {
  double openMs = 0, typeUs = 0, firstPageUs = 0, pageUs = 0, searchUs = 0, saveMs = 0;
  double lsMs = 0, catMs = 0;
  double viewMs = 0;  // the file viewer reading the file
};

constexpr int kTypedKeys = 1000;
constexpr int kPages = 20;  // the 64 KB TeX file has about 22 pages
constexpr int kPageRounds = 10;
constexpr int kSearches = 200;

SizeFigures MeasureFile(const std::string& text, const char* name, const char* pattern) {
  SizeFigures f;
  bench::TemporaryFile file(text);
  if (!file.ok()) return f;
  std::string output;
  f.lsMs = bench::TimeProgram({"ls", "-l", file.path()}, 5, output);
  f.catMs = bench::TimeProgram({"cat", file.path()}, 5, output);
  if (output.size() != text.size()) std::fprintf(stderr, "editor_bench: cat gave %zu bytes\n", output.size());

  ui::HeadlessBackend memory(kScreenWidth, kScreenHeight);
  ui::Application app(memory);
  app.initScreen();
  app.redraw();
  const int w = kScreenWidth, h = kScreenHeight - 2;
  auto start = std::chrono::steady_clock::now();
  auto* window = new ui::Window(ui::Rect(0, 0, w, h), name, 1);
  auto* hBar = new ui::ScrollBar(ui::Rect(18, h - 1, w - 2, h));
  auto* vBar = new ui::ScrollBar(ui::Rect(w - 1, 1, w, h - 1));
  auto* indicator = new editor::EditIndicator(ui::Rect(2, h - 1, 18, h));
  window->insert(hBar);
  window->insert(vBar);
  window->insert(indicator);
  auto* view = new editor::FileEditor(ui::Rect(1, 1, w - 1, h - 1), hBar, vBar, indicator, file.path());
  window->insert(view);
  app.desktop->insert(window);
  app.redraw();
  f.openMs = Milliseconds(start);
  if (view->textLength() != static_cast<editor::TextPos>(text.size())) {
    std::fprintf(stderr, "editor_bench: %s did not load\n", name);
    return f;
  }
  auto press = [&](ui::Event e) {
    app.handleEvent(e);
    app.redraw();
  };

  view->setCursorPos(view->textLength() / 2, 0);
  view->trackCursor(true);
  app.redraw();
  f.typeUs = MeanMicroseconds(kTypedKeys, [&] { press(ui::Event::keyDown(ui::keyCodeOfChar('x'), U'x')); });

  view->setCursorPos(0, 0);
  view->trackCursor(false);
  app.redraw();
  // The first pass down meets text not in the processor's caches yet;
  // then down and up again over the same pages.
  f.firstPageUs = MeanMicroseconds(kPages, [&] { press(ui::Event::keyDown(ui::kbPgDn)); });
  f.pageUs = MeanMicroseconds(kPageRounds, [&] {
    for (int i = 0; i < kPages; ++i) press(ui::Event::keyDown(ui::kbPgUp));
    for (int i = 0; i < kPages; ++i) press(ui::Event::keyDown(ui::kbPgDn));
  }) / (2 * kPages);

  editor::searchState().findText = pattern;
  config::settings().SearchFlags = editor::soRegularExpression;
  if (!editor::PrepareSearchPattern()) std::fprintf(stderr, "editor_bench: %s does not compile\n", pattern);
  view->setCursorPos(0, 0);
  f.searchUs = MeanMicroseconds(kSearches, [&] { press(ui::Event::command(config::cmRepeatSearch)); });

  start = std::chrono::steady_clock::now();
  {
    editor::FileViewer viewer(ui::Rect(0, 0, w - 2, h - 2), nullptr, nullptr);
    if (!viewer.loadLines(file.path())) std::fprintf(stderr, "editor_bench: the viewer did not load %s\n", name);
  }
  f.viewMs = Milliseconds(start);

  start = std::chrono::steady_clock::now();
  bool saved = view->saveFile();
  f.saveMs = Milliseconds(start);
  if (!saved) std::fprintf(stderr, "editor_bench: %s was not saved\n", name);
  return f;
}

void MeasureSizes() {
  struct Kind {
    const char* name;
    std::string (*generate)(std::size_t);
    const char* pattern;
  } kinds[] = {
      {"TeX", bench::GenerateTeX, "\\\\emph\\{[^}]*\\}"},
      {"BibTeX", BibTeXFile, "@(article|book)\\{key[0123456789]+,"},
      {"1 line", OneLine, "\\\\emph\\{[^}]*\\}"},
  };
  struct Size {
    const char* name;
    std::size_t bytes;
  } sizes[] = {{"64 KB", 64 * 1024}, {"1 MB", 1024 * 1024}, {"16 MB", 16 * 1024 * 1024}};
  std::printf("\nopen; %d keys typed; %d pages down (first), then %d times up and down; %d searches; save\n"
              "(a 200x60 window, colouring on; per key in microseconds, with the screen composed after it)\n",
              kTypedKeys, kPages, kPageRounds, kSearches);
  std::printf("%-7s %-6s %9s %9s %9s %9s | %9s %9s %9s %9s | %8s %8s\n", "kind", "size", "open ms", "save ms",
              "cat ms", "ls -l ms", "type us", "page us", "1st pg us", "search us", "lines", "view ms");
  for (const Kind& kind : kinds) {
    SizeFigures first;
    for (const Size& size : sizes) {
      std::string text = kind.generate(size.bytes);
      SizeFigures f = MeasureFile(text, kind.name, kind.pattern);
      std::printf("%-7s %-6s %9.1f %9.1f %9.1f %9.1f | %9.1f %9.1f %9.1f %9.1f | %8ld %8.1f\n", kind.name,
                  size.name, f.openMs, f.saveMs, f.catMs, f.lsMs, f.typeUs, f.pageUs, f.firstPageUs, f.searchUs,
                  static_cast<long>(std::count(text.begin(), text.end(), '\n')), f.viewMs);
      if (size.bytes == sizes[0].bytes) first = f;
      if (size.bytes == sizes[2].bytes)
        std::printf("%-7s 16 MB against 64 KB per key: type %.2fx, page %.2fx (first pass %.2fx), search %.2fx\n",
                    kind.name, f.typeUs / first.typeUs, f.pageUs / first.pageUs, f.firstPageUs / first.firstPageUs,
                    f.searchUs / first.searchUs);
    }
  }
}

struct UndoFigures {
  double moveUs = 0, editUs = 0, undoUs = 0, redoUs = 0;  // per step
  std::size_t steps = 0, historyBytes = 0, changedBytes = 0;
  bool restored = false;
};

UndoFigures MeasureUndoOn(std::size_t size) {
  constexpr int kSteps = 1000;
  const std::string text = bench::GenerateTeX(size);
  ui::HeadlessBackend memory(kScreenWidth, kScreenHeight);
  ui::Application app(memory);
  app.initScreen();
  EditorWindow w = OpenWindow(app, "");
  editor::FileEditor& view = *w.editor;
  view.setText(text);  // as loaded: unchanged, nothing to undo
  const std::string pasted = bench::GenerateTeX(300).substr(0, 300);
  UndoFigures f;
  auto timed = [](auto&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  };
  // The yardstick: the same cursor jumps without changes, which move the
  // gap as far as undoing and redoing the changes made there does.
  unsigned seed = 12345;
  f.moveUs = timed([&] {
    for (int i = 0; i < kSteps; ++i) {
      seed = seed * 1103515245u + 12345u;
      const auto at = static_cast<editor::TextPos>(seed % static_cast<unsigned>(view.textLength() - 400));
      view.setCursorPos(view.lineStart(at), 0);
    }
    for (int i = 0; i < kSteps; ++i) {
      seed = seed * 1103515245u + 12345u;
      view.setCursorPos(static_cast<editor::TextPos>(seed % static_cast<unsigned>(view.textLength())), 0);
    }
  }) / (2 * kSteps);
  view.setCursorPos(0, 0);
  seed = 12345;
  f.editUs = timed([&] {
    for (int i = 0; i < kSteps; ++i) {
      seed = seed * 1103515245u + 12345u;
      const auto at = static_cast<editor::TextPos>(seed % static_cast<unsigned>(view.textLength() - 400));
      view.setCursorPos(view.lineStart(at), 0);
      if (i % 10 == 3) {
        view.insertText(pasted, false);
        f.changedBytes += pasted.size();
      } else if (i % 10 == 7) {
        view.setSelection(view.cursorPos(), view.cursorPos() + 200, false);
        view.deleteSelection();
        f.changedBytes += 200;
      } else {
        for (char c : std::string("word ")) view.typeCharacter(std::string(1, c));
        f.changedBytes += 5;
      }
    }
    view.endUndoStep();
  }) / kSteps;
  const std::string edited = view.text();
  f.steps = view.undoHistory().stepCount();
  f.historyBytes = view.undoHistory().bytes();
  f.undoUs = timed([&] {
    for (int i = 0; i < kSteps; ++i) view.undo();
  }) / kSteps;
  const bool undone = view.text() == text && !view.modified;
  f.redoUs = timed([&] {
    for (int i = 0; i < kSteps; ++i) view.redo();
  }) / kSteps;
  f.restored = undone && view.text() == edited;
  return f;
}

void MeasureUndoHistory() {
  std::printf("\nundo history: 1000 changes all over the text (typed words, 300-byte pastes, 200-byte block\n"
              "deletes), then 1000 undos and 1000 redos\n");
  std::printf("%-6s %12s %12s %12s %12s %7s %14s %14s %9s\n", "size", "move us/step", "edit us/step", "undo us/step", "redo us/step",
              "steps", "history bytes", "changed bytes", "restored");
  struct Size {
    const char* name;
    std::size_t bytes;
  } sizes[] = {{"64 KB", 64 * 1024}, {"1 MB", 1024 * 1024}};
  for (const Size& size : sizes) {
    UndoFigures f = MeasureUndoOn(size.bytes);
    std::printf("%-6s %12.2f %12.2f %12.2f %12.2f %7zu %14zu %14zu %9s\n", size.name, f.moveUs, f.editUs, f.undoUs, f.redoUs, f.steps,
                f.historyBytes, f.changedBytes, f.restored ? "yes" : "NO");
    if (!f.restored) std::fprintf(stderr, "editor_bench: undo and redo did not restore the %s text\n", size.name);
  }
}

}  // namespace

int main(int argc, char** argv) {
  config::settings().EditorFlags = config::kEditorSyntaxColouring;
  if (argc > 1 && std::strcmp(argv[1], "sizes") == 0) {
    MeasureSizes();
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "undo") == 0) {
    MeasureUndoHistory();
    return 0;
  }
  std::string text = TeXDocument();
  MeasureDrawing(text);
  char path[] = "/tmp/editor_bench_XXXXXX";
  int out = mkstemp(path);
  int in = open("/dev/null", O_RDONLY);
  if (out < 0 || in < 0) {
    std::perror("editor_bench");
    return 1;
  }
  unlink(path);
  bool ok = MeasureBytes(text, in, out);
  close(out);
  close(in);
  MeasureReflow();
  MeasureSizes();
  MeasureUndoHistory();
  return ok ? 0 : 1;
}
