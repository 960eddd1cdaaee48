#include "shell/document_hints.h"

#include <algorithm>
#include <cstdint>

#include "config/config_reader.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/message_window.h"
#include "launch/placeholders.h"
#include "platform/command_words.h"
#include "platform/file_info.h"
#include "platform/ownership.h"
#include "platform/paths.h"
#include "platform/read_stream.h"
#include "platform/upcase.h"
#include "shell/start_options.h"

namespace shell {

namespace {

constexpr std::string_view kConfigExtension = ".CFG";
// Messages of the hint scan have the first title (information).
constexpr int kHintTitle = 0;

// What follows the marker in line, or nothing when line does not hold it.
std::optional<std::string_view> AfterMarker(std::string_view line, std::string_view marker) {
  if (marker.empty()) return std::nullopt;
  std::size_t at = line.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  return line.substr(at + marker.size());
}

// Every format whose name matches makes itself current, so the last one
// wins.
void ChooseHintedFormat(const std::string& name) {
  config::Settings& s = config::settings();
  bool found = false;
  for (int i = 0; i < s.FormatList.size(); ++i) {
    if (s.FormatList.at(i)->Name.view() != name) continue;
    s.CurrentFormat = static_cast<std::int16_t>(i);
    found = true;
  }
  if (!found) editor::ShowMessage(kHintTitle, config::kTextUnknownFormat, {name});
}

void ReadHintedConfig(const std::string& name, const std::string& documentDirectory) {
  const std::string inputDirs = launch::ExpandPlaceholders(config::settings().TeXInputDirs.view());
  std::optional<std::string> found = FindHintedConfig(name, documentDirectory, inputDirs);
  if (!found) {
    editor::ShowMessage(kHintTitle, config::kTextCannotReadConfig, {name});
    return;
  }
  DocumentConfig read = ReadDocumentConfig(*found, true);
  if (read == DocumentConfig::kMissing || read == DocumentConfig::kUnreadable)
    editor::ShowMessage(kHintTitle, config::kTextCannotReadConfig, {name});
}

// Takes word from the front of text, letters in any case.
bool TakeWord(std::string_view& text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (platform::UpCaseChar(text[i]) != platform::UpCaseChar(word[i])) return false;
  text.remove_prefix(word.size());
  return true;
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

// The longest hint line read: a marker and a name as long as names may be.
constexpr std::size_t kMaxHintLineLength = platform::kMaxPathLength + 64;

}  // namespace

unsigned ScanLineCount(std::string_view scanLines) {
  std::uint16_t count = 0;
  if (!config::ParseNumber(scanLines, count)) return 0;
  return count;
}

std::optional<std::string> FormatHintName(std::string_view line, std::string_view marker) {
  std::optional<std::string_view> rest = AfterMarker(line, marker);
  if (!rest) return std::nullopt;
  // The character right after the marker (the blank after "=") goes.
  if (!rest->empty()) rest->remove_prefix(1);
  return std::string(platform::TrimBlanks(*rest));
}

std::optional<std::vector<std::string>> ConfigHintNames(std::string_view line, std::string_view marker) {
  std::optional<std::string_view> rest = AfterMarker(line, marker);
  if (!rest) return std::nullopt;
  std::vector<std::string> names;
  std::string_view text = *rest;
  while (!text.empty()) {
    // A name is taken whole, however long: cut, it would be another file's.
    std::size_t take = std::min(text.find(','), text.size());
    std::string part(platform::TrimBlanks(text.substr(0, take)));
    // The "," after the part goes with it.
    text.remove_prefix(std::min(text.size(), take + 1));
    // An empty part (two commas, a comma at the end) names nothing.
    if (!part.empty()) names.push_back(WithDefaultExtension(part, kConfigExtension));
  }
  return names;
}

std::optional<std::string> FindHintedConfig(std::string_view name, std::string_view documentDirectory,
                                            std::string_view directoryList) {
  if (!name.empty() && name.front() == '/') {
    if (platform::FileExists(name)) return std::string(name);
    return std::nullopt;
  }
  auto lookIn = [&](std::string_view directory) -> std::optional<std::string> {
    if (directory.empty()) return std::nullopt;
    std::string path = platform::FullPath(platform::JoinPath(directory, name));
    if (platform::FileExists(path)) return path;
    return std::nullopt;
  };
  if (auto found = lookIn(documentDirectory)) return found;
  while (!directoryList.empty()) {
    std::size_t end = std::min(directoryList.find(';'), directoryList.size());
    std::string_view directory = platform::TrimBlanks(directoryList.substr(0, end));
    directoryList.remove_prefix(std::min(directoryList.size(), end + 1));
    // "!" and "!!" after a directory ask TeX to search below it; the file
    // itself is looked for in the directory.
    while (!directory.empty() && directory.back() == '!') directory.remove_suffix(1);
    if (auto found = lookIn(directory)) return found;
  }
  return std::nullopt;
}

DocumentConfig ReadDocumentConfig(const std::string& path, bool keepChanges) {
  if (!platform::FileExists(path)) return DocumentConfig::kMissing;
  // A configuration file can name programs for the shell to run.
  if (!platform::CheckTrustedFile(path)) {
    editor::ShowMessage(kHintTitle, config::kTextConfigRefused, {path});
    return DocumentConfig::kRefused;
  }
  return config::ReadConfig(path, keepChanges) ? DocumentConfig::kUnreadable : DocumentConfig::kRead;
}

void ApplyHintLines(const std::string& document, unsigned lineCount) {
  if (lineCount == 0 || document.empty()) return;
  platform::ReadStream in;
  if (!in.open(document)) return;
  const std::string formatMarker = config::GetText(config::kTextFormatHint);
  const std::string configMarker = config::GetText(config::kTextConfigHint);
  const std::string directory = platform::SplitPath(document).directory;
  std::string line;
  // Lines after the end of the file are empty and change nothing.
  for (unsigned i = 0; i < lineCount && platform::ReadStreamLine(in, line, kMaxHintLineLength + 1); ++i) {
    // A name on a longer line would be too long, and cut another file's.
    if (line.size() > kMaxHintLineLength) continue;
    if (std::optional<std::string> format = FormatHintName(line, formatMarker)) {
      ChooseHintedFormat(*format);
      continue;
    }
    if (std::optional<std::vector<std::string>> names = ConfigHintNames(line, configMarker))
      for (const std::string& name : *names) ReadHintedConfig(name, directory);
  }
}

std::optional<std::string> RootHintName(std::string_view line) {
  SkipBlanks(line);
  if (!TakeWord(line, "%")) return std::nullopt;
  SkipBlanks(line);
  if (!TakeWord(line, "!TeX")) return std::nullopt;
  const std::size_t before = line.size();
  SkipBlanks(line);
  if (line.size() == before || !TakeWord(line, "root")) return std::nullopt;
  SkipBlanks(line);
  if (!TakeWord(line, "=")) return std::nullopt;
  std::string name(platform::TrimBlanks(line));
  if (name.empty()) return std::nullopt;
  return name;
}

std::optional<std::string> FindRootDocument(const std::string& file, unsigned lineCount) {
  if (lineCount == 0 || file.empty()) return std::nullopt;
  platform::ReadStream in;
  if (!in.open(file)) return std::nullopt;
  const std::string self = platform::FullPath(file);
  const std::string directory = platform::SplitPath(self).directory;
  std::string line;
  for (unsigned i = 0; i < lineCount && platform::ReadStreamLine(in, line, kMaxHintLineLength + 1); ++i) {
    // A line cut at the limit would name another file.
    std::optional<std::string> name = line.size() > kMaxHintLineLength ? std::nullopt : RootHintName(line);
    if (!name) continue;
    std::string root = platform::FullPath(*name, directory);
    if (!platform::FileExists(root) && platform::FileExists(root + ".tex")) root += ".tex";
    if (!platform::FileExists(root) || root == self) return std::nullopt;
    return root;
  }
  return std::nullopt;
}

}  // namespace shell
