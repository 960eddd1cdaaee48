// The shipped previewer, qbview: the desktop's viewer where there is a
// display, the text of the PDF in a pager where there is none, and a reason
// with an exit code where neither can work. The programs it calls are
// stand-ins on a search path of the test's own, which holds nothing else
// but the few tools the script needs.

#include <gtest/gtest.h>

#include <chrono>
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
using test_support::ReadFile;
using test_support::WriteFile;

// Points into the source tree, so the script under test is the one lying there. kWrapper is built
// from it and must stay below it, since the constants of one file are initialized in the order of
// their definition.
const fs::path kDataDirectory = fs::path(QB_SOURCE_DIR) / "data";
const std::string kWrapper = (kDataDirectory / "qbview").string();

// The tools qbview uses besides the ones it looks for.
constexpr const char* kTools[] = {"mktemp", "rm", "head", "sleep", "setsid", "cat", "sed", "awk", "grep", "cut"};

struct Finished {
  int exitCode = -1;
  std::string errors;
  double seconds = 0;
};

// Each test gets a fresh scratch directory, and its bin() is all the script has as PATH. A tool
// counts as installed when SetUp() links it or fakeTool() writes it there.
class PreviewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bin());
    for (const char* tool : kTools) {
      // Looked up on the test's own search path, which bin() then replaces for the script. A
      // failed ASSERT ends SetUp(), and gtest skips the test body.
      std::optional<std::string> found = platform::FindProgram(tool);
      ASSERT_TRUE(found) << tool << " is not installed";
      fs::create_symlink(*found, bin() + "/" + tool);
    }
    // The pager shows the file it is given (its last argument) by keeping
    // a copy.
    fakeTool("less", "for last; do :; done; cat \"$last\" > '" + dir_.file("shown") + "'");
  }

  std::string bin() const { return dir_.file("bin"); }
  // The blank would split the name into two words wherever the script left it unquoted, and the
  // recorded arguments would show it.
  std::string pdf() const { return dir_.file("my doc.pdf"); }

  // A stand-in that records its arguments, one a line, then runs body.
  void fakeTool(const std::string& name, const std::string& body) {
    // The record is rewritten at each call, so it holds the arguments of the last one. printf
    // repeats its format for each argument: -P and 2 become "-P\n2\n". The path stands between
    // single quotes in the shell text, so it must contain none.
    WriteFile(bin() + "/" + name,
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir_.file(name + ".args") + "'\n" + body + "\n", 0755);
  }

  Finished run(const std::vector<std::string>& arguments, const std::vector<std::string>& variables) {
    platform::ProgramRequest request;
    // With sh -c the first word after the command text becomes $0 and the others "$@", so kWrapper
    // gets its arguments without any quoting here. exec puts the script in the place of the shell,
    // which makes the exit code the script's own.
    request.arguments = {"/bin/sh", "-c", "exec \"$0\" \"$@\" </dev/null >/dev/null 2>'" + dir_.file("errors") + "'",
                         kWrapper};
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    // Names neither DISPLAY nor WAYLAND_DISPLAY; a test that wants a display passes it in
    // variables.
    request.environment = {"PATH=" + bin(), "TMPDIR=" + dir_.path(), "QBVIEW_WAIT=5"};
    request.environment.insert(request.environment.end(), variables.begin(), variables.end());
    request.workingDirectory = dir_.path();
    auto start = std::chrono::steady_clock::now();
    platform::ProgramResult result = platform::ExecuteProgram(request);
    Finished finished;
    finished.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns one.
    EXPECT_TRUE(result.started) << result.error;
    finished.exitCode = result.exitCode;
    finished.errors = ReadFile(dir_.file("errors"));
    return finished;
  }

  test_support::ScratchDirectory dir_{"qb_previewer"};
};

TEST_F(PreviewerTest, ShowsThePdfWithWhatThereIsOrSaysWhyNot) {
  struct Case {
    const char* what;
    std::vector<std::string> display;  // DISPLAY or WAYLAND_DISPLAY, or nothing
    const char* xdgOpen;               // the stand-in's body; nullptr: not installed
    const char* pdftotext;             // likewise
    bool pdfExists;
    // 0 when the PDF was shown in either form, 3 when it does not exist, 4 when there is no means
    // of showing it, 5 when pdftotext fails on it.
    int exitCode;
    bool viewerOpened;  // xdg-open was given the PDF
    bool textShown;     // the pager showed pdftotext's text of the PDF
    const char* message;  // what the standard error output says ("" for nothing)
  };
  // The script calls pdftotext with -layout, the PDF and an output file, so $2 is the PDF and $3
  // the file the pager shows later.
  const char* kText = "printf 'the text of %s\\n' \"$2\" > \"$3\"";
  // In the case that fails at once, xdg-open is called, prints its reason and exits with 3. The
  // script puts both into its message and goes on to the text, so viewerOpened and textShown are
  // both true and the exit code is still 0.
  const Case cases[] = {
      {"a display: the desktop's viewer", {"DISPLAY=:7"}, "exit 0", kText, true, 0, true, false, ""},
      {"a Wayland display", {"WAYLAND_DISPLAY=wayland-0"}, "exit 0", kText, true, 0, true, false, ""},
      {"a viewer that keeps running is left to run", {"DISPLAY=:7"}, "sleep 5", kText, true, 0, true, false, ""},
      {"a viewer that fails at once: the text instead", {"DISPLAY=:7"}, "echo 'no method available' >&2; exit 3",
       kText, true, 0, true, true, "(xdg-open ended with 3: no method available); showing the text"},
      {"a display without xdg-open: the text", {"DISPLAY=:7"}, nullptr, kText, true, 0, false, true,
       "xdg-open (package xdg-utils) is not installed; showing the text"},
      {"no display: the text, xdg-open is not tried", {}, "exit 0", kText, true, 0, false, true, ""},
      {"no display and no pdftotext", {}, "exit 0", nullptr, true, 4, false, false,
       "there is no graphical display (DISPLAY and WAYLAND_DISPLAY are not set) and pdftotext (package "
       "poppler-utils) is not installed"},
      {"a display, no xdg-open and no pdftotext", {"DISPLAY=:7"}, nullptr, nullptr, true, 4, false, false,
       "xdg-open (package xdg-utils) is not installed, and pdftotext (package poppler-utils) is not installed"},
      {"no PDF yet", {"DISPLAY=:7"}, "exit 0", kText, false, 3, false, false,
       "does not exist yet: typeset the document first"},
      {"no PDF yet and no display", {}, nullptr, nullptr, false, 3, false, false, "does not exist yet"},
      {"a PDF that pdftotext cannot read", {}, nullptr, "echo 'Syntax Error: damaged' >&2; exit 1", true, 5,
       false, false, "pdftotext cannot read "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list mixes programs, which lie in bin(), with records, which lie beside it, so each name
    // is removed in both places; fs::remove does not mind a missing file. A leftover would count
    // as installed or as called in the next case.
    for (const char* name : {"xdg-open", "pdftotext", "xdg-open.args", "pdftotext.args", "shown", "errors"}) {
      fs::remove(dir_.file(name));
      fs::remove(bin() + "/" + name);
    }
    fs::remove(pdf());
    if (c.xdgOpen) fakeTool("xdg-open", c.xdgOpen);
    if (c.pdftotext) fakeTool("pdftotext", c.pdftotext);
    if (c.pdfExists) WriteFile(pdf(), "%PDF-1.5\n");

    Finished finished = run({pdf()}, c.display);
    EXPECT_EQ(finished.exitCode, c.exitCode) << finished.errors;
    // The viewer that sleeps for 5 seconds would break this limit if the script waited for its
    // end.
    EXPECT_LT(finished.seconds, 4.0) << "the shell waits for the previewer";
    EXPECT_EQ(ReadFile(dir_.file("xdg-open.args")), c.viewerOpened ? pdf() + "\n" : "");
    if (c.textShown) {
      // Eight characters for "-layout" and its newline, then the path and one newline more. The
      // third argument, the output file, is cut off and not compared.
      EXPECT_EQ(ReadFile(dir_.file("pdftotext.args")).substr(0, 8 + pdf().size() + 1), "-layout\n" + pdf() + "\n");
      EXPECT_EQ(ReadFile(dir_.file("shown")), "the text of " + pdf() + "\n");
    } else {
      EXPECT_EQ(ReadFile(dir_.file("shown")), "");
    }
    if (*c.message) {
      EXPECT_NE(finished.errors.find(c.message), std::string::npos) << finished.errors;
      EXPECT_EQ(finished.errors.rfind("qbview: ", 0), 0u) << finished.errors;
    } else {
      EXPECT_EQ(finished.errors, "");
    }
    // The scratch files of the script are gone.
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      EXPECT_NE(entry.path().filename().string().rfind("qbview.", 0), 0u) << entry.path();
  }
}

TEST_F(PreviewerTest, TheTextFormShowsARuleBetweenPages) {
  // A rule stands before its page, so page 1 has none, and the form feed that ends the last page
  // adds none. In "a\n\f\fc\n\f" page 2 is empty, so the rules of pages 2 and 3 follow each other
  // directly.
  const std::string rule(30, '-');
  struct Case {
    const char* what;
    const char* pages;  // what pdftotext writes, form feeds and all
    std::string shown;
  } const cases[] = {
      {"one page", "only page\\n\\f", "only page\n"},
      {"two pages", "first\\n\\fsecond\\n\\f", "first\n" + rule + " page 2 " + rule + "\nsecond\n"},
      {"an empty line at the end of a page stays", "a\\n\\n\\fb\\n\\fc\\n\\f",
       "a\n\n" + rule + " page 2 " + rule + "\nb\n" + rule + " page 3 " + rule + "\nc\n"},
      {"an empty page", "a\\n\\f\\fc\\n\\f",
       "a\n" + rule + " page 2 " + rule + "\n" + rule + " page 3 " + rule + "\nc\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_.file("shown"));
    // The page text is used as printf's format, which turns its escapes into newlines and form
    // feeds; a percent sign in it would be read as a conversion.
    fakeTool("pdftotext", std::string("printf '") + c.pages + "' > \"$3\"");
    WriteFile(pdf(), "%PDF-1.5\n");
    Finished finished = run({pdf()}, {});
    EXPECT_EQ(finished.exitCode, 0) << finished.errors;
    EXPECT_EQ(ReadFile(dir_.file("shown")), c.shown);
  }
}

TEST_F(PreviewerTest, WantsOneFileName) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
  };
  // The arguments are judged before the file: a.pdf does not exist, yet the code is 2 and not the
  // 3 of a missing PDF. The second argument is the page, so "b.pdf" fails as a number; with three,
  // "2" would do but there is one argument too many.
  const Case cases[] = {
      {"none", {}},
      {"an empty one", {""}},
      {"two: the second is no page", {"a.pdf", "b.pdf"}},
      {"three", {"a.pdf", "2", "b.pdf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Finished finished = run(c.arguments, {});
    EXPECT_EQ(finished.exitCode, 2);
    EXPECT_EQ(finished.errors.rfind("qbview: usage: qbview PDF-FILE [PAGE]", 0), 0u) << finished.errors;
  }
}

TEST_F(PreviewerTest, ANameThatLooksLikeAnOptionStaysAFileName) {
  fakeTool("pdftotext", "printf 'text\\n' > \"$3\"");
  WriteFile(dir_.file("-v.pdf"), "%PDF-1.5\n");
  Finished finished = run({"-v.pdf"}, {});
  EXPECT_EQ(finished.exitCode, 0) << finished.errors;
  // 17 characters are "-layout\n" (8) and "./-v.pdf\n" (9). The "./" in front keeps pdftotext from
  // reading the name as an option.
  EXPECT_EQ(ReadFile(dir_.file("pdftotext.args")).substr(0, 17), "-layout\n./-v.pdf\n");
  EXPECT_EQ(ReadFile(dir_.file("shown")), "text\n");
}

// The previewer entry of the shipped configuration, prepared by the runner
// for the main document, runs the wrapper on that document's PDF.
TEST(ShippedPreviewer, RunsTheWrapperOnTheMainDocumentsPdf) {
  test_support::ScratchDirectory dir("qb_previewer");
  test_support::EnvironmentGuard data("QUILLBOX_DATA", kDataDirectory.c_str());
  config::SetTextFileNameExpander([](const std::string& name) { return ExpandPlaceholders(name); });
  config::Settings settings;
  config::ConfigHooks hooks;
  hooks.reportError = [](const std::string& message) { ADD_FAILURE() << message; };
  bool failed = config::ReadConfig((kDataDirectory / "QUILLBOX.CFG").string(), false, hooks, settings);
  // Reset before the assertion below, which leaves the function on failure and would pass the
  // expander on to later tests.
  config::SetTextFileNameExpander(nullptr);
  config::UnloadTextFile();
  ASSERT_FALSE(failed);
  // The two names differ, so the PDF's name shows which one was used.
  settings.MainFile = dir.file("my book.tex");
  settings.CurrentFile = dir.file("chapter.tex");

  PlaceholderContext placeholders;
  placeholders.settings = &settings;
  // The launcher memory works on a span over this buffer, which therefore has to outlive context
  // and keep its size.
  std::vector<std::uint8_t> bytes(launcher::kLauncherMemorySize);
  RunContext context;
  context.memory = launcher::LauncherMemory(std::span<std::uint8_t>(bytes));
  context.placeholders = &placeholders;
  ASSERT_EQ(RunProgram(settings.ProgramSlots.at(config::kSlotPreviewer), 1042, context),
            RunOutcome::kHandedToLauncher);
  EXPECT_EQ(context.memory->get(launcher::kProgramWords),
            (std::vector<std::string>{kWrapper, dir.file("my book.pdf")}));
  EXPECT_EQ(context.memory->get(launcher::kRunDirectory), dir.path() + "/");
}

}  // namespace

// Show in preview gives the page: a viewer that takes one opens there, the
// pager starts at the page's rule; a page that is no number is refused.
TEST_F(PreviewerTest, TheAskedPageIsWhereTheViewerOpens) {
  struct Case {
    const char* what;
    std::vector<std::string> display;
    const char* viewer;  // a viewer that takes a page, installed; nullptr: none
    std::string page;
    int exitCode;
    std::string argsFile;  // whose arguments are checked
    // For less.args one argument among others, for the other records the complete list without its
    // last newline.
    std::string args;
  } const cases[] = {
      {"the text form at page 3", {}, nullptr, "3", 0, "less.args", "+4g"},
      {"page 1: the top", {}, nullptr, "1", 0, "less.args", "+1g"},
      {"a page the PDF does not have: the top", {}, nullptr, "9", 0, "less.args", "+1g"},
      {"zathura at the page", {"DISPLAY=:7"}, "zathura", "2", 0, "zathura.args", "-P\n2\n" + pdf()},
      {"evince at the page", {"DISPLAY=:7"}, "evince", "2", 0, "evince.args", "-i\n2\n" + pdf()},
      {"no viewer that takes a page: xdg-open", {"DISPLAY=:7"}, nullptr, "2", 0, "xdg-open.args", pdf()},
      {"no number", {}, nullptr, "two", 2, "", ""},
      {"page 0", {}, nullptr, "0", 2, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"zathura", "evince", "zathura.args", "evince.args", "xdg-open.args", "less.args"}) {
      fs::remove(dir_.file(name));
      fs::remove(bin() + "/" + name);
    }
    // Installed in every case, so zathura and evince are chosen although xdg-open is there too.
    fakeTool("xdg-open", "exit 0");
    if (c.viewer) fakeTool(c.viewer, "exit 0");
    fakeTool("pdftotext", "printf 'first\\n\\fsecond\\n\\fthird\\n\\f' > \"$3\"");
    WriteFile(pdf(), "%PDF-1.5\n");
    Finished finished = run({pdf(), c.page}, c.display);
    EXPECT_EQ(finished.exitCode, c.exitCode) << finished.errors;
    if (c.argsFile.empty()) continue;
    std::string args = ReadFile(dir_.file(c.argsFile));
    if (c.argsFile == "less.args") {
      // The newlines on both sides make this match a whole argument; the one in front also
      // requires another argument before it.
      EXPECT_NE(args.find("\n" + c.args + "\n"), std::string::npos) << args;
    } else {
      EXPECT_EQ(args, std::string(c.args) + "\n");
    }
  }
}

}  // namespace launch
