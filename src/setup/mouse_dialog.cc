/*
 * Edits the double-click time and the button reversal, with a field on which the time can be tried
 * out. Moving the scroll bar writes the delay to the settings and the backend at once, so that the
 * test field works with it, and cancelling has to put savedDelay back. The reversal takes another
 * path: it travels as dialog data and reaches the settings only when the dialog ends without
 * cancel.
 */
#include "setup/mouse_dialog.h"

#include <algorithm>

#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "setup/dialog_controls.h"
#include "ui/application.h"
#include "ui/cluster.h"
#include "ui/desktop.h"

namespace setup {

namespace {

using ui::Rect;

using config::kTextMouseOptions;
using config::kTextDoubleClickTime;
using config::kTextDoubleClickTest;
using config::kTextReverseButtons;
using config::hcMouse;
constexpr int kMinDelay = 1;
constexpr int kMaxDelay = 20;
constexpr int kDelayPageStep = 20;

// normal, lit: the label colours of the dialog
const ui::Palette kTestPalette{7, 8};

}  // namespace

DoubleClickTest::DoubleClickTest(const ui::Rect& bounds, std::string text) : StaticText(bounds, std::move(text)) {}

const ui::Palette& DoubleClickTest::getPalette() const { return kTestPalette; }

void DoubleClickTest::draw(ui::DrawContext& dc) {
  ui::Attr color = getColor(lit ? 2 : 1);
  dc.fill(getExtent(), U' ', color);
  std::string shown = text;
  // A leading byte 3 asks for centring and is not drawn itself. In a field 27 cells wide, a text
  // of 10 cells starts at (27 - 10) / 2 = 8; one wider than the field starts at 0.
  bool centred = !shown.empty() && shown.front() == '\x03';
  if (centred) shown.erase(0, 1);
  int x = centred ? std::max(0, (size.x - ui::textWidth(shown)) / 2) : 0;
  dc.text(x, 0, shown, color, size.x - x);
}

void DoubleClickTest::handleEvent(ui::Event& event) {
  StaticText::handleEvent(event);
  if (event.what != ui::evMouseDown) return;
  // A double click switches the colour, and a single click is consumed without effect.
  if (event.mouse.doubleClick) {
    lit = !lit;
    drawView();
  }
  clearEvent(event);
}

MouseDialog::MouseDialog(config::Settings& settings)
    : Dialog(Rect(0, 0, 34, 11), config::GetText(kTextMouseOptions)),
      savedDelay(settings.MouseDoubleDelay),
      settings_(settings) {
  options |= ui::ofCentered;
  helpCtx = hcMouse;
  delayBar = new ui::ScrollBar(Rect(3, 4, 30, 5));
  delayBar->options |= ui::ofSelectable;
  // A stored delay outside the bar's range is shown at the nearest end, while savedDelay keeps the
  // stored value: 45 shows as 20, and cancelling still restores 45.
  delayBar->setParams(std::clamp<int>(settings.MouseDoubleDelay, kMinDelay, kMaxDelay), kMinDelay, kMaxDelay,
                      kDelayPageStep, 1);
  insert(delayBar);
  insert(new ui::Label(Rect(2, 2, 21, 3), config::GetText(kTextDoubleClickTime), delayBar));
  test = new DoubleClickTest(Rect(3, 3, 30, 4), config::GetText(kTextDoubleClickTest));
  insert(test);
  insert(new ui::CheckBoxes(Rect(3, 6, 30, 7), {config::GetText(kTextReverseButtons)}));
  InsertOKButton(*this, Rect(5, 8, 17, 10));
  InsertCancelButton(*this, Rect(19, 8, 31, 10));
  delayBar->select();
}

void MouseDialog::applyDelay(int ticks) {
  settings_.MouseDoubleDelay = static_cast<std::uint16_t>(ticks);
  if (ui::Application* app = ui::Application::instance()) app->backend().setDoubleClickTicks(ticks);
}

void MouseDialog::handleEvent(ui::Event& event) {
  if (event.what == ui::evBroadcast && event.message.command == ui::cmScrollBarChanged &&
      event.message.infoPtr == delayBar) {
    applyDelay(delayBar->value);
    clearEvent(event);
    return;
  }
  // Esc and the close box cancel too.
  if (event.what == ui::evCommand && (event.message.command == ui::cmCancel || event.message.command == ui::cmClose))
    applyDelay(savedDelay);
  Dialog::handleEvent(event);
}

bool RunMouseDialog(config::Settings& settings) {
  ui::Application* app = ui::Application::instance();
  if (!app || !app->desktop) return false;
  // Copied before the dialog runs, because moving the bar already changes settings.
  const config::Settings before = settings;
  MouseDialog d(settings);
  // The dialog's record is this one 16-bit word with the check box in bit 0; another control with
  // data would need a larger record.
  std::uint16_t reverse = settings.MouseReverse & 1;
  d.setData(&reverse);
  if (app->desktop->execView(&d) == ui::cmCancel) {
    // Restoring here as well makes the result independent of whether the cancel command passed
    // through handleEvent.
    settings.MouseDoubleDelay = d.savedDelay;
    app->backend().setDoubleClickTicks(d.savedDelay);
    return false;
  }
  d.getData(&reverse);
  settings.MouseReverse = static_cast<std::uint8_t>(reverse & 1);
  settings.ChangedSections |= config::kChangedVideo;
  return !(settings == before);
}

}  // namespace setup
