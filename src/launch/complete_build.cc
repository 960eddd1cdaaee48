/*
 * Typesets a document completely by running TeX, a bibliography program and the indexer as often
 * as the results call for. The shell can end during a run, so the build lives in a BuildRecord on
 * disk: RunStep writes it and starts a program, and ContinueCompleteBuild reads and deletes it
 * when that program has finished. After TeX, NextStepAfterTeX picks the next step from the log
 * summary, the .aux files and the .idx digest; after a helper it is TeX again. SetBuildDirectory
 * comes first: without a directory no record is kept and the build ends after one program.
 */
#include "launch/complete_build.h"

#include <functional>
#include <sstream>

#include "config/command_numbers.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "launch/placeholders.h"
#include "launch/program_runner.h"
#include "launch/run_note.h"
#include "platform/file_info.h"
#include "platform/file_operations.h"
#include "platform/ownership.h"
#include "platform/paths.h"
#include "platform/read_stream.h"
#include "platform/safe_write.h"
#include "ui/status_line.h"

namespace launch {

namespace {

constexpr std::string_view kRecordMark = "QBBUILD";
// How deep \@input of .aux files is followed.
constexpr int kMaxAuxDepth = 8;
// BibTeX ends with 1 after warnings (an entry it did not find): the build
// goes on.
constexpr int kBibTeXWarningsOnly = 1;
constexpr int kTeXErrors = 2;

struct BuildState {
  std::string directory;
  std::string announcement;
};

BuildState& State() {
  static BuildState state;
  return state;
}

std::string RecordPath() {
  const std::string& directory = State().directory;
  return directory.empty() ? std::string() : directory + kBuildFileName;
}

void ForgetRecord() {
  if (const std::string path = RecordPath(); !path.empty()) platform::DeleteRegularFile(path);
}

std::optional<BuildRecord> LoadRecord() {
  const std::string path = RecordPath();
  // A missing, refused or malformed record counts as no build; CheckOwnFile comes before the
  // reading, so a refused file is not even parsed.
  if (path.empty() || !platform::FileExists(path) || !platform::CheckOwnFile(path)) return std::nullopt;
  std::string text;
  if (!platform::ReadWholeFile(path, text)) return std::nullopt;
  return ReadBuildRecord(text);
}

// The entry that runs program, with its finished-command; nullptr when
// none is configured.
const config::ProgramEntry* BuildEntry(BuildProgram program, int& number) {
  const config::Settings& s = config::settings();
  switch (program) {
    case BuildProgram::kTeX: {
      const int big = s.UseBigTeX & 1;
      number = config::SlotCommand(config::kSlotTeXprg) + big;
      return s.ProgramSlots.at(config::kSlotTeXprg + big);
    }
    case BuildProgram::kBibTeX:
      number = config::SlotCommand(config::kSlotBibTeX);
      return s.ProgramSlots.at(config::kSlotBibTeX);
    case BuildProgram::kIndexer:
      number = config::SlotCommand(config::kSlotIndexer);
      return s.ProgramSlots.at(config::kSlotIndexer);
    case BuildProgram::kBiber:
      for (int i = 0; i < s.ToolList.size(); ++i) {
        // Biber has no slot of its own and is found by tool name; the first match wins, and its
        // command follows from its place in the list.
        if (s.ToolList.at(i)->Name.view() != kBiberToolName) continue;
        number = config::ToolCommand(i);
        return s.ToolList.at(i);
      }
      return nullptr;
  }
  return nullptr;
}

int ReasonText(BuildReason reason) {
  switch (reason) {
    case BuildReason::kFirstRun: return config::kTextBuildFirstRun;
    case BuildReason::kBiberWanted: return config::kTextBuildBiberWanted;
    case BuildReason::kBibliographyOutOfDate: return config::kTextBuildBibliographyOutOfDate;
    case BuildReason::kCitationsUndefined: return config::kTextBuildCitationsUndefined;
    case BuildReason::kIndexChanged: return config::kTextBuildIndexChanged;
    case BuildReason::kRerunWanted: return config::kTextBuildRerunWanted;
    case BuildReason::kAfterHelper: return config::kTextBuildAfterHelper;
  }
  return config::kTextBuildFirstRun;
}

void ShowNote(ui::Application& app, std::string text) {
  SetRunNote(std::move(text));
  if (app.statusLine) app.statusLine->drawView();
}

// Runs the step's program for the build; the record goes beside the
// desktop file first, since the shell ends for the run.
void RunStep(ui::Application& app, BuildRecord record, const BuildStep& step) {
  int number = 0;
  const config::ProgramEntry* entry = BuildEntry(step.program, number);
  if (entry == nullptr) {
    ForgetRecord();
    ShowNote(app, config::GetText(config::kTextBuildNoEntry));
    return;
  }
  record.expected = number;
  record.running = step.program;
  const std::string path = RecordPath();
  // Without a record the finished program could not be followed up, so a failed write stops the
  // build before anything runs; an empty path means no build directory, and the program runs
  // alone.
  if (!path.empty() && !platform::SafeWritePrivateFile(path, WriteBuildRecord(record))) {
    ShowNote(app, config::GetText(config::kTextBuildCannotGoOn));
    return;
  }
  State().announcement = config::FormatText(
      config::kTextBuildStep, {entry->Name.str(), config::GetText(ReasonText(step.reason))});
  const RunOutcome outcome = RunProgram(entry, number);
  // In these two outcomes the record has to stay, because ContinueCompleteBuild needs it when the
  // program ends.
  if (outcome == RunOutcome::kHandedToLauncher || outcome == RunOutcome::kDeliveredToDaemon) return;
  // Nothing ran: the build ends here.
  State().announcement.clear();
  ForgetRecord();
}

std::string Digest(const std::string& path) {
  std::string content;
  if (!platform::FileExists(path) || !platform::ReadWholeFile(path, content)) return {};
  // Hash and size are joined by "-", without blanks, so the record can hold the digest as one
  // word. A missing file gives an empty string, an existing empty file a digest ending in -0.
  return std::to_string(std::hash<std::string>{}(content)) + "-" + std::to_string(content.size());
}

void CollectAux(const std::string& auxPath, int depth, AuxCitations& found, bool& sawData) {
  // Depth 0 is the document's own .aux, so files down to depth 8 are read; the limit also ends an
  // \@input that leads back to itself.
  if (depth > kMaxAuxDepth) return;
  platform::ReadStream in;
  if (!in.open(auxPath)) return;
  const std::string directory = platform::SplitPath(auxPath).directory;
  std::string line;
  auto argument = [&line](std::string_view command) -> std::optional<std::string> {
    if (!line.starts_with(command)) return std::nullopt;
    std::size_t end = line.find('}', command.size());
    if (end == std::string::npos) return std::nullopt;
    return line.substr(command.size(), end - command.size());
  };
  while (platform::ReadStreamLine(in, line)) {
    if (argument("\\citation{")) found.citations = true;
    if (std::optional<std::string> data = argument("\\bibdata{")) {
      sawData = true;
      std::string_view names = *data;
      while (!names.empty()) {
        // Empty names are skipped: "a,,b" gives a and b. At the last name find returns npos, which
        // min turns into the remaining length, so remove_prefix stays within the view.
        std::size_t comma = std::min(names.find(','), names.size());
        if (comma > 0) found.bibFiles.emplace_back(names.substr(0, comma));
        names.remove_prefix(std::min(names.size(), comma + 1));
      }
    }
    if (std::optional<std::string> input = argument("\\@input{"))
      CollectAux(platform::FullPath(*input, directory), depth + 1, found, sawData);
  }
}

// The document's .bbl is missing or older than one of the .bib files its
// .aux names (those found beside the document).
bool BibliographyOutOfDate(const AuxCitations& aux, const std::string& base) {
  const auto bbl = platform::GetFileInfo(base + ".bbl");
  if (!bbl) return true;
  const std::string directory = platform::SplitPath(base).directory;
  for (const std::string& name : aux.bibFiles) {
    std::string bib = platform::FullPath(name, directory);
    if (!bib.ends_with(".bib")) bib += ".bib";
    const auto info = platform::GetFileInfo(bib);
    // Only a strictly newer .bib counts, and one that is not found is passed over: with the .bbl
    // at second 100, a .bib at 100 changes nothing, one at 101 asks for a run.
    if (info && info->modifiedSeconds > bbl->modifiedSeconds) return true;
  }
  return false;
}

BuildFacts ReadFacts() {
  BuildFacts facts;
  facts.summary = LastRunSummary();
  const std::string base = platform::FullPath(ExpandPlaceholders("%PBp"));
  const AuxCitations aux = ReadAuxCitations(base + ".aux");
  facts.citationsInAux = aux.citations;
  // Without citations the file check is skipped, else a document with no bibliography would look
  // out of date for its missing .bbl.
  facts.bibliographyOutOfDate = aux.citations && BibliographyOutOfDate(aux, base);
  facts.indexDigest = Digest(base + ".idx");
  int number = 0;
  facts.biberConfigured = BuildEntry(BuildProgram::kBiber, number) != nullptr;
  facts.indexerConfigured = BuildEntry(BuildProgram::kIndexer, number) != nullptr;
  return facts;
}

}  // namespace

std::string WriteBuildRecord(const BuildRecord& r) {
  std::ostringstream out;
  // One line of seven words. An empty digest is written as "-", since the reader's >> would skip
  // an empty field and fail.
  out << kRecordMark << ' ' << r.texRuns << ' ' << r.expected << ' ' << static_cast<int>(r.running) << ' '
      << r.helperRanSinceTeX << ' ' << r.bibliographyRan << ' ' << (r.indexDigest.empty() ? "-" : r.indexDigest)
      << '\n';
  return out.str();
}

std::optional<BuildRecord> ReadBuildRecord(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string mark, digest;
  int running = 0, helper = 0, bibliography = 0;
  BuildRecord r;
  if (!(in >> mark >> r.texRuns >> r.expected >> running >> helper >> bibliography >> digest)) return std::nullopt;
  // running is checked against kIndexer as the highest value, so a program placed after it in the
  // enum would be refused here until the bound is moved.
  if (mark != kRecordMark || r.texRuns < 0 || r.texRuns > kMaxTeXRuns || running < 0 ||
      running > static_cast<int>(BuildProgram::kIndexer) || (helper != 0 && helper != 1) ||
      (bibliography != 0 && bibliography != 1))
    return std::nullopt;
  r.running = static_cast<BuildProgram>(running);
  r.helperRanSinceTeX = helper != 0;
  r.bibliographyRan = bibliography != 0;
  r.indexDigest = digest == "-" ? std::string() : digest;
  return r;
}

BuildStep NextStepAfterTeX(const BuildRecord& record, const BuildFacts& facts) {
  auto run = [&record](BuildProgram program, BuildReason reason) {
    // Each helper is followed by TeX: without room for that run the build
    // stops here.
    if (record.texRuns >= kMaxTeXRuns) return BuildStep{BuildStep::kTooManyRuns};
    return BuildStep{BuildStep::kRun, program, reason};
  };
  // The order matters: bibliography and index come before a plain rerun, because TeX follows each
  // helper anyway and the rerun is then included.
  const logscan::RunSummary& log = facts.summary;
  if (log.biberWanted && facts.biberConfigured) return run(BuildProgram::kBiber, BuildReason::kBiberWanted);
  if (log.bibtexWanted || facts.bibliographyOutOfDate)
    return run(BuildProgram::kBibTeX, BuildReason::kBibliographyOutOfDate);
  // bibliographyRan keeps a citation that no .bib defines from calling BibTeX after each TeX run
  // until the limit.
  if (facts.citationsInAux && log.undefinedCitations > 0 && !record.bibliographyRan)
    return run(BuildProgram::kBibTeX, BuildReason::kCitationsUndefined);
  // The record's digest is that of the .idx last handed to the indexer, so an unchanged index is
  // not sorted again; a missing .idx has an empty digest and is skipped.
  if (facts.indexerConfigured && !facts.indexDigest.empty() && facts.indexDigest != record.indexDigest)
    return run(BuildProgram::kIndexer, BuildReason::kIndexChanged);
  if (log.rerunWanted) return run(BuildProgram::kTeX, BuildReason::kRerunWanted);
  return BuildStep{BuildStep::kDone};
}

AuxCitations ReadAuxCitations(const std::string& auxPath) {
  AuxCitations found;
  bool sawData = false;
  CollectAux(auxPath, 0, found, sawData);
  // \bibdata may stand in another .aux than the citations, so both are judged after all are
  // collected; citations without it typically belong to a bibliography typed into the document,
  // which BibTeX cannot help.
  found.citations = found.citations && sawData;
  return found;
}

void TypesetCompletely(ui::Application& app) {
  if (config::settings().CurrentFile.empty()) {
    config::ShowMessageBox(config::kTextNothingToTypeset, {}, config::kNoticeBox);
    return;
  }
  RunStep(app, BuildRecord{}, BuildStep{BuildStep::kRun, BuildProgram::kTeX, BuildReason::kFirstRun});
}

void ContinueCompleteBuild(ui::Application& app, int number, int exitCode) {
  std::optional<BuildRecord> record = LoadRecord();
  if (!record) return;
  // Deleted before any decision, so each return below ends the build; RunStep writes a new record
  // when it goes on.
  ForgetRecord();
  // A run of the user's own between the build's runs ends the build.
  if (record->expected != number) return;
  if (record->running != BuildProgram::kTeX) {
    const int allowed = record->running == BuildProgram::kBibTeX ? kBibTeXWarningsOnly : 0;
    // FinishRun has reported the exit code.
    if (exitCode > allowed) return;
    record->helperRanSinceTeX = true;
    if (record->texRuns >= kMaxTeXRuns) {
      ShowNote(app, config::FormatText(config::kTextBuildTooManyRuns, {kMaxTeXRuns}));
      return;
    }
    RunStep(app, *record, BuildStep{BuildStep::kRun, BuildProgram::kTeX, BuildReason::kAfterHelper});
    return;
  }
  ++record->texRuns;
  record->helperRanSinceTeX = false;
  // Errors: the log window, the E answer and the steps take over.
  if (exitCode >= kTeXErrors) return;
  const BuildFacts facts = ReadFacts();
  const BuildStep step = NextStepAfterTeX(*record, facts);
  switch (step.kind) {
    case BuildStep::kDone:
      // RunNote is read while the argument is built, before ShowNote replaces the note.
      ShowNote(app, (record->texRuns == 1 ? config::GetText(config::kTextBuildDoneInOneRun)
                                          : config::FormatText(config::kTextBuildDone, {record->texRuns})) +
                        RunNote());
      return;
    case BuildStep::kTooManyRuns:
      ShowNote(app, config::FormatText(config::kTextBuildTooManyRuns, {kMaxTeXRuns}));
      return;
    case BuildStep::kRun:
      break;
  }
  // Noted before the program starts, because RunStep saves the record and the shell may be gone
  // afterwards.
  if (step.program == BuildProgram::kBibTeX || step.program == BuildProgram::kBiber) record->bibliographyRan = true;
  if (step.program == BuildProgram::kIndexer) record->indexDigest = facts.indexDigest;
  RunStep(app, *record, step);
}

void SetBuildDirectory(const std::string& directory, bool newSession) {
  State().directory = directory;
  // Needs the directory set above. A new session drops a record left behind, so that an unrelated
  // run cannot continue it.
  if (newSession) ForgetRecord();
}

std::string TakeRunAnnouncement() {
  std::string line = std::move(State().announcement);
  // A moved-from string has no specified content, so it is cleared to make a second call return an
  // empty line.
  State().announcement.clear();
  return line;
}

}  // namespace launch
