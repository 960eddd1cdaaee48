#pragma once
// A PrinterButton names the current printer ("Printer: Draft") and opens
// the printers dialog, after which it shows the printer then current.

#include <cstdint>

#include "config/settings.h"
#include "ui/dialog.h"

namespace launch {

class PrinterButton : public ui::Button {
 public:
  PrinterButton(const ui::Rect& bounds, int text, std::uint8_t flags, config::Settings& settings);
  void press() override;
  // Sets the title from the text and the current printer's Name (none
  // when the printer list is empty).
  void updateTitle();

 private:
  int text_;
  config::Settings& settings_;
};

}  // namespace launch
