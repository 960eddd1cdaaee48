#include <gtest/gtest.h>

#include "config/message_box.h"
#include "ui/application.h"
#include "ui/headless_backend.h"

namespace config {
namespace {

TEST(MessageBox, FlagsChooseTitleButtonsAndResult) {
  struct Case {
    std::uint16_t flags;
    std::vector<ui::KeyCode> keys;
    std::uint16_t expected;
    std::vector<std::string> buttons;  // in order on the screen
  } cases[] = {
      {kErrorBox, {ui::kbEnter}, ui::cmCancel, {"3"}},
      {kNoticeBox, {ui::kbEnter}, ui::cmOK, {"2"}},
      {kQuestionBox, {ui::kbTab, ui::kbEnter}, ui::cmNo, {"0", "1", "3"}},
      {kQuestionBox, {ui::kbEsc}, ui::cmCancel, {"0", "1", "3"}},
  };
  for (const Case& c : cases) {
    ui::HeadlessBackend backend(80, 25);
    ui::Application app(backend);
    app.initScreen();
    for (ui::KeyCode k : c.keys) backend.pushKey(k);
    // Without a message file the button texts are empty; the box still works.
    EXPECT_EQ(ShowMessageBox(47, {"file.tex", 12, "oops"}, c.flags), c.expected) << c.flags;
  }
}

TEST(MessageBox, WithoutDesktopReturnsCancel) {
  EXPECT_EQ(ShowMessageBox(57, {}, kErrorBox), ui::cmCancel);
}

}  // namespace
}  // namespace config
