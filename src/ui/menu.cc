/*
 * Runs pull-down menus as nested modal loops. MenuView::execute takes one event at a time, the
 * track functions turn it into an Action, and openSubmenu creates a child box, calls its execute
 * and reads back either a command or the box's exit reason. A chosen command climbs through the
 * return values, while a click or key meant for an outer menu is queued again and read by the
 * bar's loop. handleEvent starts the loop from a click, an Alt letter or cmMenu and posts the
 * resulting command afterwards.
 */
#include "ui/menu.h"

#include <algorithm>

#include "ui/group.h"

namespace ui {

namespace {

// normal, disabled, hot letter, selected, selected disabled, selected hot
const Palette kMenuPalette{2, 3, 4, 5, 6, 7};

// The innermost running menu, one for the whole program and not one per bar. execute sets and
// restores it, and MenuBar::draw reads it to decide whether to show a selection.
MenuView* activeMenu = nullptr;

// Accepts null because current and deflt may both be null. Disabled entries pass, so the selection
// can rest on them; they are refused later, when one is chosen.
bool Selectable(const MenuItem* it) { return it && !it->isSeparator(); }

char32_t Upper(char32_t c) { return (c >= U'a' && c <= U'z') ? c - 32 : c; }

}  // namespace

std::unique_ptr<MenuItem> MenuItem::item(std::string name, std::string keyName, KeyCode key,
                                         Command cmd, std::uint16_t helpCtx) {
  auto it = std::make_unique<MenuItem>();
  it->name = std::move(name);
  it->keyName = std::move(keyName);
  it->keyCode = key;
  it->command = cmd;
  it->helpCtx = helpCtx;
  // A first value for the command set as it is now; updateMenu refreshes it when the set changes
  // and at the start of each run.
  it->disabled = !View::commandEnabled(cmd);
  return it;
}

std::unique_ptr<MenuItem> MenuItem::submenu(std::string name, std::uint16_t helpCtx, std::unique_ptr<Menu> menu) {
  auto it = std::make_unique<MenuItem>();
  it->name = std::move(name);
  it->helpCtx = helpCtx;
  it->subMenu = std::move(menu);
  return it;
}

std::unique_ptr<MenuItem> MenuItem::separator() { return std::make_unique<MenuItem>(); }

// ---------------------------------------------------------------- MenuView

MenuView::MenuView(const Rect& bounds, Menu* aMenu, MenuView* parent)
    : View(bounds), menu(aMenu), parentMenu(parent) {
  eventMask |= evBroadcast;
}

MenuView::~MenuView() {
  // Keeps activeMenu from pointing at a destroyed view if this one goes away while it is still
  // marked as running.
  if (activeMenu == this) activeMenu = parentMenu;
}

MenuView* MenuView::active() { return activeMenu; }

const Palette& MenuView::getPalette() const { return kMenuPalette; }

std::uint16_t MenuView::getHelpCtx() {
  // The search climbs outwards from this menu, so the innermost selected entry with a help context
  // wins. The view's own helpCtx is the fallback.
  for (MenuView* m = this; m; m = m->parentMenu)
    if (m->current && m->current->helpCtx != hcNoContext) return m->current->helpCtx;
  return helpCtx;
}

MenuItem* MenuView::findItem(char32_t c) {
  if (!menu) return nullptr;
  // Only c is folded here, so a match depends on hotLetter giving capitals. With duplicate letters
  // the first entry wins, and disabled entries are found too.
  c = Upper(c);
  for (auto& it : menu->items)
    if (Selectable(it.get()) && hotLetter(it->name) == c) return it.get();
  return nullptr;
}

MenuItem* MenuView::hotKey(KeyCode key) {
  // A depth-first search in entry order: if a key is bound twice, the first entry met wins. It is
  // a std::function because the lambda has to call itself by name. Disabled entries are returned
  // as well, so callers must check before running one.
  std::function<MenuItem*(Menu*)> search = [&](Menu* m) -> MenuItem* {
    if (!m) return nullptr;
    for (auto& it : m->items) {
      if (it->subMenu) {
        if (MenuItem* found = search(it->subMenu.get())) return found;
      } else if (!it->isSeparator() && it->keyCode != 0 && it->keyCode == key &&
                 !(key < 0x100 && key >= 0x20)) {
        // A bare character code is a hot letter, never a key that acts
        // from anywhere (typing it in an editor must not run the entry).
        return it.get();
      }
    }
    return nullptr;
  };
  return search(menu);
}

void MenuView::updateMenu(Menu* m) {
  // A submenu title keeps its own flag and only passes the update down, so it can still be opened
  // when the entries below it are disabled.
  if (!m) return;
  for (auto& it : m->items) {
    if (it->subMenu)
      updateMenu(it->subMenu.get());
    else if (!it->isSeparator())
      it->disabled = !commandEnabled(it->command);
  }
}

MenuView* MenuView::newSubView(const Rect& bounds, Menu* m, MenuView* parent) {
  return new MenuBox(bounds, m, parent);
}

// Lives on the stack of one execute call, so a nested box has its own and the outer menu's state
// survives while the box runs.
struct MenuView::Run {
  bool isBar = false;
  // A bar whose box is open opens the box of each title it moves to.
  bool autoOpen = false;
  std::uint16_t result = 0;
};

void MenuView::stepCurrent(int direction) {
  auto& items = menu->items;
  int n = static_cast<int>(items.size());
  // With nothing selected the search starts just outside the list, so the first step lands on
  // entry 0 going forward or n - 1 going back. Home and End rely on this by clearing current
  // first.
  int i = direction > 0 ? -1 : n;
  if (current) {
    i = -1;
    for (int k = 0; k < n; ++k)
      if (items[k].get() == current) i = k;
  }
  for (int k = 0; k < n; ++k) {
    // n is added before the second remainder because C++ gives a negative remainder for a negative
    // number. With 5 entries, stepping back from 0 gives (-1 % 5 + 5) % 5 = 4, and stepping
    // forward from 4 gives 0. At most n entries are tried, so a menu of separators leaves current
    // unchanged.
    i = ((i + direction) % n + n) % n;
    if (Selectable(items[i].get())) {
      current = items[i].get();
      return;
    }
  }
}

MenuItem* MenuView::itemAt(Point local) {
  for (auto& it : menu->items)
    if (Selectable(it.get()) && getItemRect(it.get()).contains(local)) return it.get();
  return nullptr;
}

std::uint16_t MenuView::execute() {
  if (!menu || menu->items.empty()) return 0;
  MenuView* savedActive = activeMenu;
  activeMenu = this;
  Run run;
  run.isBar = dynamic_cast<MenuBar*>(this) != nullptr;
  // The entries follow the command set as it is now: the idle time that
  // reports a change may not have come between the last key and this one.
  updateMenu(menu);
  // A selection set beforehand is kept, which is how handleEvent hands over the title of an Alt
  // letter. Otherwise the menu's default is taken, then the first selectable entry.
  if (!Selectable(current)) current = Selectable(menu->deflt) ? menu->deflt : nullptr;
  if (!current) stepCurrent(1);
  exit = MenuExit::kNone;
  drawView();

  Action action = Action::kNone;
  while (action != Action::kEnd && !programEnding()) {
    if (run.isBar && run.autoOpen && current && current->subMenu) action = Action::kOpenSubmenu;
    if (action == Action::kOpenSubmenu && current && current->subMenu && !current->disabled) {
      action = openSubmenu(run);
      if (action == Action::kEnd) break;
      // The selection has moved to a neighbouring title, whose box opens before another event is
      // read. On kNone control falls through to getEvent, which picks up an event the box queued
      // again.
      if (action == Action::kOpenSubmenu) continue;
    }
    Event e;
    getEvent(e);
    action = trackEvent(e, run);
  }
  if (run.isBar) {
    current = nullptr;
    drawView();
  }
  activeMenu = savedActive;
  return run.result;
}

MenuView::Action MenuView::openSubmenu(Run& run) {
  Rect r = getItemRect(current);
  // A bar's box hangs on the row below its title. A box's submenu starts on the entry's own row
  // and overlaps the entry's last column.
  Point at = run.isBar ? makeGlobal({r.a.x - 1, 1}) : makeGlobal({r.b.x - 1, r.a.y});
  Point sz = MenuBox::sizeFor(*current->subMenu);
  Group* top = topGroup() ? topGroup() : owner;
  Point local = top ? top->makeLocal(at) : at;
  Point limit = top ? top->size : Point{80, 25};
  // Shifts the box back until it fits: 20 wide at column 70 of 80 would end at 90, so it moves to
  // 60. A box larger than the group starts at 0.
  if (local.x + sz.x > limit.x) local.x = std::max(0, limit.x - sz.x);
  if (local.y + sz.y > limit.y) local.y = std::max(0, limit.y - sz.y);
  MenuView* box = newSubView(Rect(local, local + sz), current->subMenu.get(), this);
  if (top) top->insert(box);
  std::uint16_t chosen = box->execute();
  // The reason is copied out before the box is deleted, and the box leaves the group before that,
  // so that the group holds no dead view.
  MenuExit boxExit = box->exit;
  if (top) top->remove(box);
  delete box;
  activeMenu = this;
  drawView();
  if (chosen != 0) {
    run.result = chosen;
    return Action::kEnd;
  }
  switch (boxExit) {
    case MenuExit::kMoveLeft:
    case MenuExit::kMoveRight:
      if (run.isBar) {
        // The neighbouring title's box opens next.
        stepCurrent(boxExit == MenuExit::kMoveRight ? 1 : -1);
        run.autoOpen = true;
        return Action::kOpenSubmenu;
      }
      if (boxExit == MenuExit::kMoveLeft) return Action::kNone;  // back to this box
      exit = boxExit;  // right from a box: passes up to the bar
      return Action::kEnd;
    case MenuExit::kOutside:
      if (!run.isBar) {
        // Nothing is queued here: the innermost box has already put back what the bar must see,
        // and the boxes in between just pass the reason up.
        exit = MenuExit::kOutside;
        return Action::kEnd;
      }
      // The event that closed the box is queued again for the bar.
      run.autoOpen = false;
      return Action::kNone;
    case MenuExit::kNone:
      break;
  }
  // Esc in a box: the bar closes with it; a box stays open.
  if (!run.isBar) return Action::kNone;
  run.autoOpen = false;
  return Action::kEnd;
}

MenuView::Action MenuView::trackEvent(const Event& e, Run& run) {
  switch (e.what) {
    case evMouseDown:
    case evMouseMove:
    case evMouseUp:
      return trackMouse(e, run);
    case evKeyDown:
      return trackKey(e, run);
    case evCommand:
      // Any other command ends the menu and goes to the application.
      if (e.message.command == cmMenu) return Action::kNone;
      putEvent(e);
      exit = MenuExit::kOutside;
      return Action::kEnd;
    default:
      return Action::kNone;
  }
}

MenuView::Action MenuView::chooseItem(MenuItem* it, Run& run) {
  if (!it) return Action::kNone;
  if (it->subMenu) {
    run.autoOpen = true;
    return Action::kOpenSubmenu;
  }
  if (it->disabled) return Action::kNone;
  run.result = it->command;
  return Action::kEnd;
}

MenuView::Action MenuView::trackMouse(const Event& e, Run& run) {
  if (containsMouse(e)) {
    MenuItem* it = itemAt(makeLocal(e.mouse.where));
    if (!it) return Action::kNone;
    Action action = Action::kNone;
    if (it != current) {
      current = it;
      drawView();
      if (run.isBar && it->subMenu) {
        run.autoOpen = true;
        action = Action::kOpenSubmenu;
      }
    }
    // Still needed when the pressed title is already current, because the block above is then
    // skipped.
    if (e.what == evMouseDown && run.isBar && it->subMenu) {
      run.autoOpen = true;
      return Action::kOpenSubmenu;
    }
    // In a box the press only moves the selection and the release chooses, so the user can drag to
    // another entry first.
    if (e.what == evMouseUp) {
      if (it->subMenu) return Action::kOpenSubmenu;
      if (!it->disabled) {
        run.result = it->command;
        return Action::kEnd;
      }
    }
    return action;
  }
  // The release of the click on the title that opened this box: it stays open.
  if (e.what == evMouseUp && parentMenu && parentMenu->current &&
      parentMenu->getItemRect(parentMenu->current).contains(parentMenu->makeLocal(e.mouse.where)))
    return Action::kNone;
  if (e.what == evMouseDown || (e.what == evMouseUp && !run.isBar)) {
    // Outside: a box tells its parent and passes the click up, so that the
    // bar takes it (a title) or closes (anywhere else).
    if (parentMenu) {
      if (e.what == evMouseDown) putEvent(e);
      exit = MenuExit::kOutside;
    }
    return Action::kEnd;
  }
  return Action::kNone;
}

MenuView::Action MenuView::trackKey(const Event& e, Run& run) {
  KeyCode k = e.key.keyCode;
  switch (k) {
    case kbUp:
    case kbDown:
      if (run.isBar) {
        if (k == kbDown && current && current->subMenu) return Action::kOpenSubmenu;
        return Action::kNone;
      }
      stepCurrent(k == kbDown ? 1 : -1);
      drawView();
      return Action::kNone;
    case kbLeft:
    case kbRight:
      if (run.isBar) {
        // If autoOpen is still set, execute opens the box of the title reached here on its next
        // pass; otherwise only the highlight moves.
        stepCurrent(k == kbRight ? 1 : -1);
        drawView();
        return Action::kNone;
      }
      // Right on a plain entry climbs through the enclosing boxes to the bar. Left closes one
      // level only, which moves the bar just when this box hangs directly from it.
      if (current && current->subMenu && k == kbRight) return Action::kOpenSubmenu;
      exit = k == kbRight ? MenuExit::kMoveRight : MenuExit::kMoveLeft;
      return Action::kEnd;
    case kbHome:
    case kbEnd:
      current = nullptr;
      stepCurrent(k == kbHome ? 1 : -1);
      drawView();
      return Action::kNone;
    case kbEnter:
      return chooseItem(current, run);
    case kbEsc:
      // exit stays kNone, which openSubmenu takes as Esc: the bar ends along with a box opened
      // from it, while a deeper box closes alone.
      return Action::kEnd;
    default:
      return trackLetter(e, run);
  }
}

MenuView::Action MenuView::trackLetter(const Event& e, Run& run) {
  KeyCode k = e.key.keyCode;
  char32_t c = e.key.ch ? e.key.ch : static_cast<char32_t>(e.key.charCode() & 0xFF);
  char alt = charOfAltCode(k);
  MenuView* target = this;
  if (alt && !run.isBar) {
    // Alt + a title's letter switches to that title.
    target = parentMenu;
    while (target && target->parentMenu) target = target->parentMenu;
    c = static_cast<char32_t>(alt);
  } else if (alt) {
    c = static_cast<char32_t>(alt);
  }
  if (target == this && c) {
    if (MenuItem* it = findItem(c)) {
      current = it;
      drawView();
      return chooseItem(it, run);
    }
  }
  if (target && target != this && c && target->findItem(c)) {
    // The same key goes back to the queue, this box ends, and the bar's loop then finds the title
    // by its letter. In a box, an Alt letter that matches no title is ignored.
    putEvent(e);
    exit = MenuExit::kOutside;
    return Action::kEnd;
  }
  // Shortcut keys are looked up only by a menu without a parent, so they do nothing while a box is
  // reading the keys.
  if (MenuItem* it = (parentMenu ? nullptr : hotKey(k)); it && !it->disabled) {
    run.result = it->command;
    return Action::kEnd;
  }
  return Action::kNone;
}

void MenuView::handleEvent(Event& event) {
  View::handleEvent(event);
  if (!menu) return;
  switch (event.what) {
    case evMouseDown:
      if (dynamic_cast<MenuBar*>(this)) {
        // The click is queued again so that execute reads it in its own loop, where trackMouse
        // opens the title under the mouse.
        putEvent(event);
        clearEvent(event);
        if (std::uint16_t c = execute(); c && commandEnabled(c)) putEvent(Event::command(c));
      }
      break;
    case evKeyDown: {
      if (char alt = charOfAltCode(event.key.keyCode); alt && findItem(static_cast<char32_t>(alt))) {
        MenuItem* it = findItem(static_cast<char32_t>(alt));
        // execute keeps this selection and the queued Enter then chooses it: a title opens its
        // box, a plain entry runs.
        current = it;
        putEvent(Event::keyDown(kbEnter, 0, 0));
        clearEvent(event);
        if (std::uint16_t c = execute(); c && commandEnabled(c)) putEvent(Event::command(c));
        break;
      }
      if (MenuItem* it = hotKey(event.key.keyCode)) {
        // The command set is asked directly because the entry's disabled flag may lag behind it. A
        // key bound to a disabled command is swallowed, so it does not go on as ordinary input.
        if (commandEnabled(it->command)) {
          event = Event::command(it->command);
        } else {
          clearEvent(event);
        }
      }
      break;
    }
    case evCommand:
      if (event.message.command == cmMenu) {
        clearEvent(event);
        if (std::uint16_t c = execute(); c && commandEnabled(c)) putEvent(Event::command(c));
      }
      break;
    case evBroadcast:
      if (event.message.command == cmCommandSetChanged) {
        updateMenu(menu);
        drawView();
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- MenuBar

MenuBar::MenuBar(const Rect& bounds, std::unique_ptr<Menu> aMenu)
    : MenuView(bounds, aMenu.get(), nullptr), owned_(std::move(aMenu)) {
  // Bases are initialised before members, so MenuView got the raw pointer while aMenu still held
  // the menu; owned_ then took it over, and both refer to the same tree.
  growMode = gfGrowHiX;
  options |= ofPreProcess;
  if (menu) updateMenu(menu);
}

MenuBar::~MenuBar() = default;

void MenuBar::setMenu(std::unique_ptr<Menu> m) {
  // This destroys the old tree, so current is reset before anything draws. It must not happen
  // during a run, since an open box borrows its menu from that tree.
  owned_ = std::move(m);
  menu = owned_.get();
  current = nullptr;
  if (menu) updateMenu(menu);
  drawView();
}

Rect MenuBar::getItemRect(MenuItem* item) {
  // Titles start at column 1 and take their text width plus one blank on each side: two titles 4
  // wide cover columns 1 to 6 and 7 to 12. An item not in the menu gives an empty rectangle.
  int x = 1;
  if (menu)
    for (auto& it : menu->items) {
      int w = textWidth(it->name, true) + 2;
      if (it.get() == item) return Rect(x, 0, x + w, 1);
      x += w;
    }
  return Rect(0, 0, 0, 0);
}

void MenuBar::draw(DrawContext& dc) {
  Attr normal = getColor(1), disabled = getColor(2), hot = getColor(3);
  Attr selNormal = getColor(4), selDisabled = getColor(5), selHot = getColor(6);
  dc.fill(getExtent(), U' ', normal);
  if (!menu) return;
  // The selection shows only while some menu is running, even if current is already set.
  bool showSel = activeMenu != nullptr && current;
  for (auto& it : menu->items) {
    Rect r = getItemRect(it.get());
    if (r.a.x >= size.x) break;
    bool sel = showSel && it.get() == current;
    Attr n = it->disabled ? (sel ? selDisabled : disabled) : (sel ? selNormal : normal);
    Attr h = it->disabled ? n : (sel ? selHot : hot);
    dc.fill(Rect(r.a.x, 0, r.b.x, 1), U' ', n);
    dc.hotText(r.a.x + 1, 0, it->name, n, h, size.x - r.a.x - 1);
  }
}

// ---------------------------------------------------------------- MenuBox

MenuBox::MenuBox(const Rect& bounds, Menu* aMenu, MenuView* parent) : MenuView(bounds, aMenu, parent) {
  state |= sfShadow;
  options |= ofPreProcess;
}

Point MenuBox::sizeFor(const Menu& m) {
  int w = 10;
  for (auto& it : m.items) {
    // The extra 6 covers the frame and margins that draw leaves. Text 4 wide with a key name 2
    // wide needs 4 + 6 + 2 + 2 = 14: draw puts the text at columns 3 to 6 and the key name at 9
    // and 10.
    int iw = textWidth(it->name, true) + 6;
    if (!it->keyName.empty()) iw += textWidth(it->keyName) + 2;
    if (it->subMenu) iw += 2;
    w = std::max(w, iw);
  }
  return {w, static_cast<int>(m.items.size()) + 2};
}

Rect MenuBox::getItemRect(MenuItem* item) {
  // Row 0 is the frame, and separators take a row too, so the third entry is on row 3. draw counts
  // its rows in the same way, and the two must agree for clicks to hit the right entry.
  int y = 1;
  if (menu)
    for (auto& it : menu->items) {
      if (it.get() == item) return Rect(2, y, size.x - 2, y + 1);
      ++y;
    }
  return Rect(0, 0, 0, 0);
}

void MenuBox::draw(DrawContext& dc) {
  Attr normal = getColor(1), disabled = getColor(2), hot = getColor(3);
  Attr selNormal = getColor(4), selDisabled = getColor(5), selHot = getColor(6);
  dc.fill(getExtent(), U' ', normal);
  int w = size.x, h = size.y;
  dc.fill(Rect(1, 0, w - 1, 1), U'─', normal);
  dc.fill(Rect(1, h - 1, w - 1, h), U'─', normal);
  dc.fill(Rect(0, 1, 1, h - 1), U'│', normal);
  dc.fill(Rect(w - 1, 1, w, h - 1), U'│', normal);
  dc.put(0, 0, U'┌', normal);
  dc.put(w - 1, 0, U'┐', normal);
  dc.put(0, h - 1, U'└', normal);
  dc.put(w - 1, h - 1, U'┘', normal);
  if (!menu) return;
  int y = 1;
  for (auto& it : menu->items) {
    if (it->isSeparator()) {
      dc.put(0, y, U'├', normal);
      dc.fill(Rect(1, y, w - 1, y + 1), U'─', normal);
      dc.put(w - 1, y, U'┤', normal);
    } else {
      bool sel = it.get() == current;
      Attr n = it->disabled ? (sel ? selDisabled : disabled) : (sel ? selNormal : normal);
      Attr hh = it->disabled ? n : (sel ? selHot : hot);
      dc.fill(Rect(1, y, w - 1, y + 1), U' ', n);
      dc.hotText(3, y, it->name, n, hh, w - 4);
      // The arrow takes the place of the key name; an entry with both shows only the arrow.
      if (it->subMenu)
        dc.put(w - 4, y, U'►', n);
      else if (!it->keyName.empty())
        dc.text(w - 3 - textWidth(it->keyName), y, it->keyName, n);
    }
    ++y;
  }
}

}  // namespace ui
