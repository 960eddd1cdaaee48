/*
 * Builds a modal dialog from a text and flag bits, runs it on the desktop and returns the command
 * that ended it. The calls taking a text number format the text first and pass it down to
 * ShowMessageTextIn, which alone creates, runs and deletes the dialog. Without an application or
 * desktop nothing is shown and the answer is cancel.
 */
#include "config/message_box.h"

#include "config/text_numbers.h"
#include "platform/paths.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialog.h"

namespace config {

namespace {

struct ButtonSpec {
  std::uint16_t flag;
  int text;
  ui::Command command;
};

// Row order is the left-to-right order on screen, and the first row whose flag is set becomes the
// default button.
constexpr ButtonSpec kButtons[] = {
    {mfYesButton, kTextYes, ui::cmYes},
    {mfNoButton, kTextNo, ui::cmNo},
    {mfOKButton, kTextOK, ui::cmOK},
    {mfCancelButton, kTextCancel, ui::cmCancel},
};

constexpr int kButtonWidth = 11;
constexpr int kButtonGap = 2;

}  // namespace

std::uint16_t ShowMessageTextIn(const ui::Rect& bounds, const std::string& text, std::uint16_t flags) {
  ui::Application* app = ui::Application::instance();
  if (!app || !app->desktop) return ui::cmCancel;
  auto* dialog = new ui::Dialog(bounds, GetText(kTextFirstBoxTitle + (flags & mfTitleMask)));
  int w = bounds.width(), h = bounds.height();
  // The lower bounds keep the text area at least one cell wide and high in a tiny box.
  dialog->insert(new ui::StaticText(ui::Rect(3, 2, std::max(4, w - 2), std::max(3, h - 3)), text));
  int count = 0;
  for (const ButtonSpec& b : kButtons)
    if (flags & b.flag) ++count;
  // kQuestionBox asks for Yes, No and Cancel: 3 * 11 + 2 * 2 = 37 columns, so in a box 40 wide the
  // row starts at x = 1.
  int rowWidth = count * kButtonWidth + (count > 0 ? (count - 1) * kButtonGap : 0);
  int x = (w - rowWidth) / 2;
  bool first = true;
  for (const ButtonSpec& b : kButtons) {
    if (!(flags & b.flag)) continue;
    dialog->insert(new ui::Button(ui::Rect(x, h - 3, x + kButtonWidth, h - 1), GetText(b.text), b.command,
                                  first ? ui::bfDefault : ui::bfNormal));
    first = false;
    x += kButtonWidth + kButtonGap;
  }
  // The first button inserted has the focus.
  std::uint16_t result = app->desktop->execView(dialog);
  delete dialog;
  return result;
}

std::uint16_t ShowMessageBoxIn(const ui::Rect& bounds, int textNumber, const std::vector<MessageArg>& args,
                               std::uint16_t flags) {
  return ShowMessageTextIn(bounds, FormatText(textNumber, args), flags);
}

std::uint16_t ShowMessageBox(int textNumber, const std::vector<MessageArg>& args, std::uint16_t flags) {
  ui::Application* app = ui::Application::instance();
  ui::Rect r(0, 0, 40, 9);
  if (app && app->desktop) {
    ui::Point s = app->desktop->size;
    r.move((s.x - 40) / 2, (s.y - 9) / 2);
  }
  return ShowMessageBoxIn(r, textNumber, args, flags);
}

std::uint16_t ShowNameTooLong(std::string_view name) {
  // Placeholders take arguments in order, so the limit must stay ahead of the name.
  return ShowMessageBox(kTextNameTooLong, {static_cast<long>(platform::kMaxPathLength), std::string(name)}, kErrorBox);
}

bool NameFitsOrSay(std::string_view name) {
  // Counts bytes, not shown characters; a name of exactly the limit still fits.
  if (name.size() <= platform::kMaxPathLength) return true;
  ShowNameTooLong(name);
  return false;
}

}  // namespace config
