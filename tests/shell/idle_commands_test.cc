// Which commands the idle handler enables from the settings, the work file
// and the desktop's windows.
#include <gtest/gtest.h>

#include <map>

#include "config/settings.h"
#include "shell/shell_commands.h"
#include "shell_test_support.h"
#include "ui/commands.h"
#include "ui/view.h"

namespace shell {
namespace {

using IdleCommandsTest = testing::ShellHarness;

// Returns the lines of one program slot without a section header, so a case writes "[Programs]"
// once and can append several entries: texcad + shellSlot puts two slots in one section.
std::string Entry(const char* key, const char* program) {
  return std::string(key) + "=\r\n Program=" + program + "\r\n CmdLine=%p\r\n";
}

// The expected values separate what a command needs. Print wants both a printer and a file, while
// TeX is enabled by its slot alone. With only the big TeX slot filled, cmRunTeX follows UseBigTeX,
// but cmRunBigTeX is on either way.
TEST_F(IdleCommandsTest, CommandsFollowSlotsFileAndPrinters) {
  const std::string editor = Entry("Editor Vi", "vi"), texcad = Entry("TeXcad Cad", "cad"),
                    tex = Entry("TeXprg LaTeX", "pdflatex"), bigTex = Entry("BigTeXprg LuaLaTeX", "lualatex"),
                    shellSlot = Entry("Shell Sh", "sh"), printer = Entry("Printer Draft", "lpr");
  struct Case {
    const char* name;
    std::string config;
    // Becomes link.tail: "-N" in the cases without a file, "doc" in those with one.
    const char* tail;
    // Only the commands listed here are checked; the state of others goes unnoticed.
    std::map<std::uint16_t, bool> enabled;
  } cases[] = {
      {"nothing configured, no file", "", "-N",
       {{cmEdit, false}, {cmRunTeX, false}, {cmPrint, false}, {cmDeleteAuxFiles, false}, {cmFileWindow, false}}},
      {"internal editor, no file", "[Editor]\r\nUseInternalEditor=1\r\n", "-N", {{cmEdit, false}}},
      {"internal editor and a file", "[Editor]\r\nUseInternalEditor=1\r\n", "doc",
       {{cmEdit, true}, {cmDeleteAuxFiles, true}, {cmMainFromWindow, true}, {cmEditMain, true},
        {cmEditAlternate, true}, {cmFileWindow, true}, {cmPrint, false}}},
      {"external editor and a file", "[Programs]\r\n" + editor, "doc", {{cmEdit, true}}},
      {"a printer and a file", "[Programs]\r\n" + printer, "doc", {{cmPrint, true}}},
      {"a printer, no file", "[Programs]\r\n" + printer, "-N", {{cmPrint, false}}},
      {"TeXcad and shell without a file", "[Programs]\r\n" + texcad + shellSlot, "-N",
       {{cmRunTeXcad, true}, {cmRunShell, true}, {cmRunTeX, false}}},
      {"big TeX chosen, only big TeX", "[Formats]\r\nUseBigTeX=1\r\n[Programs]\r\n" + bigTex, "doc",
       {{cmRunTeX, true}, {cmRunBigTeX, true}}},
      {"big TeX not chosen, only big TeX", "[Programs]\r\n" + bigTex, "doc",
       {{cmRunTeX, false}, {cmRunBigTeX, true}}},
      {"TeX, no file: F6 says why", "[Programs]\r\n" + tex, "-N", {{cmRunTeX, true}}},
      {"TeX and a file", "[Programs]\r\n" + tex, "doc", {{cmRunTeX, true}, {cmRunBibTeX, false}}},
      {"no window to tile", "", "-N", {{ui::cmTile, false}, {ui::cmCascade, false}}},
  };
  for (const Case& c : cases) {
    // Settings are global and outlive a case, so slots or switches from the previous one must go
    // before the next configuration is read.
    config::ResetSettings();
    writeHomeConfig(c.config);
    link.tail = c.tail;
    runShell(false);
    // Command states belong to ui::View itself, not to an instance, so they can still be read
    // after runShell has returned.
    for (auto [command, on] : c.enabled) EXPECT_EQ(ui::View::commandEnabled(command), on) << c.name << ", command " << command;
  }
}

}  // namespace
}  // namespace shell
