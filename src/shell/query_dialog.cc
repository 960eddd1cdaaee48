/*
 * Asks for one line of text in a small modal dialog centred on the desktop; a missing application
 * or desktop gives the same nullopt as a cancel.
 */
#include "shell/query_dialog.h"

#include <cstring>
#include <vector>

#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/input_line.h"

namespace shell {

namespace {
constexpr int kQueryWidth = 40;
constexpr int kQueryHeight = 3;
constexpr int kAnswerLength = 255;
}  // namespace

std::optional<std::string> AskQuery(std::string_view prompt) {
  ui::Application* app = ui::Application::instance();
  if (!app || !app->desktop) return std::nullopt;
  ui::Rect r(0, 0, kQueryWidth, kQueryHeight);
  // On a desktop of 80 by 23 cells the box moves to column 20, row 10.
  r.move((app->desktop->size.x - kQueryWidth) / 2, (app->desktop->size.y - kQueryHeight) / 2);
  auto* d = new ui::Dialog(r, std::string(prompt));
  auto* line = new ui::InputLine(ui::Rect(2, 1, 38, 2), kAnswerLength);
  d->insert(line);
  // A default button of no size: Enter accepts.
  d->insert(new ui::Button(ui::Rect(0, 0, 0, 0), "", ui::cmOK, ui::bfDefault));
  line->select();
  // One byte beyond the longest answer is kept for an ending zero, and strnlen below reads no
  // further than 255.
  std::vector<char> answer(kAnswerLength + 1, 0);
  std::uint16_t result = app->executeDialog(d, answer.data());
  if (result == ui::cmCancel) return std::nullopt;
  return std::string(answer.data(), strnlen(answer.data(), kAnswerLength));
}

}  // namespace shell
