// The command table: which row answers a command, and how the rows'
// enabling rules reach the command set.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "config/command_table.h"
#include "ui/application.h"
#include "ui/headless_backend.h"

namespace config {
namespace {

// The log the handlers append to. It is global because they are plain functions that get nothing
// but the call, so each case clears it before dispatching.
std::vector<int> calls;

// The thousands tell the handler and the rest the command: 2300 is Second answering 300, 1301 is
// First answering 301.
void First(const CommandCall& call) { calls.push_back(1000 + call.command); }
void Second(const CommandCall& call) { calls.push_back(2000 + call.command); }
// Records info instead of the command, so the range cases also show that the caller's value
// reaches the handler.
void Ranged(const CommandCall& call) { calls.push_back(static_cast<int>(call.info)); }

std::optional<bool> On(ui::Application&) { return true; }
std::optional<bool> Off(ui::Application&) { return false; }
// No value means the command stays as it is, enabled or not.
std::optional<bool> Keep(ui::Application&) { return std::nullopt; }

TEST(CommandTable, TheFirstRowWithAHandlerAnswers) {
  ui::HeadlessBackend backend(80, 25);
  ui::Application app(backend);
  // A module's rows come before the stand-in rows they take over.
  constexpr CommandRow kModule[] = {{300, nullptr, On}, {301, First}};
  constexpr CommandRow kStandIns[] = {{300, Second}, {301, Second}, {400, 410, Ranged}};
  CommandTable table;
  table.add(kModule);
  // The order of the add calls is the order of the search: 301 has a handler in both arrays, and
  // First wins because kModule went in first.
  table.add(kStandIns);
  struct Case {
    const char* name;
    std::uint16_t command;
    long info;
    bool answered;
    std::vector<int> calls;
  } cases[] = {
      {"a row without a handler passes on", 300, 0, true, {2300}},
      {"the module's row wins", 301, 0, true, {1301}},
      {"a range's first number", 400, 7, true, {7}},
      {"a range's last number", 410, 8, true, {8}},
      {"just after a range", 411, 9, false, {}},
      {"no row", 302, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    EXPECT_EQ(table.dispatch(app, c.command, c.info), c.answered);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST(CommandTable, EnablingRulesSetOrKeepTheCommandSet) {
  ui::HeadlessBackend backend(80, 25);
  ui::Application app(backend);
  constexpr CommandRow kRows[] = {
      {500, nullptr, On, true},
      {501, nullptr, Off},
      {502, nullptr, Keep, true},
      {503, nullptr, Keep},
      {504, nullptr, nullptr, true},
  };
  CommandTable table;
  table.add(kRows);
  // The command set is reached through static ui::View calls, not held by the table, so each
  // command gets a known start; 503 relies on it to show that Keep preserves an enabled state.
  for (std::uint16_t c = 500; c <= 504; ++c) ui::View::enableCommand(c);
  table.disableAtStart();
  EXPECT_FALSE(ui::View::commandEnabled(500));
  // Its rule says no, yet 501 is still enabled: this step heeds the row's start flag and asks no
  // rule.
  EXPECT_TRUE(ui::View::commandEnabled(501));
  EXPECT_FALSE(ui::View::commandEnabled(504));
  table.updateEnabled(app);
  struct Case {
    const char* name;
    std::uint16_t command;
    bool enabled;
  } cases[] = {
      {"enabled by its rule", 500, true},
      {"disabled by its rule", 501, false},
      {"kept disabled from the start", 502, false},
      {"kept enabled", 503, true},
      {"no rule: as its owner left it", 504, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::View::commandEnabled(c.command), c.enabled);
  }
}

}  // namespace
}  // namespace config
