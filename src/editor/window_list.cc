/*
 * Collects the desktop's visible windows of known kinds, offers them in a modal list and selects
 * the one the user picks. The entries are gathered once, as the dialog is built, and then moved
 * into the list box, whose data record is a single window pointer. ShowWindowList sends the
 * initial choice in through that record and gets the focused entry's window back through it.
 * Entries hold plain pointers without owning the windows.
 */
#include "editor/window_list.h"

#include <algorithm>
#include <cstring>

#include "config/message_texts.h"
#include "editor/desktop_window.h"
#include "editor/window_services.h"
#include "ui/char_width.h"
#include "ui/desktop.h"
#include "ui/scroll_bar.h"
#include "ui/screen.h"

namespace editor {

namespace {

using config::kTextWindowListTitle;
using config::kTextWindowListLabel;
using config::kTextOK;
using config::kTextHelp;
using config::kTextCancel;

// The kind prefix of an entry, by WindowKind.
constexpr int kKindTexts[] = {15, 16, 17, 18, config::kTextKindMessages, config::kTextKindOutline};

const ui::Rect kDialogBounds(0, 0, 60, 12);
const ui::Rect kLabelBounds(2, 2, 22, 3);
constexpr int kListLeft = 2, kListTop = 3, kListRight = 44;
constexpr int kListBottom = 10;  // one row less with a horizontal scroll bar

// text is a message number that GetText resolves when the dialog is built, so the table itself
// holds no strings.
struct ButtonSpec {
  int text;
  ui::Command command;
  std::uint8_t flags;
  ui::Rect bounds;
};
const ButtonSpec kButtons[] = {
    {kTextOK, ui::cmOK, ui::bfDefault, ui::Rect(46, 3, 58, 5)},
    {kTextHelp, ui::cmHelp, ui::bfNormal, ui::Rect(46, 5, 58, 7)},
    {kTextCancel, ui::cmCancel, ui::bfNormal, ui::Rect(46, 7, 58, 9)},
};

// Measured in screen cells, not bytes, because the result is compared with a width in columns.
int Length(const std::string& text) { return ui::TextCells(text); }

}  // namespace

std::vector<WindowListEntry> WindowListEntries(const ui::Desktop& desktop) {
  std::vector<WindowListEntry> entries;
  // The callback answers false for every view, so that firstThat walks the whole desktop instead
  // of stopping at a match.
  desktop.firstThat([&entries](ui::View* v) {
    std::optional<WindowKind> kind = KindOfWindow(v);
    if (!kind || !v->getState(ui::sfVisible)) return false;
    auto* window = static_cast<ui::Window*>(v);
    // The enum value is the index, so a new WindowKind needs its text in kKindTexts at the same
    // position.
    const int prefix = kKindTexts[static_cast<int>(*kind)];
    entries.push_back({config::GetText(prefix) + window->getTitle(kWindowListTitleLength), window});
    return false;
  });
  return entries;
}

// ---------------------------------------------------------------- WindowListBox

WindowListBox::WindowListBox(const ui::Rect& bounds, ui::ScrollBar* aHScrollBar, ui::ScrollBar* aVScrollBar,
                             std::vector<WindowListEntry> entries)
    : ListViewer(bounds, 1, aHScrollBar, aVScrollBar), entries_(std::move(entries)) {
  setRange(static_cast<int>(entries_.size()));
}

std::string WindowListBox::getText(int item, int) {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  return entries_[static_cast<std::size_t>(item)].text;
}

// The key is queued rather than acted on here, so the dialog meets it as an ordinary key press.
void WindowListBox::selectItem(int) { putEvent(ui::Event::keyDown(ui::kbEnter, U'\r')); }

void WindowListBox::getData(void* rec) {
  // In an empty list even a focus of 0 is not below the size, so the record receives nullptr.
  ui::Window* window = focused < static_cast<int>(entries_.size()) ? entries_[static_cast<std::size_t>(focused)].window : nullptr;
  std::memcpy(rec, &window, sizeof window);
}

void WindowListBox::setData(const void* rec) {
  ui::Window* window = nullptr;
  std::memcpy(&window, rec, sizeof window);
  auto it = std::find_if(entries_.begin(), entries_.end(), [window](const WindowListEntry& e) { return e.window == window; });
  // A window without an entry, nullptr included, leaves the focus where it was.
  if (it != entries_.end()) focusItemNum(static_cast<int>(it - entries_.begin()));
}

// ---------------------------------------------------------------- WindowListDialog

WindowListDialog::WindowListDialog(const ui::Desktop& desktop)
    : Dialog(kDialogBounds, config::GetText(kTextWindowListTitle)) {
  options |= ui::ofCentered;
  std::vector<WindowListEntry> entries = WindowListEntries(desktop);
  int longest = 0;
  for (const WindowListEntry& e : entries) longest = std::max(longest, Length(e.text));

  // If the longest entry has 55 cells, the list ends at row 9 instead of 10, the horizontal bar
  // takes the freed row, and its maximum becomes 55 - 40 = 15.
  const bool wide = longest > kWindowListWidth;
  const int listBottom = wide ? kListBottom - 1 : kListBottom;
  ui::ScrollBar* hBar = nullptr;
  if (wide) {
    hBar = new ui::ScrollBar(ui::Rect(kListLeft, listBottom, kListRight, listBottom + 1));
    insert(hBar);
  }
  auto* vBar = new ui::ScrollBar(ui::Rect(kListRight, kListTop, kListRight + 1, listBottom));
  insert(vBar);
  list = new WindowListBox(ui::Rect(kListLeft, kListTop, kListRight, listBottom), hBar, vBar, std::move(entries));
  insert(list);
  // After the list, which sets its bars up for itself.
  if (hBar) hBar->setParams(0, 0, longest - kWindowListWidth, kWindowListWidth, 1);
  insert(new ui::Label(kLabelBounds, config::GetText(kTextWindowListLabel), list));
  for (const ButtonSpec& b : kButtons) insert(new ui::Button(b.bounds, config::GetText(b.text), b.command, b.flags));
}

ui::Window* WindowListDialog::initialWindow() const {
  const std::vector<WindowListEntry>& entries = list->entries();
  if (entries.empty()) return nullptr;
  return entries[entries.size() > 1 ? 1 : 0].window;
}

void ShowWindowList() {
  ui::Desktop* desktop = ServiceDesktop();
  if (desktop == nullptr) return;
  auto* dialog = new WindowListDialog(*desktop);
  ui::Window* chosen = dialog->initialWindow();
  // ExecDialog disposes of the dialog, so only chosen may be used after this call.
  if (ExecDialog(dialog, &chosen) == ui::cmCancel || chosen == nullptr) return;
  // Only a window still on the desktop is selected.
  const auto& windows = desktop->subviews();
  if (std::find(windows.begin(), windows.end(), chosen) != windows.end()) chosen->select();
}

}  // namespace editor
