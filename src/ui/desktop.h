#pragma once
// The Desktop holds the windows over a patterned background.

#include "ui/group.h"

namespace ui {

class Window;

class Background : public View {
 public:
  Background(const Rect& bounds, char32_t pattern);
  void draw(DrawContext& dc) override;
  bool opaque() const override { return true; }
  const Palette& getPalette() const override;
  char32_t pattern;

  // The view record and the pattern character.
  std::uint16_t streamTypeId() const override { return kStreamBackground; }
  void write(ObjectWriter& out) const override;
  // Refuses a pattern that is no printable character.
  bool read(ObjectReader& in) override;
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

  // Never stored as a whole (the desktop file stores its windows one by
  // one): the number 0 makes a writer refuse it.
  std::uint16_t streamTypeId() const override { return 0; }
};

}  // namespace ui
