/*
 * Keeps a small desktop window showing the current and the main file name, shortened where needed.
 * The names are not stored here: the interior reads them from the settings whenever it draws, so
 * showing new ones means drawing again. Window and interior are found by broadcast rather than
 * through a kept pointer, and each answers its own command by clearing the event. ShowInfoWindow
 * relies on this to swap the interior of an open window, and opens a new window only when none
 * answers.
 */
#include "editor/info_window.h"

#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/editor_commands.h"
#include "editor/window_services.h"
#include "ui/application.h"
#include "ui/char_width.h"
#include "ui/desktop.h"
#include "ui/screen.h"

namespace editor {

namespace {

using config::kTextInfoTitle;
using config::kTextCurrentFileCaption;
using config::kTextMainFileCaption;

const ui::Rect kInfoWindowBounds(1, 10, 40, 19);
constexpr int kTextColumn = 2;
constexpr char32_t kMiddleDot = U'\u00B7';
constexpr int kMiddleDotCount = 4;

// One caption or name per row of the interior.
enum InfoRow { kCurrentCaptionRow = 1, kCurrentNameRow = 2, kMainCaptionRow = 4, kMainNameRow = 5 };

}  // namespace

std::string ShortenedName(const std::string& name) {
  // Widths are counted in cells, not in bytes. Forty one-cell characters exceed 34, so the first
  // 11 and the last 18 stay around four dots, 33 cells in all, and the characters at indexes 11 to
  // 21 are dropped.
  std::u32string characters = ui::decodeUtf8(name);
  if (ui::TextCells(characters) <= static_cast<int>(kShownNameLength)) return name;
  std::u32string shown = characters.substr(0, ui::CharsInCells(characters, 0, static_cast<int>(kShownNameHead)));
  shown.append(kMiddleDotCount, kMiddleDot);
  // The end that fits its cells, from a character on rather than a mark.
  std::size_t tail = characters.size();
  int cells = 0;
  // Walks back from the end while the next character still fits. Marks of zero cells cost nothing
  // and are taken along, so the walk can stop with marks in front whose base character did not
  // fit.
  while (tail > 0 && cells + ui::CharacterCells(characters[tail - 1]) <= static_cast<int>(kShownNameTail))
    cells += ui::CharacterCells(characters[--tail]);
  while (tail < characters.size() && ui::CharacterCells(characters[tail]) == 0) ++tail;
  shown += characters.substr(tail);
  std::string out;
  for (char32_t c : shown) ui::appendUtf8(out, c);
  return out;
}

// ---------------------------------------------------------------- InfoInterior

InfoInterior::InfoInterior() : View(ui::Rect()) {}

InfoInterior::InfoInterior(const ui::Rect& bounds) : View(bounds) {
  growMode = ui::gfGrowHiX | ui::gfGrowHiY;
  options |= ui::ofFramed;
  eventMask |= ui::evBroadcast;
}

void InfoInterior::draw(ui::DrawContext& dc) {
  const ui::Attr colour = getColor(1);
  const config::Settings& s = config::settings();
  dc.fill(getExtent(), U' ', colour);
  dc.text(kTextColumn, kCurrentCaptionRow, config::GetText(kTextCurrentFileCaption), colour);
  dc.text(kTextColumn, kCurrentNameRow, ShortenedName(s.CurrentFile.str()), colour);
  dc.text(kTextColumn, kMainCaptionRow, config::GetText(kTextMainFileCaption), colour);
  dc.text(kTextColumn, kMainNameRow, ShortenedName(s.MainFile.str()), colour);
}

void InfoInterior::handleEvent(ui::Event& event) {
  View::handleEvent(event);
  // Clearing the event marks this view as the one that answered; ShowInfoWindow gets its pointer
  // that way.
  if (event.what == ui::evBroadcast && event.message.command == cmFileInfoInterior) clearEvent(event);
}

// ---------------------------------------------------------------- InfoWindow

InfoWindow::InfoWindow() : DesktopWindow(ui::Rect(), std::string(), ui::wnNoNumber) {}

InfoWindow::InfoWindow(int aNumber)
    : DesktopWindow(kInfoWindowBounds, config::GetText(kTextInfoTitle), aNumber) {
  palette = ui::WindowPalette::kGray;
  flags = ui::wfMove | ui::wfClose;
  insert(new InfoInterior(interior()));
}

void InfoWindow::handleEvent(ui::Event& event) {
  DesktopWindow::handleEvent(event);
  if (event.what == ui::evBroadcast && event.message.command == cmFileInfo) clearEvent(event);
}

InfoWindow* FindInfoWindow() {
  return dynamic_cast<InfoWindow*>(ui::message(ServiceDesktop(), ui::evBroadcast, cmFileInfo, nullptr));
}

InfoWindow* ShowInfoWindow(bool force) {
  ui::Desktop* desktop = ServiceDesktop();
  if (desktop == nullptr) return nullptr;
  if (InfoWindow* window = FindInfoWindow()) {
    // Shown again from a command: the old interior goes once its event is
    // done, since a loop passing that event on may still hold it.
    if (ui::View* old = ui::message(window, ui::evBroadcast, cmFileInfoInterior, nullptr)) {
      // Taken out before the new one goes in, so that the window does not hold two interiors
      // answering the same broadcast.
      window->remove(old);
      ui::deferDelete(old);
    }
    window->insert(new InfoInterior(window->interior()));
    return window;
  }
  // Reached only when no window answered: an open one is refreshed whatever force and the flag
  // say.
  if (!force && !(config::settings().EditorFlags & config::kEditorShowFileInformation)) return nullptr;
  auto* window = static_cast<InfoWindow*>(ui::Application::instance()->validView(new InfoWindow(NextFreeWindowNumber())));
  if (window != nullptr) desktop->insert(window);
  return window;
}

}  // namespace editor
