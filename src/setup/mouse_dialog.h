#pragma once
// The mouse options dialog: the double-click speed, which changes at once so
// that it can be tried on a test field before the dialog is closed, and the
// swapped buttons.

#include <cstdint>
#include <string>

#include "config/settings.h"
#include "ui/dialog.h"
#include "ui/scroll_bar.h"

namespace setup {

// A text that lights up at each double click on it.
class DoubleClickTest : public ui::StaticText {
 public:
  DoubleClickTest(const ui::Rect& bounds, std::string text);
  void draw(ui::DrawContext& dc) override;
  void handleEvent(ui::Event& event) override;
  const ui::Palette& getPalette() const override;
  bool lit = false;
};

class MouseDialog : public ui::Dialog {
 public:
  // The delay bar starts at the settings' MouseDoubleDelay.
  explicit MouseDialog(config::Settings& settings);
  void handleEvent(ui::Event& event) override;

  // The record is the check box's 16 bits: bit 0 set swaps the buttons.
  // (The group's data is the check box's; the bar and texts hold none.)

  ui::ScrollBar* delayBar = nullptr;
  DoubleClickTest* test = nullptr;
  const std::uint16_t savedDelay;

 private:
  // Sets the double-click delay of the settings and of the terminal.
  void applyDelay(int ticks);
  config::Settings& settings_;
};

// The mouse options on the settings: unless cancelled MouseReverse takes
// the check box and the video group is marked changed; cancelling restores
// the delay. True when anything changed; the shell then refreshes the
// display, which gives the terminal the swapped buttons.
bool RunMouseDialog(config::Settings& settings);

}  // namespace setup
