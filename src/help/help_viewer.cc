/*
 * Shows one help topic in a scroller and moves between topics through its cross references.
 * Following a reference, going back and opening the index all end in switchToTopic, which records
 * the move in the shared helpHistory, loads and lays out the topic, and resets scroll position and
 * selection. Drawing and mouse hits both rest on cellRuns, which turns the topic's byte positions
 * into screen cells. Lines and references count from 1, delta and view rows from 0.
 */
#include "help/help_viewer.h"

#include <algorithm>
#include <string>

#include "config/command_numbers.h"
#include "help/help_history.h"
#include "help/help_numbers.h"
#include "ui/char_width.h"
#include "ui/group.h"

namespace help {

namespace {

HelpViewer* currentViewer = nullptr;

// Normal text, cross reference, selected cross reference: entries 6-8 of
// the owning window's palette.
const ui::Palette kHelpViewerPalette{6, 7, 8};

// Selections and topic numbers are passed on as 16-bit values; clamping keeps them from wrapping,
// so -1 becomes 0 and 70000 becomes 65535.
std::uint16_t Stored(int value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF)); }

int CellCount(std::string_view utf8) { return ui::TextCells(utf8); }

}  // namespace

HelpViewer* CurrentHelpViewer() { return currentViewer; }
void SetCurrentHelpViewer(HelpViewer* viewer) { currentViewer = viewer; }

HelpViewer::HelpViewer(const ui::Rect& bounds, ui::ScrollBar* h, ui::ScrollBar* v)
    : Scroller(bounds, h, v), topic_(std::make_unique<HelpTopic>()) {
  growMode = ui::gfGrowHiX | ui::gfGrowHiY;
}

HelpViewer::HelpViewer(const ui::Rect& bounds, ui::ScrollBar* h, ui::ScrollBar* v, std::unique_ptr<HelpFile> file,
                       std::uint16_t topic)
    : HelpViewer(bounds, h, v) {
  file_ = std::move(file);
  // No history entry is made here; CreateHelpWindow pushes the topic once its window is accepted.
  showTopic(topic);
  setLimit(kHorizontalLimit, topic_->numLines());
  selected = 1;
  SetCurrentHelpViewer(this);
}

HelpViewer::~HelpViewer() {
  // Another viewer may have become current since, and its pointer must stay.
  if (currentViewer == this) currentViewer = nullptr;
}

const ui::Palette& HelpViewer::getPalette() const { return kHelpViewerPalette; }

void HelpViewer::showTopic(std::uint16_t t) {
  topic_ = file_ ? file_->getTopic(t) : std::make_unique<HelpTopic>();
  topic_->setWidth(size.x);
}

void HelpViewer::updateLimits() { setLimit(limit.x, topic_->numLines()); }

void HelpViewer::switchToTopic(std::uint16_t t, int s) {
  // Comes first, while selected still belongs to the topic being left.
  helpHistory().push(t, Stored(selected));
  showTopic(t);
  scrollTo(0, 0);
  updateLimits();
  if (s > 0) {
    selected = s;
    makeSelectionVisible();
  } else {
    selected = 1;
  }
  drawView();
}

void HelpViewer::goBack() {
  HelpBackStep step;
  if (!helpHistory().back(step)) return;
  // switchToTopic pushes selected as the selection of the topic left, so the history's value has
  // to be in place before the call.
  selected = step.leaveSelection;
  switchToTopic(step.topic, step.showSelection);
}

void HelpViewer::findRef(std::string_view word) {
  // An exact match is followed and enters the history; a partial one only moves the selection. If
  // \section is the only reference, the word \sec selects it without leaving the topic.
  const RefMatch match = topic_->findRef(word);
  if (match.exact) {
    switchToTopic(Stored(topic_->getCrossRef(match.index).topic), 0);
    return;
  }
  selected = match.index > 0 ? match.index : 1;
  makeSelectionVisible();
  drawView();
}

int HelpViewer::selectedRef() const { return selected >= 1 && selected <= topic_->numRefs() ? selected : 0; }

std::vector<HelpViewer::CellRun> HelpViewer::cellRuns(int ref) const {
  std::vector<CellRun> runs;
  for (const CrossRefRun& run : topic_->crossRefRuns(ref)) {
    // Runs come in bytes of UTF-8, the screen counts cells: in "é x" the x is at byte 3 but in
    // cell 2.
    const std::string line = topic_->getLine(run.line);
    const std::string_view text(line);
    runs.push_back(CellRun{run.line, CellCount(text.substr(0, static_cast<std::size_t>(run.column))),
                           CellCount(text.substr(static_cast<std::size_t>(run.column),
                                                 static_cast<std::size_t>(run.length)))});
  }
  return runs;
}

void HelpViewer::makeSelectionVisible() {
  const int ref = selectedRef();
  if (ref == 0) return;
  const std::vector<CellRun> runs = cellRuns(ref);
  const CrossRefPlace place = topic_->getCrossRef(ref);
  const int x = runs.empty() ? place.column : runs.front().column;
  const int y = runs.empty() ? place.line : runs.front().line;
  int dx = delta.x, dy = delta.y;
  // With 40 columns and delta.x 0, a reference at cell 45 gives dx 6 and begins in the view's last
  // cell, 39.
  if (x < dx) dx = x;
  if (x >= dx + size.x) dx = x - size.x + 1;
  if (dy >= y) dy = y - 1;
  if (dy + size.y < y) dy = y - size.y;
  if (dx != delta.x || dy != delta.y) scrollTo(dx, dy);
}

// A selection that scrolled out of view moves to the nearest reference in
// it.
void HelpViewer::keepSelectionInView() {
  if (topic_->numRefs() == 0) return;
  // first is the earliest reference beginning at or below the top line, last the earliest past the
  // bottom one, either being numRefs + 1 when there is none. selected can thus leave the valid
  // range; selectedRef reads that as no selection.
  const int first = topic_->firstRefBelow(delta.y);
  const int last = topic_->firstRefBelow(delta.y + size.y);
  if (selected < first)
    selected = first;
  else if (selected >= last)
    selected = last - 1;
}

void HelpViewer::draw(ui::DrawContext& dc) {
  keepSelectionInView();
  const ui::Attr normal = getColor(1);
  for (int row = 0; row < size.y; ++row) {
    dc.fill(ui::Rect(0, row, size.x, row + 1), U' ', normal);
    const std::u32string line = ui::DropCells(ui::decodeUtf8(topic_->getLine(delta.y + row + 1)), delta.x);
    dc.text(0, row, std::u32string_view(line), normal, size.x);
  }
  // Only the attribute of a reference's cells changes.
  const int last = topic_->firstRefBelow(delta.y + size.y);
  // Starts at 1 because a reference beginning above the view can run on into it; the row test
  // drops pieces outside.
  for (int ref = 1; ref < last; ++ref) {
    const ui::Attr attr = getColor(ref == selected ? 3 : 2);
    for (const CellRun& run : cellRuns(ref)) {
      const int row = run.line - delta.y - 1;
      if (row < 0 || row >= size.y) continue;
      for (int x = std::max(run.column - delta.x, 0); x < run.column + run.length - delta.x && x < size.x; ++x)
        dc.setAttr(x, row, attr);
    }
  }
}

int HelpViewer::refAt(ui::Point local) const {
  const int line = local.y + delta.y + 1;
  const int column = local.x + delta.x;
  for (int ref = 1; ref <= topic_->numRefs(); ++ref)
    for (const CellRun& run : cellRuns(ref))
      if (run.line == line && run.column <= column && column < run.column + run.length) return ref;
  return 0;
}

void HelpViewer::selectNextRef() {
  const int count = topic_->numRefs();
  if (count == 0) return;
  // Wraps and also mends an out-of-range value: of 5 references, both 5 and 6 lead to 1.
  selected = selected >= count || selected < 1 ? 1 : selected + 1;
  makeSelectionVisible();
}

void HelpViewer::selectPreviousRef() {
  const int count = topic_->numRefs();
  if (count == 0) return;
  selected = selected <= 1 || selected > count ? count : selected - 1;
  makeSelectionVisible();
}

void HelpViewer::followSelectedRef() {
  if (const int ref = selectedRef()) switchToTopic(Stored(topic_->getCrossRef(ref).topic), 0);
}

// Posted as an event, so the viewer still exists when handleEvent redraws it after the key's
// action.
void HelpViewer::closeWindow() { putEvent(ui::Event::command(ui::cmClose, 0, owner)); }

void HelpViewer::showIndex() { switchToTopic(hcHelpIndex, 0); }

const std::vector<HelpViewer::KeyAction>& HelpViewer::keyActions() {
  static const std::vector<KeyAction> actions{
      {ui::kbTab, &HelpViewer::selectNextRef},
      {ui::kbShiftTab, &HelpViewer::selectPreviousRef},
      {ui::kbEnter, &HelpViewer::followSelectedRef},
      {ui::kbEsc, &HelpViewer::closeWindow},
      {ui::kbAltF1, &HelpViewer::goBack},
      {ui::kbShiftF1, &HelpViewer::showIndex},
  };
  return actions;
}

void HelpViewer::handleEvent(ui::Event& event) {
  Scroller::handleEvent(event);
  switch (event.what) {
    case ui::evMouseDown: {
      const int ref = refAt(makeLocal(event.mouse.where));
      const bool doubleClick = event.mouse.doubleClick;
      clearEvent(event);
      if (ref == 0) return;
      selected = ref;
      drawView();
      if (doubleClick) followSelectedRef();
      return;
    }
    case ui::evKeyDown:
      for (const KeyAction& a : keyActions()) {
        if (a.key != event.key.keyCode) continue;
        clearEvent(event);
        (this->*a.action)();
        drawView();
        return;
      }
      return;
    case ui::evCommand:
      // A help window running modally closes through its viewer.
      if (event.message.command == ui::cmClose && owner && (owner->state & ui::sfModal)) {
        endModal(ui::cmClose);
        clearEvent(event);
      }
      // A status line that binds Shift-F1 turns the key into this command
      // before the viewer sees it, also while the help window runs
      // modally and the application cannot answer.
      if (event.message.command == config::cmHelpIndex) {
        clearEvent(event);
        showIndex();
        drawView();
      }
      return;
    default:
      return;
  }
}

void HelpViewer::changeBounds(const ui::Rect& bounds) {
  // Laid out first, so a redraw during the base class's change finds lines of the new width; the
  // line count may differ, hence the limits afterwards.
  topic_->setWidth(bounds.width());
  Scroller::changeBounds(bounds);
  updateLimits();
}

void HelpViewer::write(ui::ObjectWriter& out) const {
  Scroller::write(out);
  out.writeU16(Stored(selected));
  helpHistory().write(out);
  out.writeObject(file_.get());
}

bool HelpViewer::read(ui::ObjectReader& in) {
  if (!Scroller::read(in)) return false;
  const int storedSelection = in.readU16();
  HelpHistory history;
  history.read(in);
  std::unique_ptr<HelpFile> file = in.readObjectAs<HelpFile>();
  // The shared history is replaced only after the whole record was read and held a file, so a
  // failed read leaves it as it was.
  if (!in.ok() || !file) return false;
  selected = storedSelection;
  helpHistory() = history;
  file_ = std::move(file);
  showTopic(history.entry(0).Topic);
  // The bars are the window's and come back with it; it sets their range.
  limit.y = topic_->numLines();
  SetCurrentHelpViewer(this);
  return true;
}

}  // namespace help
