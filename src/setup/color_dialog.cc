/*
 * Edits a private copy of the palette and gives it back to the settings unless the dialog ends
 * with cancel. Control follows the focus: a focused group fills the item list, a focused item
 * broadcasts its palette index, and handleEvent turns that index into a pointer through which the
 * sample edits the byte in place. The sample then tells the selectors which colours the byte
 * holds. The constructor leaves the palette empty, so setPalette or setData has to supply one
 * before there is anything to edit.
 */
#include "setup/color_dialog.h"

#include <algorithm>
#include <cstring>

#include "config/command_numbers.h"
#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "setup/color_broadcasts.h"
#include "setup/dialog_controls.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/scroll_bar.h"

namespace setup {

namespace {

using ui::Rect;

using config::kTextColors;
using config::kTextGroup;
using config::kTextItem;
using config::kTextForeground;
using config::kTextBackground;
using config::kTextAttribute;
using config::hcColors;
// The count must fit in the single length byte that getData writes.
constexpr std::size_t kMaxPaletteSize = 255;

bool MonochromeScreen() {
  ui::Application* app = ui::Application::instance();
  return app && app->paletteKind() == ui::PaletteKind::kMonochrome;
}

}  // namespace

ColorDialog::ColorDialog(std::vector<std::uint8_t> resetPalette, std::vector<ColorGroup> groupList)
    : Dialog(Rect(0, 0, 61, 18), config::GetText(kTextColors)), resetPalette_(std::move(resetPalette)) {
  options |= ui::ofCentered;
  helpCtx = hcColors;
  if (resetPalette_.size() > kMaxPaletteSize) resetPalette_.resize(kMaxPaletteSize);

  auto* groupBar = new ui::ScrollBar(Rect(18, 3, 19, 14));
  insert(groupBar);
  const std::vector<ColorItem>* firstItems = groupList.empty() ? nullptr : &groupList.front().items;
  groups = new ColorGroupList(Rect(3, 3, 18, 14), groupBar, std::move(groupList));
  insert(groups);
  insert(new ui::Label(Rect(2, 2, 18, 3), config::GetText(kTextGroup), groups));

  auto* itemBar = new ui::ScrollBar(Rect(41, 3, 42, 14));
  insert(itemBar);
  // groupList has been moved from by now, so the pointer is taken again from the list that owns
  // the groups.
  if (firstItems) firstItems = &groups->groups().front().items;
  items = new ColorItemList(Rect(21, 3, 41, 14), itemBar, firstItems);
  insert(items);
  insert(new ui::Label(Rect(20, 2, 41, 3), config::GetText(kTextItem), items));

  forSel = new ColorSelector(Rect(45, 3, 57, 7), ColorSelector::Kind::kForeground);
  insert(forSel);
  forLabel = new ui::Label(Rect(45, 2, 57, 3), config::GetText(kTextForeground), forSel);
  insert(forLabel);
  bakSel = new ColorSelector(Rect(45, 9, 57, 11), ColorSelector::Kind::kBackground);
  insert(bakSel);
  bakLabel = new ui::Label(Rect(45, 8, 57, 9), config::GetText(kTextBackground), bakSel);
  insert(bakLabel);

  display = new ColorDisplay(Rect(44, 12, 58, 14));
  insert(display);
  monoSel = new MonoSelector(Rect(44, 3, 59, 8));
  insert(monoSel);
  // The monochrome controls overlap the two grids on the dialog; setPalette shows the set that
  // suits the screen and hides the other.
  monoSel->hide();
  monoLabel = new ui::Label(Rect(43, 2, 59, 3), config::GetText(kTextAttribute), monoSel);
  insert(monoLabel);
  monoLabel->hide();

  InsertOKResetCancel(*this, Rect(18, 15, 30, 17), Rect(32, 15, 44, 17), Rect(46, 15, 58, 17));
  groups->select();
}

// With 3 entries, index 3 gives pal_[2], while 0 and 4 give nullptr and leave the sample nothing
// to edit.
std::uint8_t* ColorDialog::entry(int index) {
  return index >= 1 && index <= static_cast<int>(pal_.size()) ? &pal_[index - 1] : nullptr;
}

void ColorDialog::setPalette(const std::vector<std::uint8_t>& palette) {
  pal_.assign(palette.begin(), palette.begin() + std::min(palette.size(), kMaxPaletteSize));
  // Assigning pal_ may move its bytes, so the sample needs a fresh pointer before it is used
  // again.
  display->setColor(entry(1));
  groups->focusItemNum(0);
  bool mono = MonochromeScreen();
  for (ui::View* v : std::initializer_list<ui::View*>{forLabel, forSel, bakLabel, bakSel})
    mono ? v->hide() : v->show();
  for (ui::View* v : std::initializer_list<ui::View*>{monoLabel, monoSel})
    mono ? v->show() : v->hide();
  groups->select();
}

void ColorDialog::getData(void* rec) {
  auto* bytes = static_cast<std::uint8_t*>(rec);
  // Clearing the whole record first leaves no stale bytes: 3 entries give the length 3, three
  // attributes and 252 zeros.
  std::memset(bytes, 0, dataSize());
  bytes[0] = static_cast<std::uint8_t>(pal_.size());
  std::copy(pal_.begin(), pal_.end(), bytes + 1);
}

void ColorDialog::setData(const void* rec) {
  const auto* bytes = static_cast<const std::uint8_t*>(rec);
  setPalette(std::vector<std::uint8_t>(bytes + 1, bytes + 1 + bytes[0]));
}

void ColorDialog::handleEvent(ui::Event& event) {
  if (event.what == ui::evCommand && event.message.command == config::cmResetDialog) {
    setPalette(resetPalette_);
    clearEvent(event);
    return;
  }
  Dialog::handleEvent(event);
  if (event.what == ui::evBroadcast && event.message.command == bcItemFocused)
    display->setColor(entry(static_cast<int>(event.message.infoLong)));
}

bool RunColorDialog(config::Settings& settings) {
  ui::Application* app = ui::Application::instance();
  if (!app || !app->desktop) return false;
  ColorDialog d(settings.Colors, ShellColorGroups());
  d.setPalette(settings.Colors);
  if (app->desktop->execView(&d) == ui::cmCancel) return false;
  std::vector<std::uint8_t> edited = d.palette();
  // Confirming counts as a change even with equal colours when the video group was not marked
  // before, so this test must precede the line that marks it.
  bool changed = edited != settings.Colors || !(settings.ChangedSections & config::kChangedVideo);
  settings.ChangedSections |= config::kChangedVideo;
  settings.Colors = std::move(edited);
  return changed;
}

}  // namespace setup
