/*
 * Draws a one-row bar of command entries and turns clicks and bound keys into commands. The help
 * context selects one definition, and drawing, clicks and keys work from that same choice.
 * update() follows the context and redraws when it changes. The chosen definition is a pointer
 * into the owned list, so replacing the list means choosing again.
 */
#include "ui/status_line.h"

#include "ui/group.h"
#include "ui/menu.h"

namespace ui {

namespace {
// normal, disabled, hot letter, selected, selected disabled, selected hot
const Palette kStatusPalette{2, 3, 4, 5, 6, 7};
}  // namespace

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs) : View(bounds), defs_(std::move(defs)) {
  options |= ofPreProcess;
  eventMask |= evBroadcast;
  growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  current_ = findDef();
}

const Palette& StatusLine::getPalette() const { return kStatusPalette; }

std::string StatusLine::hint(std::uint16_t) { return ""; }

void StatusLine::setDefs(std::vector<StatusDef> defs) {
  defs_ = std::move(defs);
  // The old pointer refers into the list just replaced, so it is dropped before update() can
  // redraw.
  current_ = nullptr;
  // 0xFFFF stands for no context seen yet, which makes update() look again even when the context
  // is the same.
  lastCtx_ = 0xFFFF;
  update();
  current_ = findDef();
  drawView();
}

const StatusDef* StatusLine::findDef() const {
  std::uint16_t ctx = lastCtx_ == 0xFFFF ? 0 : lastCtx_;
  // The first match wins, so a narrow range must precede a wider one: with 0 to 0xFFFF first, a
  // later 5 to 5 is never reached.
  for (const StatusDef& d : defs_)
    if (ctx >= d.min && ctx <= d.max) return &d;
  return nullptr;
}

void StatusLine::update() {
  std::uint16_t ctx = hcNoContext;
  if (MenuView* m = MenuView::active())
    ctx = m->getHelpCtx();
  else if (Group* g = modalGroup())
    ctx = g->getHelpCtx();
  if (ctx != lastCtx_) {
    lastCtx_ = ctx;
    current_ = findDef();
    drawView();
  }
}

bool StatusLine::shown(const StatusItem& item) const {
  return !item.text.empty() && (!item.hiddenWhenDisabled || commandEnabled(item.command));
}

void StatusLine::draw(DrawContext& dc) {
  Attr normal = getColor(1), disabled = getColor(2), hot = getColor(3);
  dc.fill(getExtent(), U' ', normal);
  int x = 1;
  if (current_) {
    for (const StatusItem& it : current_->items) {
      if (!shown(it)) continue;
      int w = textWidth(it.text, true);
      // One column stays free on the right: at width 80 and x 70, a 9-wide entry fits and a
      // 10-wide one ends the row.
      if (x + w + 1 > size.x) break;
      bool enabled = commandEnabled(it.command);
      dc.hotText(x, 0, it.text, enabled ? normal : disabled, enabled ? hot : disabled);
      x += w + 2;
    }
  }
  std::string h = hint(lastCtx_ == 0xFFFF ? 0 : lastCtx_);
  if (!h.empty() && x + 2 < size.x) {
    dc.put(x, 0, U'│', normal);
    dc.text(x + 2, 0, h, normal, size.x - x - 2);
  }
}

void StatusLine::handleEvent(Event& event) {
  View::handleEvent(event);
  if (!current_) current_ = findDef();
  switch (event.what) {
    case evMouseDown: {
      // The entry under the mouse when the button is released.
      Event e = event;
      const StatusItem* chosen = nullptr;
      do {
        Point m = makeLocal(e.mouse.where);
        chosen = nullptr;
        // Start column, skipping and gap must match draw(), or clicks land on the wrong entry.
        int x = 1;
        if (current_ && m.y == 0)
          for (const StatusItem& it : current_->items) {
            if (!shown(it)) continue;
            int w = textWidth(it.text, true);
            if (m.x >= x && m.x < x + w) chosen = &it;
            x += w + 2;
          }
      } while (mouseEvent(e, evMouseMove));
      if (chosen && commandEnabled(chosen->command)) putEvent(Event::command(chosen->command));
      clearEvent(event);
      break;
    }
    case evKeyDown:
      if (current_)
        for (const StatusItem& it : current_->items)
          if (it.keyCode != 0 && it.keyCode == event.key.keyCode) {
            // Hidden and textless entries match too; a disabled command still uses up its key.
            if (commandEnabled(it.command)) {
              Event cmd = Event::command(it.command);
              event = cmd;
            } else {
              clearEvent(event);
            }
            return;
          }
      break;
    case evBroadcast:
      if (event.message.command == cmCommandSetChanged) drawView();
      break;
    default:
      break;
  }
}

}  // namespace ui
