/*
 * Works out what sort of name the text before the cursor asks for and gathers the names that could
 * stand there. FindCompletionContext gives the kind and the prefix, CompletionCandidates reads the
 * sources for that kind, and NarrowCandidates filters the result as typing goes on. Labels and
 * citations are read afresh on each call, while the help index's words and the TeX tree's packages
 * stay in function statics. The parsers take plain text and leave file access to their callers,
 * and a source that can't be read adds no names.
 */
#include "editor/completion_sources.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>

#include "editor/outline.h"
#include "editor/tex_commands.h"
#include "platform/file_info.h"
#include "platform/paths.h"
#include "platform/program_output.h"
#include "platform/read_stream.h"

namespace editor {

namespace {

// The control words whose braced argument names something to complete.
struct ArgumentWord {
  std::string_view name;
  CompletionKind kind;
};
// Words are compared whole and by exact case, which is why "cref" and "Cref" both stand here. A
// control word missing from the table gives kNone. Starred forms need no entry, because
// FindCompletionContext steps over one star.
constexpr ArgumentWord kArgumentWords[] = {
    {"ref", CompletionKind::kLabel},          {"eqref", CompletionKind::kLabel},
    {"cref", CompletionKind::kLabel},         {"Cref", CompletionKind::kLabel},
    {"pageref", CompletionKind::kLabel},      {"autoref", CompletionKind::kLabel},
    {"cite", CompletionKind::kCitation},      {"citep", CompletionKind::kCitation},
    {"citet", CompletionKind::kCitation},     {"parencite", CompletionKind::kCitation},
    {"textcite", CompletionKind::kCitation},  {"autocite", CompletionKind::kCitation},
    {"nocite", CompletionKind::kCitation},    {"begin", CompletionKind::kEnvironment},
    {"end", CompletionKind::kEnvironment},    {"usepackage", CompletionKind::kPackage},
    {"RequirePackage", CompletionKind::kPackage},
};

// Labels, keys and packages may be lists: a comma starts a new name.
bool TakesList(CompletionKind kind) { return kind == CompletionKind::kCitation || kind == CompletionKind::kPackage; }

// ASCII letters alone count, whatever the locale; digits, '@' and the bytes of UTF-8 characters
// end a word.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The largest file a source reader takes in.
constexpr std::size_t kMaxSourceSize = 32u << 20;
// How deep .aux files may \@input each other.
constexpr int kMaxAuxDepth = 8;
// The most a query of kpsewhich may answer.
constexpr std::size_t kMaxQueryOutput = 64u << 10;

std::optional<std::string> ReadSource(const std::string& fileName) {
  std::optional<platform::FileInfo> info = platform::GetFileInfo(fileName);
  // The size is checked from the file information, before any reading, so a huge file is not
  // loaded first. A file of exactly kMaxSourceSize bytes is still taken.
  if (!info || !(info->attributes & platform::kAttrArchive) || info->size > static_cast<std::int64_t>(kMaxSourceSize))
    return std::nullopt;
  std::string text;
  if (!platform::ReadWholeFile(fileName, text)) return std::nullopt;
  return text;
}

void ReadAuxFile(const std::string& fileName, int depth, std::set<std::string>& seen,
                 std::vector<std::string>& labels) {
  // seen stops files that input each other in a circle and keeps one from being read twice. The
  // first file has depth 0, so depth 8 is still read and depth 9 is not.
  if (depth > kMaxAuxDepth || !seen.insert(fileName).second) return;
  std::optional<std::string> text = ReadSource(fileName);
  if (!text) return;
  // Nested names are resolved against the directory of the file being read, which may differ from
  // that of the first .aux file.
  const std::string directory = platform::SplitPath(fileName).directory;
  ForEachTeXCommand(
      *text, [](std::string_view name) { return name == "newlabel" || name == "@input"; },
      [&](const TeXCommand& command) {
        if (command.argument.empty()) return;
        if (command.name == "newlabel")
          labels.push_back(command.argument);
        else
          ReadAuxFile(platform::FullPath(command.argument, directory), depth + 1, seen, labels);
      });
}

// The value of a field of a .bib entry starting at pos ({..}, ".." or a
// bare word); pos ends after it.
std::string ReadBibValue(std::string_view text, std::size_t& pos) {
  // Inner braces are dropped but their content is kept: "{The {TeX} book}" gives "The TeX book".
  // If the closing mark is missing, the value runs to the end of the text.
  std::string value;
  if (pos >= text.size()) return value;
  if (text[pos] == '{' || text[pos] == '"') {
    const char close = text[pos] == '{' ? '}' : '"';
    int depth = 0;
    ++pos;
    for (; pos < text.size(); ++pos) {
      const char c = text[pos];
      if (c == '{') ++depth;
      if (c == '}' && depth > 0) {
        --depth;
        continue;
      }
      // The closing mark counts only outside inner braces, so a quote within braces, as in an
      // accent, is part of a quoted value.
      if (c == close && depth == 0) {
        ++pos;
        break;
      }
      if (c == '{') continue;
      // A run of blanks, line breaks included, becomes one space and leading blanks vanish, so a
      // value spread over several lines fits in one row of the list.
      if (IsBlank(c)) {
        if (!value.empty() && value.back() != ' ') value += ' ';
      } else {
        value += c;
      }
    }
    return value;
  }
  // A bare word is a number or a macro's name. Either closing bracket ends it, and the ending
  // character is left for the caller, which needs it to see where the entry stops.
  while (pos < text.size() && text[pos] != ',' && text[pos] != '}' && text[pos] != ')' && !IsBlank(text[pos]))
    value += text[pos++];
  return value;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// One entry of a .bib text starting after its '@'; pos ends after it.
std::optional<CompletionItem> ReadBibEntry(std::string_view text, std::size_t& pos) {
  std::size_t start = pos;
  while (pos < text.size() && IsLetter(text[pos])) ++pos;
  const std::string type = Lower(text.substr(start, pos - start));
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  if (type.empty() || pos >= text.size() || (text[pos] != '{' && text[pos] != '(')) return std::nullopt;
  const char close = text[pos] == '{' ? '}' : ')';
  ++pos;
  // The body is not skipped; the search for the next '@' goes on just after the opening bracket.
  if (type == "string" || type == "preamble" || type == "comment") return std::nullopt;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  start = pos;
  while (pos < text.size() && text[pos] != ',' && text[pos] != close && !IsBlank(text[pos])) ++pos;
  CompletionItem item;
  item.insert = std::string(text.substr(start, pos - start));
  // An entry without a key has nothing to insert.
  if (item.insert.empty()) return std::nullopt;
  std::string author, title;
  // Fields: name = value, separated by commas, up to the closing brace.
  while (pos < text.size() && text[pos] != close) {
    // Anything but a comma or a blank between fields ends the reading of fields, and the entry is
    // kept with what was found so far. For title = "A" # "B" the loop stops at the '#' and the
    // title is "A".
    if (text[pos] != ',' && !IsBlank(text[pos])) break;
    ++pos;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    start = pos;
    while (pos < text.size() && (IsLetter(text[pos]) || text[pos] == '-' || text[pos] == '_')) ++pos;
    const std::string field = Lower(text.substr(start, pos - start));
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    // A comma before the closing bracket gives an empty field name, and the loop condition then
    // sees the bracket. Going round again can't hang, as each pass has moved pos by at least one
    // character.
    if (field.empty() || pos >= text.size() || text[pos] != '=') continue;
    ++pos;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    std::string value = ReadBibValue(text, pos);
    // A value may be joined from parts with '#'.
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (field == "author" || field == "editor") {
      // The first author or editor field that isn't empty wins, in the order of the entry.
      if (author.empty()) author = value;
    } else if (field == "title") {
      title = value;
    }
  }
  item.shown = item.insert;
  if (!author.empty()) item.shown += "  " + author;
  if (!title.empty()) item.shown += "  " + title;
  return item;
}

// ---------------------------------------------------------------- kept sources

std::function<std::vector<HelpIndexWord>()> g_helpIndexWords;

// The help index's words, read once.
const std::vector<HelpIndexWord>& HelpWords() {
  static std::vector<HelpIndexWord> words;
  static bool read = false;
  // While no hook is set, read stays false, so one set later is still asked. Once a hook has been
  // asked, its words are kept and replacing it changes nothing.
  if (!read && g_helpIndexWords) {
    read = true;
    words = g_helpIndexWords();
  }
  return words;
}

// The packages of the TeX tree, read once: the ls-R databases of the trees
// kpsewhich names.
const std::vector<std::string>& TreePackages() {
  static std::vector<std::string> packages;
  static bool read = false;
  if (read) return packages;
  // Set before the query, so that a failure is remembered too and kpsewhich isn't started again at
  // every completion. Packages installed later don't show until the program is restarted.
  read = true;
  std::optional<std::string> trees = platform::ReadProgramOutput({"kpsewhich", "-var-value", "TEXMFDBS"}, kMaxQueryOutput);
  if (!trees) return packages;
  // The set merges packages found in more than one tree and leaves them sorted.
  std::set<std::string> all;
  for (const std::string& tree : SplitTeXTrees(*trees)) {
    std::optional<std::string> database = ReadSource(platform::JoinPath(tree, "ls-R"));
    if (!database) continue;
    for (std::string& name : ParseLsRPackages(*database)) all.insert(std::move(name));
  }
  packages.assign(all.begin(), all.end());
  return packages;
}

// The .bib files the document names, in its files.
std::vector<std::string> BibFiles(const std::string& mainFile) {
  std::vector<std::string> files;
  // Names are resolved against the main file's directory, even when the command stands in another
  // file of the document.
  const std::string directory = platform::SplitPath(mainFile).directory;
  ScanDocument(mainFile, [](std::string_view name) { return name == "bibliography" || name == "addbibresource"; },
               [&](const std::string&, const TeXCommand& command) {
                 for (const std::string& name : SplitArgumentList(command.argument)) {
                   std::string file = platform::FullPath(name, directory);
                   // \bibliography names databases without their extension, so "refs" becomes
                   // "refs.bib"; for \addbibresource the name is used as written.
                   if (command.name == "bibliography" && !file.ends_with(".bib")) file += ".bib";
                   files.push_back(file);
                 }
               });
  return files;
}

// The parts are simply joined, so this relies on directory ending in its separator and name having
// no extension: "/work/thesis.tex" gives "/work/thesis.aux".
std::string AuxFile(const std::string& mainFile) {
  platform::PathParts parts = platform::SplitPath(mainFile);
  return parts.directory + parts.name + ".aux";
}

void AddNames(const std::vector<std::string>& names, std::vector<CompletionItem>& items) {
  for (const std::string& name : names) items.push_back({name, name});
}

}  // namespace

// Goes backwards from the cursor: first the prefix, then the opening brace, then the control word
// before it. For "\cite[p. 3]{a,kn" the prefix is "kn", the comma sets list, the bracket is
// stepped over and "cite" gives kCitation. On the early returns the kind stays kNone, though the
// prefix is filled in.
CompletionContext FindCompletionContext(std::string_view line) {
  // The name typed so far: back to a brace, a comma, a blank or a backslash.
  std::size_t start = line.size();
  while (start > 0 && line[start - 1] != '{' && line[start - 1] != ',' && line[start - 1] != '\\' &&
         line[start - 1] != '}' && !IsBlank(line[start - 1]))
    --start;
  CompletionContext context;
  context.prefix = std::string(line.substr(start));
  if (start > 0 && line[start - 1] == '\\') {
    // A lone backslash has an empty prefix, for which all_of is true, so it counts as a control
    // word; "\a1" does not.
    const bool letters = std::all_of(context.prefix.begin(), context.prefix.end(), IsLetter);
    if (letters) context.kind = CompletionKind::kControlWord;
    return context;
  }
  // Back over earlier names of a list to the opening brace.
  std::size_t brace = start;
  bool list = false;
  while (brace > 0 && line[brace - 1] != '{') {
    const char c = line[brace - 1];
    // Either character shows that the cursor is not in a plain list of names: in "\ref{a} b" the
    // '}' means the argument is already closed.
    if (c == '}' || c == '\\') return context;
    if (c == ',') list = true;
    --brace;
  }
  // Just one line is searched, so an argument opened on an earlier line isn't recognised.
  if (brace == 0) return context;
  // The control word before the brace, past one optional [..] and a star.
  std::size_t end = brace - 1;
  if (end > 0 && line[end - 1] == ']') {
    // The bracket is skipped before the star because the star comes first in the text, as in
    // "\cite*[..]{".
    const std::size_t open = line.rfind('[', end - 1);
    if (open == std::string_view::npos) return context;
    end = open;
  }
  if (end > 0 && line[end - 1] == '*') --end;
  std::size_t wordStart = end;
  while (wordStart > 0 && IsLetter(line[wordStart - 1])) --wordStart;
  // Braces without a control word directly before them ask for nothing. The test for 0 also guards
  // the index.
  if (wordStart == 0 || line[wordStart - 1] != '\\') return context;
  const std::string_view word = line.substr(wordStart, end - wordStart);
  for (const ArgumentWord& w : kArgumentWords) {
    if (w.name != word) continue;
    // A comma in the argument is accepted just for the kinds TakesList names; "\ref{a,b" stays
    // kNone.
    if (list && !TakesList(w.kind)) return context;
    context.kind = w.kind;
    return context;
  }
  return context;
}

std::vector<std::string> ReadAuxLabels(const std::string& auxFile) {
  std::vector<std::string> labels;
  std::set<std::string> seen;
  ReadAuxFile(auxFile, 0, seen, labels);
  return labels;
}

std::vector<CompletionItem> ParseBibEntries(std::string_view text) {
  std::vector<CompletionItem> items;
  std::size_t pos = 0;
  while ((pos = text.find('@', pos)) != std::string_view::npos) {
    // Stepping past the '@' first makes sure the search moves on even when ReadBibEntry finds no
    // entry.
    ++pos;
    if (std::optional<CompletionItem> item = ReadBibEntry(text, pos)) items.push_back(std::move(*item));
  }
  return items;
}

std::vector<std::string> ParseLsRPackages(std::string_view text) {
  std::vector<std::string> packages;
  constexpr std::string_view kExtension = ".sty";
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Lines with a slash are the directory headings of ls-R, not files. The size test refuses a
    // bare ".sty", which would give an empty name.
    if (line.size() > kExtension.size() && line.ends_with(kExtension) && line.find('/') == std::string_view::npos)
      packages.emplace_back(line.substr(0, line.size() - kExtension.size()));
    // The last line may lack a newline; substr has then already taken the whole rest.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return packages;
}

// Braces are dropped, and commas, colons and newlines all separate, so a nested list comes out
// flat: "{!!/a,/b}:/c" gives "/a", "/b" and "/c".
std::vector<std::string> SplitTeXTrees(std::string_view pathList) {
  std::vector<std::string> trees;
  std::string part;
  auto finish = [&] {
    std::string_view tree = part;
    while (tree.starts_with("!!")) tree.remove_prefix(2);
    while (!tree.empty() && IsBlank(tree.back())) tree.remove_suffix(1);
    // Only absolute paths are kept; a part such as "." is dropped, as is an empty one.
    if (!tree.empty() && tree.front() == '/') trees.emplace_back(tree);
    part.clear();
  };
  for (char c : pathList) {
    if (c == '{' || c == '}') continue;
    if (c == ',' || c == ':' || c == '\n') {
      finish();
      continue;
    }
    part += c;
  }
  // The last part has no separator after it and would be lost without this call.
  finish();
  return trees;
}

void SetHelpIndexWordsHook(std::function<std::vector<HelpIndexWord>()> function) {
  g_helpIndexWords = std::move(function);
}

std::vector<CompletionItem> CompletionCandidates(CompletionKind kind, const std::string& mainFile,
                                                 const std::vector<std::string>& openTexts) {
  std::vector<CompletionItem> items;
  switch (kind) {
    case CompletionKind::kLabel:
      // The .aux file knows the labels of the last TeX run; the open texts add those typed since,
      // saved or not.
      if (!mainFile.empty()) AddNames(ReadAuxLabels(AuxFile(mainFile)), items);
      for (const std::string& text : openTexts)
        ForEachTeXCommand(
            text, [](std::string_view name) { return name == "label"; },
            [&](const TeXCommand& command) {
              if (!command.argument.empty()) items.push_back({command.argument, command.argument});
            });
      break;
    case CompletionKind::kCitation:
      if (mainFile.empty()) break;
      for (const std::string& file : BibFiles(mainFile))
        if (std::optional<std::string> text = ReadSource(file))
          for (CompletionItem& item : ParseBibEntries(*text)) items.push_back(std::move(item));
      break;
    // Packages come from two sources: the TeX tree, then the help index through the shared loop
    // below, where the test on w.kind picks out those that fit.
    case CompletionKind::kPackage:
      AddNames(TreePackages(), items);
      [[fallthrough]];
    case CompletionKind::kEnvironment:
    case CompletionKind::kControlWord:
      for (const HelpIndexWord& w : HelpWords()) {
        if (w.kind != kind) continue;
        std::string name = w.word;
        // The backslash is already in the text and is not part of the prefix, so a name that kept
        // it would match nothing and be inserted with a second one.
        if (kind == CompletionKind::kControlWord && name.starts_with("\\")) name.erase(0, 1);
        items.push_back({name, name});
      }
      break;
    case CompletionKind::kNone:
      break;
  }
  // Sorting brings equal names together, which std::unique needs. Being stable, it keeps them in
  // source order, so a key found in two .bib files is shown with the author and title from the
  // first. The order is by bytes, with capitals before small letters.
  std::stable_sort(items.begin(), items.end(),
                   [](const CompletionItem& a, const CompletionItem& b) { return a.insert < b.insert; });
  items.erase(std::unique(items.begin(), items.end(),
                          [](const CompletionItem& a, const CompletionItem& b) { return a.insert == b.insert; }),
              items.end());
  return items;
}

std::vector<CompletionItem> NarrowCandidates(const std::vector<CompletionItem>& candidates, std::string_view prefix) {
  // "fig" finds both "Fig:a" and "fig:b", while "Fig" finds just "Fig:a". An empty prefix fits
  // every candidate.
  const bool exact = std::any_of(prefix.begin(), prefix.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  const std::string lowerPrefix = Lower(prefix);
  std::vector<CompletionItem> narrowed;
  for (const CompletionItem& item : candidates) {
    const bool match = exact ? item.insert.starts_with(prefix) : Lower(item.insert).starts_with(lowerPrefix);
    if (match) narrowed.push_back(item);
  }
  return narrowed;
}

}  // namespace editor
