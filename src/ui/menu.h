#pragma once
// Menus: a menu bar along the top line with pull-down boxes and submenus.
// Entries show "~"-marked hot letters and key names, and run commands.

#include <memory>
#include <string>
#include <vector>

#include "ui/view.h"

namespace ui {

struct Menu;

// One entry of a menu: a command, a submenu, or a separator line (empty name).
struct MenuItem {
  std::string name;        // text with "~" around the hot letter; empty = separator
  std::string keyName;     // shown at the right ("F3", "Alt-X"), may be empty
  KeyCode keyCode = 0;     // invokes the command from anywhere, 0 = none
  Command command = 0;
  std::uint16_t helpCtx = hcNoContext;
  bool disabled = false;   // updated from the command set
  std::unique_ptr<Menu> subMenu;

  // A line between groups: no text, no command, no submenu (an entry whose
  // text is merely missing still works).
  bool isSeparator() const { return name.empty() && command == 0 && !subMenu; }

  static std::unique_ptr<MenuItem> item(std::string name, std::string keyName, KeyCode key,
                                        Command cmd, std::uint16_t helpCtx);
  static std::unique_ptr<MenuItem> submenu(std::string name, std::uint16_t helpCtx,
                                           std::unique_ptr<Menu> menu);
  static std::unique_ptr<MenuItem> separator();
};

struct Menu {
  std::vector<std::unique_ptr<MenuItem>> items;
  MenuItem* deflt = nullptr;  // the entry selected when the menu opens
  Menu& add(std::unique_ptr<MenuItem> item) {
    items.push_back(std::move(item));
    return *this;
  }
};

// How a menu box ended when it chose no command: the user moved to a
// neighbouring title, or clicked or typed something meant outside it.
enum class MenuExit : std::uint8_t { kNone, kMoveLeft, kMoveRight, kOutside };

// What menu bars and boxes share: the selection, hot letters, key codes.
class MenuView : public View {
 public:
  MenuView(const Rect& bounds, Menu* menu, MenuView* parent);
  ~MenuView() override;

  Menu* menu;                // owned by the menu bar (the root); borrowed by boxes
  MenuView* parentMenu;
  MenuItem* current = nullptr;

  std::uint16_t execute() override;
  void handleEvent(Event& event) override;
  const Palette& getPalette() const override;
  std::uint16_t getHelpCtx() override;

  // The entry (at any depth) bound to this key code, or nullptr.
  MenuItem* hotKey(KeyCode key);
  // The entry of this menu whose hot letter is c, or nullptr.
  MenuItem* findItem(char32_t c);
  virtual Rect getItemRect(MenuItem* item) = 0;
  // Marks the entries whose commands are disabled.
  void updateMenu(Menu* m);
  // The innermost menu being executed, or nullptr.
  static MenuView* active();

  // Set by a box when it ends without a command.
  MenuExit exit = MenuExit::kNone;

 protected:
  virtual MenuView* newSubView(const Rect& bounds, Menu* menu, MenuView* parent);

 private:
  // What one step of the menu loop decided.
  enum class Action : std::uint8_t {
    kNone,         // go on with the next event
    kOpenSubmenu,  // open the current entry's submenu
    kEnd,          // the menu ends, with the chosen command or none
  };
  struct Run;  // the state of one execution

  // Moves the selection to the next selectable entry (direction 1) or the
  // previous one (-1), going round.
  void stepCurrent(int direction);
  MenuItem* itemAt(Point local);
  // The steps of execute: open the current entry's submenu and follow it,
  // then take one event by its kind.
  Action openSubmenu(Run& run);
  Action trackEvent(const Event& e, Run& run);
  Action trackMouse(const Event& e, Run& run);
  Action trackKey(const Event& e, Run& run);
  // A letter: an entry's hot letter, another title's (Alt), or a key code.
  Action trackLetter(const Event& e, Run& run);
  // Enter or a hot letter on an entry: open its submenu or choose it.
  Action chooseItem(MenuItem* it, Run& run);
};

class MenuBar : public MenuView {
 public:
  MenuBar(const Rect& bounds, std::unique_ptr<Menu> menu);
  ~MenuBar() override;
  void draw(DrawContext& dc) override;
  Rect getItemRect(MenuItem* item) override;
  // Replaces the whole menu (the old one is disposed).
  void setMenu(std::unique_ptr<Menu> menu);

 private:
  std::unique_ptr<Menu> owned_;
};

class MenuBox : public MenuView {
 public:
  MenuBox(const Rect& bounds, Menu* menu, MenuView* parent);
  void draw(DrawContext& dc) override;
  Rect getItemRect(MenuItem* item) override;
  // The size a box needs for this menu.
  static Point sizeFor(const Menu& menu);
};

}  // namespace ui
