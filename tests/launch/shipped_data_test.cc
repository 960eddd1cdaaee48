// The shipped TeX Live configuration, the TeX wrapper and the sample
// document, as a new user gets them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/config_reader.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "launch/placeholders.h"
#include "launch/program_runner.h"
#include "launcher/launcher_block.h"
#include "platform/execute_program.h"
#include "platform/program_search.h"
#include "support/environment_guard.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace launch {
namespace {

namespace fs = std::filesystem;

// Exercises the data directory of the source tree by using it: the real reader loads the
// configuration, the qbtex wrapper runs a fake TeX, and the configured TeX command is expanded,
// passed through launcher memory and run on the sample document. The fixture points QUILLBOX_DATA
// at that directory and gives each test its own scratch directory and settings. A test that looks
// at settings_ has to call readShippedConfiguration() first.
const fs::path kDataDirectory = fs::path(QB_SOURCE_DIR) / "data";

class ShippedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before ReadConfig: the configuration names its message file as
    // "#QUILLBOX_DATA!/QUILLBOX.TXT", which is no real path until the placeholder is expanded.
    config::SetTextFileNameExpander([](const std::string& name) { return ExpandPlaceholders(name); });
  }
  void TearDown() override {
    // The expander and the loaded texts live outside settings_, so they would otherwise carry over
    // into the next test of the process.
    config::SetTextFileNameExpander(nullptr);
    config::UnloadTextFile();
  }

  // Reads the shipped configuration; every error is a test failure.
  void readShippedConfiguration() {
    config::ConfigHooks hooks;
    // ADD_FAILURE does not end the function, so one run can show several messages from the reader.
    hooks.reportError = [](const std::string& message) { ADD_FAILURE() << message; };
    ASSERT_FALSE(config::ReadConfig((kDataDirectory / "QUILLBOX.CFG").string(), false, hooks, settings_));
  }

  // Runs a program from a test, its standard input closed so that a TeX
  // that stops at an error ends instead of waiting.
  static platform::ProgramResult runWithoutInput(std::vector<std::string> words, const std::string& directory) {
    // The shell takes the first word after the script as $0 and the rest as "$@", so blanks and
    // quotes in the words survive. Because of exec the program replaces the shell, and its exit
    // code is the one returned. Output is discarded too; tests look at the files a program leaves
    // instead.
    words.insert(words.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" </dev/null >/dev/null 2>&1"});
    platform::ProgramRequest request;
    request.arguments = words;
    request.workingDirectory = directory;
    return platform::ExecuteProgram(request);
  }

  test_support::ScratchDirectory scratch_{"qb-shipped"};
  // Initialized from scratch_, so it has to stay declared after it.
  fs::path dir_ = scratch_.path();
  test_support::EnvironmentGuard dataDirectory_{"QUILLBOX_DATA", kDataDirectory.c_str()};
  config::Settings settings_;
};

TEST_F(ShippedDataTest, TheConfigurationReadsWithoutErrorAndConfiguresTeXLive) {
  readShippedConfiguration();
  struct Slot {
    int slot;
    const char* name;
    const char* program;
  };
  // An empty program means the slot has an entry that names no program, unlike the TeXcad slot
  // below, whose entry is null.
  const Slot slots[] = {
      {config::kSlotEditor, "Text editor", ""},
      {config::kSlotTeXprg, "pdfLaTeX", "#QUILLBOX_DATA!/qbtex"},
      {config::kSlotBigTeXprg, "LuaLaTeX", "#QUILLBOX_DATA!/qbtex"},
      {config::kSlotBibTeX, "BibTeX", "bibtex"},
      {config::kSlotIndexer, "MakeIndex", "makeindex"},
      {config::kSlotMFjob, "METAFONT", "mf"},
      {config::kSlotPreviewer, "PDF viewer", "#QUILLBOX_DATA!/qbview"},
      {config::kSlotShell, "Shell", ""},
  };
  for (const Slot& s : slots) {
    const config::ProgramEntry* entry = settings_.ProgramSlots.at(s.slot);
    // Fatal, because the checks after it dereference the entry.
    ASSERT_NE(entry, nullptr) << s.name;
    EXPECT_EQ(entry->Name, s.name);
    EXPECT_EQ(entry->Program, s.program);
    EXPECT_EQ(entry->WorkDir, "%Pp") << s.name;
  }
  EXPECT_EQ(settings_.ProgramSlots.at(config::kSlotTeXcad), nullptr);
  EXPECT_EQ(settings_.ProgramSlots.at(config::kSlotTeXprg)->Logfile, "%PBp.log");
  EXPECT_EQ(settings_.UseInternalEditor, 1);

  ASSERT_EQ(settings_.PrinterList.size(), 2);
  EXPECT_EQ(settings_.PrinterList.at(0)->Program, "lpr");
  EXPECT_EQ(settings_.CurrentPrinter, 1);
  EXPECT_EQ(config::CurrentPrinterEntry(settings_)->Name, "Final, two-sided");
  ASSERT_EQ(settings_.ToolList.size(), 4);
  // The tool a complete build runs when biblatex asks for Biber.
  EXPECT_EQ(settings_.ToolList.at(0)->Name, "Biber");
  EXPECT_EQ(settings_.ToolList.at(0)->Program, "biber");

  ASSERT_EQ(settings_.FormatList.size(), 2);
  EXPECT_EQ(settings_.CurrentFormat, 0);
  EXPECT_EQ(config::CurrentFormatEntry(settings_)->Name, "LaTeX");
  EXPECT_EQ(config::CurrentFormatEntry(settings_)->Options, "");
  EXPECT_EQ(settings_.FormatList.at(1)->Filename, "pdftex.fmt");
  // Settings keep placeholders as written; they are not expanded while reading.
  EXPECT_EQ(settings_.TempDir, "#HOME!/.cache/quillbox");
  EXPECT_NE(settings_.Extensions.view().find("%PBp.aux;"), std::string_view::npos);
  EXPECT_EQ(settings_.Helpfile, "#QUILLBOX_DATA!/QUILLBOX.HLP");
  // "Textfile=" loaded the shipped message file.
  EXPECT_EQ(settings_.Textfile, "#QUILLBOX_DATA!/QUILLBOX.TXT");
  EXPECT_EQ(config::GetText(3), "Cancel");
}

TEST_F(ShippedDataTest, TheTeXWrapperTranslatesTheExitCodeAndKeepsTheArguments) {
  // A stand-in for TeX that reports what it got and ends with the code in
  // $2 (the wrapper asks for SyncTeX data first).
  fs::path tex = dir_ / "tex";
  // The first printf truncates "seen", so each case starts afresh. Angle brackets around each
  // argument show where words begin and end.
  test_support::WriteFile(tex.string(),
                          "#!/bin/sh\n"
                          "printf '%s|%s\\n' \"$TEXEDIT\" \"$max_print_line\" > seen\n"
                          "for a; do printf '<%s>\\n' \"$a\"; done >> seen\n"
                          "[ \"$2\" = kill ] && kill -TERM $$\n"
                          "exit \"$2\"\n",
                          0700);
  std::string wrapper = (kDataDirectory / "qbtex").string();
  struct Case {
    std::string texExit;
    int wrapperExit;
  };
  // A TeX exit code of 1 becomes 2, while 0, 2 and 3 pass unchanged. Death by SIGTERM (15) shows
  // as 128 + 15 = 143.
  const Case cases[] = {{"0", 0}, {"1", 2}, {"2", 2}, {"3", 3}, {"kill", 143}};
  for (const Case& c : cases) {
    platform::ProgramResult result =
        runWithoutInput({wrapper, tex.string(), c.texExit, "it's a 'test'.tex"}, dir_.string());
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitCode, c.wrapperExit) << "TeX ended with " << c.texExit;
    EXPECT_EQ(test_support::ReadFile((dir_ / "seen").string()),
              "true|250\n<-synctex=-1>\n<" + c.texExit + ">\n<it's a 'test'.tex>\n");
  }
  platform::ProgramResult nothing = runWithoutInput({wrapper}, dir_.string());
  EXPECT_EQ(nothing.exitCode, 2);
}

// The TeX command of the shipped configuration, prepared by the runner and
// run as the launcher runs it, typesets the sample document.
TEST_F(ShippedDataTest, TheTeXCommandTypesetsTheSampleDocument) {
  if (!platform::FindProgram("pdflatex")) GTEST_SKIP() << "pdflatex is not installed";
  readShippedConfiguration();
  // TeX writes its output beside the copy, which keeps the source tree unchanged.
  fs::copy_file(kDataDirectory / "sample.tex", dir_ / "sample.tex");
  settings_.MainFile = (dir_ / "sample.tex").string();
  settings_.CurrentFile = settings_.MainFile;

  PlaceholderContext placeholders;
  placeholders.settings = &settings_;
  // The launcher memory is only a span over these bytes, so they must outlive context.
  std::vector<std::uint8_t> bytes(launcher::kLauncherMemorySize);
  RunContext context;
  context.memory = launcher::LauncherMemory(std::span<std::uint8_t>(bytes));
  context.placeholders = &placeholders;
  // Nothing has run yet at this outcome: the words and the directory wait in launcher memory, and
  // the test takes the launcher's part below.
  ASSERT_EQ(RunProgram(settings_.ProgramSlots.at(config::kSlotTeXprg), 1037, context),
            RunOutcome::kHandedToLauncher);

  std::vector<std::string> words = context.memory->get(launcher::kProgramWords);
  // Fatal, since words[2] is read next.
  ASSERT_GE(words.size(), 3u);
  EXPECT_EQ(words[0], kDataDirectory.string() + "/qbtex");
  EXPECT_EQ(words[2], "-fmt=pdflatex");
  // MainFile is an absolute path, but the command gets the bare name, so the run depends on the
  // directory stored in kRunDirectory.
  EXPECT_EQ(words.back(), "sample.tex");
  platform::ProgramResult result = runWithoutInput(words, context.memory->get(launcher::kRunDirectory));
  ASSERT_TRUE(result.started) << result.error;
  // The log is added to the failure message because runWithoutInput discards what TeX prints.
  EXPECT_EQ(result.exitCode, 0) << test_support::ReadFile((dir_ / "sample.log").string());
  EXPECT_TRUE(fs::exists(dir_ / "sample.pdf"));
  EXPECT_EQ(test_support::ReadFile((dir_ / "sample.log").string()).find("Warning"), std::string::npos);
}

}  // namespace
}  // namespace launch
