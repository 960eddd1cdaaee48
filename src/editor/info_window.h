#pragma once
// The file-information window: a small grey window that shows the names of
// the current file and of the main document, refreshed whenever either
// changes.

#include <cstdint>
#include <string>

#include "editor/desktop_window.h"

namespace editor {

// Part of the desktop file's format: never change or reuse a number.
enum InfoStreamType : std::uint16_t {
  kStreamInfoInterior = 5000,
  kStreamInfoWindow = 5001,
};

// The longest name shown whole, in cells; a longer one keeps its first
// kShownNameHead and last kShownNameTail cells around four middle dots.
inline constexpr std::size_t kShownNameLength = 34;
inline constexpr std::size_t kShownNameHead = 11;
inline constexpr std::size_t kShownNameTail = 18;
std::string ShortenedName(const std::string& name);

// The inside of the information window: the two captions and names, read
// from the settings each time it draws.
class InfoInterior : public ui::View {
 public:
  InfoInterior();  // for object streams
  explicit InfoInterior(const ui::Rect& bounds);
  void draw(ui::DrawContext& dc) override;
  // Answers the search for the interior (cmFileInfoInterior).
  void handleEvent(ui::Event& event) override;
  // The view record only.
  std::uint16_t streamTypeId() const override { return kStreamInfoInterior; }
};

class InfoWindow : public DesktopWindow {
 public:
  InfoWindow();  // for object streams
  // The window at its place on the desktop, with its interior.
  explicit InfoWindow(int number);
  WindowKind kind() const override { return WindowKind::kInformation; }
  // Answers the search for the window (cmFileInfo).
  void handleEvent(ui::Event& event) override;
  // The window's record only.
  std::uint16_t streamTypeId() const override { return kStreamInfoWindow; }
};

// The information window on the desktop, or nullptr.
InfoWindow* FindInfoWindow();

// Redraws the information window with the present names. When there is
// none, one is opened if force is true or editor flag 0x0800 asks for it.
// Returns the window, or nullptr when there is none.
InfoWindow* ShowInfoWindow(bool force);

}  // namespace editor
