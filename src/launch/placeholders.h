#pragma once
// Placeholder expansion: turns a configured template (a program path,
// command line, working directory, log-file name, environment line or file
// name setting) into the text that is actually used, replacing
// %-placeholders by the work files, entry fields, settings and user answers
// and #NAME! by the value of an environment variable.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "platform/bounded_string.h"
#include "platform/command_words.h"
#include "platform/paths.h"

namespace launch {

// Longest text an expansion produces: room for a command line naming a few
// files of the longest name the system takes. Further characters are
// dropped and the expansion says so (truncated), so a run is refused
// rather than started with a cut name.
constexpr std::size_t kMaxExpansionLength = 4 * (platform::kMaxPathLength + 1) - 1;
// Most values that may be expanded inside one another; a value nested
// deeper (a setting that refers to itself) counts as empty.
constexpr int kMaxPlaceholderNesting = 16;
// Most values one expansion inserts in all; further values count as empty,
// so that templates which fan out through each other stay cheap.
constexpr int kMaxPlaceholderInsertions = 1024;

// Answers a query: the text the user entered, or nullopt when the user
// cancelled.
using QueryHandler = std::function<std::optional<std::string>(std::string_view prompt)>;
// Looks up an environment variable by its (already upper-cased) name.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Everything an expansion reads besides the settings model.
struct PlaceholderContext {
  // The settings to read; nullptr means the process-wide settings.
  const config::Settings* settings = nullptr;
  // Source line of the error the user chose to edit at TeX's error prompt.
  platform::BoundedString<5> errorLine;
  // The page a forward search asks the previewer to show (%sg); empty
  // otherwise.
  platform::BoundedString<10> previewPage;
  // The file the external editor is to open; a template itself.
  config::Path editorFileName = "%e";
  // Empty: the process environment.
  EnvironmentLookup lookupEnvironment;
  // Empty: a query cannot be asked and counts as cancelled.
  QueryHandler askQuery;
};

// The context the shell fills once (query dialog) and keeps current
// (errorLine, editorFileName); the default of every expansion.
PlaceholderContext& placeholderContext();

// An expansion as consecutive segments, adjacent ones of different origin:
// text the user wrote (the template, settings that hold command words, print
// options, query answers), which a command line splits into words, and
// literal values a placeholder inserted (work files, directory settings,
// program paths, environment values and everything nested in them), which
// stay part of one word and are never split, grouped or interpreted.
struct PlaceholderExpansion {
  std::vector<platform::CommandSegment> segments;
  // Characters were dropped at the length limit (of the result, of a value
  // or of an environment variable's value).
  bool truncated = false;
  // The whole expanded text.
  std::string text() const;
};

// Expands a template into its text. Never fails: unknown or unusable
// placeholders produce nothing. May ask the user through the context's
// query handler.
std::string ExpandPlaceholders(std::string_view templateText,
                               const PlaceholderContext& context = placeholderContext());

// The same expansion, with the origin of every character kept, for the
// program runner, which must not split inserted names into words.
PlaceholderExpansion ExpandPlaceholderSegments(
    std::string_view templateText, const PlaceholderContext& context = placeholderContext());

// Set when the user cancels a query; while set, every query yields empty
// text without asking. A run whose expansion set it is not carried out.
bool QueryCancelled();
// Called at the start of every program run.
void ClearQueryCancelled();

}  // namespace launch
