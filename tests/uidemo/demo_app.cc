/*
 * Builds the demonstration program's screen and answers its commands. The constructor puts up the
 * menu bar, status line and desktop, then opens two text windows. Menu entries and status line
 * keys carry command numbers, which arrive in handleEvent; the base class sees each event first,
 * and what it leaves over changes the palette, opens a window or runs a dialog. The dialog's
 * values live in record_, which outlasts a single run of the dialog, and opened_ drives both the
 * position and the content of new windows. A hangup is noticed in idle, which ends the current
 * modal group.
 */
#include "uidemo/demo_app.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "ui/desktop.h"
#include "ui/menu.h"
#include "ui/status_line.h"
#include "uidemo/demo_commands.h"
#include "uidemo/text_window.h"

namespace uidemo {

namespace {

using ui::MenuItem;

struct PaletteChoice {
  ui::Command command;
  ui::PaletteKind kind;
};
// A palette command needs an entry here as well as in the menu: handleEvent searches this table
// before its switch and has no other case for these commands.
constexpr PaletteChoice kPaletteChoices[] = {
    {cmPaletteColor, ui::PaletteKind::kColor},
    {cmPaletteBlackWhite, ui::PaletteKind::kBlackWhite},
    {cmPaletteMonochrome, ui::PaletteKind::kMonochrome},
};

std::unique_ptr<ui::Menu> MenuOf(std::vector<std::unique_ptr<MenuItem>> items) {
  auto m = std::make_unique<ui::Menu>();
  for (auto& it : items) m->add(std::move(it));
  return m;
}

// The items are move-only, so they cannot come through an initializer list. The pack takes them by
// value, and the comma fold moves them into the vector from left to right, which keeps the menu
// order as written.
template <typename... Items>
std::unique_ptr<ui::Menu> MenuWith(Items... items) {
  std::vector<std::unique_ptr<MenuItem>> v;
  (v.push_back(std::move(items)), ...);
  return MenuOf(std::move(v));
}

constexpr ui::Point kWindowSize{52, 14};

}  // namespace

// initScreen is called in this body rather than left to the base constructor because virtual calls
// reach DemoApp's overrides only once the base part is built. The windows come last, since
// openTextWindow reads the desktop's size.
DemoApp::DemoApp(ui::Backend& backend, std::function<bool()> hangupRequested)
    : Application(backend), hangupRequested_(std::move(hangupRequested)) {
  disableCommand(cmPrint);
  initScreen();
  // The list box record holds a pointer to its items. With a null pointer describeRecord would
  // report an empty fruit name.
  record_.fruit.items = &fruitList();
  openTextWindow("Lorem", generatedText(120, 1));
  openTextWindow("Ipsum", generatedText(80, 2));
}

ui::MenuBar* DemoApp::initMenuBar(ui::Rect r) {
  // Cuts the given rectangle down to its top row; initStatusLine does the same with the bottom
  // row.
  r.b.y = r.a.y + 1;
  auto bar = MenuWith(
      MenuItem::submenu("~F~ile", hcFileMenu,
                        MenuWith(MenuItem::item("~O~pen text", "F3", ui::kbF3, cmOpenText, hcFileMenu + 1),
                             MenuItem::item("~D~ialog...", "F2", ui::kbF2, cmDemoDialog, hcFileMenu + 2),
                             MenuItem::item("~P~rint", "", 0, cmPrint, hcFileMenu + 3),
                             MenuItem::separator(),
                             MenuItem::item("E~x~it", "Alt-X", ui::kbAltX, ui::cmQuit, hcFileMenu + 4))),
      MenuItem::submenu("~W~indow", hcWindowMenu,
                        MenuWith(MenuItem::item("~T~ile", "", 0, ui::cmTile, hcWindowMenu + 1),
                             MenuItem::item("C~a~scade", "", 0, ui::cmCascade, hcWindowMenu + 2),
                             MenuItem::separator(),
                             MenuItem::item("~Z~oom", "F5", ui::kbF5, ui::cmZoom, hcWindowMenu + 3),
                             MenuItem::item("~S~ize/Move", "Ctrl-F5", ui::kbCtrlF5, ui::cmResize, hcWindowMenu + 4),
                             MenuItem::item("~N~ext", "F6", ui::kbF6, ui::cmNext, hcWindowMenu + 5),
                             MenuItem::item("~C~lose", "Alt-F3", ui::kbAltF3, ui::cmClose, hcWindowMenu + 6))),
      MenuItem::submenu(
          "~O~ptions", hcOptionsMenu,
          MenuWith(MenuItem::submenu(
              "~P~alette", hcOptionsMenu + 1,
              MenuWith(MenuItem::item("~C~olour", "", 0, cmPaletteColor, hcOptionsMenu + 2),
                   MenuItem::item("~B~lack and white", "", 0, cmPaletteBlackWhite, hcOptionsMenu + 3),
                   MenuItem::item("~M~onochrome", "", 0, cmPaletteMonochrome, hcOptionsMenu + 4))))),
      MenuItem::submenu("~H~elp", hcHelpMenu,
                        MenuWith(MenuItem::item("~A~bout...", "", 0, cmAbout, hcHelpMenu + 1))));
  return new ui::MenuBar(r, std::move(bar));
}

ui::StatusLine* DemoApp::initStatusLine(ui::Rect r) {
  r.a.y = r.b.y - 1;
  // The ranges overlap, as 0 to 0xFFFF includes hcDemoDialog too, so the narrow definition stands
  // ahead of the general one.
  std::vector<ui::StatusDef> defs = {
      {hcDemoDialog, hcDemoDialog,
       {{"~Tab~ Next field", 0, 0}, {"~Enter~ OK", 0, 0}, {"~Esc~ Cancel", ui::kbEsc, ui::cmCancel}}},
      {0, 0xFFFF,
       {{"~Alt-X~ Exit", ui::kbAltX, ui::cmQuit},
        {"~F2~ Dialog", ui::kbF2, cmDemoDialog},
        {"~F3~ Open", ui::kbF3, cmOpenText},
        {"~F5~ Zoom", ui::kbF5, ui::cmZoom},
        {"~Ctrl-F5~ Size", ui::kbCtrlF5, ui::cmResize},
        {"~F10~ Menu", ui::kbF10, ui::cmMenu},
        {"", ui::kbF6, ui::cmNext},
        {"", ui::kbAltF3, ui::cmClose}}},
  };
  return new ui::StatusLine(r, std::move(defs));
}

void DemoApp::handleEvent(ui::Event& event) {
  Application::handleEvent(event);
  // An event the base class has used up is no longer a command and stops here.
  if (event.what != ui::evCommand) return;
  ui::Command c = event.message.command;
  for (const PaletteChoice& p : kPaletteChoices)
    if (p.command == c) {
      setPaletteKind(p.kind);
      clearEvent(event);
      return;
    }
  switch (c) {
    case cmOpenText:
      // The seed follows the count of windows opened. The constructor used seeds 1 and 2 and left
      // opened_ at 2, so the first text opened by command gets seed 3.
      openTextWindow("Text", generatedText(60, opened_ + 1));
      break;
    case cmDemoDialog:
      runDemoDialog();
      break;
    case cmAbout:
      about();
      break;
    default:
      // Returns without clearing, so a command unknown here stays visible to the caller.
      return;
  }
  clearEvent(event);
}

void DemoApp::idle() {
  Application::idle();
  // Calling an empty std::function throws, so it is tested before it is asked. While the answer
  // stays true each idle pass repeats the steps below, which lets nested modal groups end one
  // after another.
  if (!hangupRequested_ || !hangupRequested_()) return;
  // The terminal is gone or we were told to end: close whatever is open
  // (Esc leaves menus, dialogs and the keyboard move mode) and quit.
  putEvent(ui::Event::keyDown(ui::kbEsc));
  if (ui::Group* g = ui::modalGroup()) g->endModal(ui::cmQuit);
}

// Tries 1 to 9 in order, so a closed window's number is used again: with 1 and 3 open the result
// is 2. With all nine taken the window gets no number.
int DemoApp::freeWindowNumber() const {
  for (int n = 1; n < 10; ++n)
    if (!desktop->windowByNumber(n)) return n;
  return ui::wnNoNumber;
}

TextWindow* DemoApp::openTextWindow(const std::string& title, std::vector<std::string> lines) {
  ui::Point limit = desktop->size;
  // Six positions, then the cascade starts over. The count goes up even if the window turns out
  // invalid below.
  int step = opened_++ % 6;
  // Steps are 10 columns and 3 rows, held back so the window stays on the desktop. On 80 by 23
  // cells step 3 wants (31, 9) and gets (28, 9). The inner max keeps the origin at 0 when the
  // desktop is smaller than the window.
  ui::Point at{std::min(step * 10 + 1, std::max(0, limit.x - kWindowSize.x)),
               std::min(step * 3, std::max(0, limit.y - kWindowSize.y))};
  int number = freeWindowNumber();
  auto* w = new TextWindow(ui::Rect(at, at + kWindowSize), title, number, std::move(lines));
  if (!validView(w)) return nullptr;
  desktop->insert(w);
  return w;
}

void DemoApp::runDemoDialog() {
  ui::Command result = executeDialog(makeDemoDialog(), &record_);
  // Anything but OK counts as a cancel, including the cmQuit that idle passes to endModal on a
  // hangup.
  if (result != ui::cmOK) {
    writeResult({"result=Cancel"});
    return;
  }
  std::vector<std::string> lines = describeRecord(record_);
  std::vector<std::string> report = {"result=OK"};
  report.insert(report.end(), lines.begin(), lines.end());
  writeResult(report);
  openTextWindow("Dialog values", lines);
}

// Each outcome is a block closed by a line "end", so a reader can tell a complete block from one
// still being written. A cancelled dialog gives "result=Cancel" and "end".
void DemoApp::writeResult(const std::vector<std::string>& lines) const {
  if (resultFile.empty()) return;
  std::ofstream out(resultFile, std::ios::app);
  for (const std::string& l : lines) out << l << '\n';
  out << "end\n";
}

void DemoApp::about() {
  auto* d = new ui::Dialog(ui::Rect(0, 0, 40, 9), "About");
  d->options |= ui::ofCentered;
  // A hex escape swallows every hex digit after it, so text placed right behind \x03 must not
  // begin with 0-9 or a-f in either case, unless the literal is split there.
  d->insert(new ui::StaticText(ui::Rect(2, 2, 38, 4), "\x03The framework's demonstration\r\n\x03program"));
  d->insert(new ui::Button(ui::Rect(14, 5, 26, 7), "~O~K", ui::cmOK, ui::bfDefault));
  executeDialog(d);
}

}  // namespace uidemo
