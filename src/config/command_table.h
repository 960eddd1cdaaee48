#pragma once
// The command table: one row per command the application answers, naming
// the command, the function that carries it out and the rule that says
// when it is enabled. Each module keeps its rows in its own file and adds
// them with one call; the application walks the table with one loop to
// dispatch a command and with another, when idle, to enable commands.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ui {
class Application;
}

namespace config {

// What a handler is given: the application, the command (a row may stand
// for a range of numbers) and the event's info value and info pointer.
struct CommandCall {
  ui::Application& app;
  std::uint16_t command;
  long info;
  void* infoPtr = nullptr;
};

using CommandHandler = void (*)(const CommandCall& call);
// True or false to enable or disable the command; nothing leaves it as it is.
using CommandEnabling = std::optional<bool> (*)(ui::Application& app);

struct CommandRow {
  std::uint16_t first;
  std::uint16_t last;                  // first for a row of one command
  CommandHandler handle = nullptr;     // none: the command passes on unanswered
  CommandEnabling enabled = nullptr;   // none: its owner enables it
  bool startsDisabled = false;         // disabled when the application starts

  constexpr CommandRow(std::uint16_t command, CommandHandler handler, CommandEnabling enabling = nullptr,
                       bool disabledAtStart = false)
      : first(command), last(command), handle(handler), enabled(enabling), startsDisabled(disabledAtStart) {}
  constexpr CommandRow(std::uint16_t from, std::uint16_t to, CommandHandler handler)
      : first(from), last(to), handle(handler) {}

  constexpr bool holds(std::uint16_t command) const { return command >= first && command <= last; }
};

// A handler that answers a command and does nothing: the command is taken
// here so that it goes no further, while the part that carries it out is
// still to come.
void AnswerWithoutAction(const CommandCall& call);

class CommandTable {
 public:
  // Appends a module's rows. For a command named by several rows, the
  // first row added that has a handler carries it out.
  void add(std::span<const CommandRow> rows);

  // Runs the handler of the command; false when no row answers it.
  bool dispatch(ui::Application& app, std::uint16_t command, long info, void* infoPtr = nullptr) const;
  // Disables the commands whose rows say they start disabled.
  void disableAtStart() const;
  // Applies every row's enabling rule to the command set.
  void updateEnabled(ui::Application& app) const;

  const std::vector<CommandRow>& rows() const { return rows_; }

 private:
  std::vector<CommandRow> rows_;
};

}  // namespace config
