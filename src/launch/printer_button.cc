#include "launch/printer_button.h"

#include "config/message_texts.h"
#include "launch/printers_dialog.h"

namespace launch {

namespace {
// Pressing the button opens the dialog; it sends no command of its own.
constexpr ui::Command kNoCommand = ui::cmValid;
}  // namespace

PrinterButton::PrinterButton(const ui::Rect& bounds, int text, std::uint8_t flags, config::Settings& settings)
    : Button(bounds, "", kNoCommand, flags), text_(text), settings_(settings) {
  updateTitle();
}

void PrinterButton::updateTitle() {
  title = config::GetText(text_) + ": ";
  if (const config::ProgramEntry* printer = config::CurrentPrinterEntry(settings_)) title += printer->Name.view();
  drawView();
}

void PrinterButton::press() {
  PrintersDialog(settings_);
  updateTitle();
}

}  // namespace launch
