#pragma once
// The Desktop holds the windows over a patterned background.

#include "ui/group.h"

namespace ui {

class Window;

class Background : public View {
 public:
  Background(const Rect& bounds, char32_t pattern);
  void draw(DrawContext& dc) override;
  const Palette& getPalette() const override;
  char32_t pattern;
};

class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);
  Background* background = nullptr;

  void handleEvent(Event& event) override;
  // Arranges the tileable windows side by side / stacked with offsets.
  void tile(const Rect& r);
  void cascade(const Rect& r);
  // The window with this number, or nullptr.
  Window* windowByNumber(int number) const;
  // The front-most window, or nullptr.
  Window* topWindow() const;
};

}  // namespace ui
