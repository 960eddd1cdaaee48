#pragma once
// A Window is a movable, resizable group with a frame that shows its title,
// its number and its close and zoom icons.

#include <string>

#include "ui/group.h"

namespace ui {

class ScrollBar;
class Window;

enum WindowFlag : std::uint8_t {
  wfMove = 0x01,
  wfGrow = 0x02,
  wfClose = 0x04,
  wfZoom = 0x08,
};
constexpr int wnNoNumber = 0;

// The Frame draws a window's border and turns mouse actions on it into
// moving, resizing, closing and zooming.
class Frame : public View {
 public:
  explicit Frame(const Rect& bounds);
  void draw(DrawContext& dc) override;
  bool opaque() const override { return true; }
  void handleEvent(Event& event) override;
  void setState(std::uint16_t aState, bool enable) override;
  // Stored as a plain view: everything it shows comes from its window.
  std::uint16_t streamTypeId() const override { return kStreamFrame; }
 private:
  Window* window() const;
};

class Window : public Group {
 public:
  Window(const Rect& bounds, std::string title, int number);

  std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
  Rect zoomRect;
  int number = wnNoNumber;
  WindowPalette palette = WindowPalette::kBlue;
  std::string title;
  Frame* frame = nullptr;

  // The title shown in the frame, at most maxSize cells; a file name keeps
  // its end (…/chapters/intro.tex) when the whole does not fit.
  virtual std::string getTitle(int maxSize);
  virtual void close();
  virtual void zoom();
  // Keyboard move/resize mode (arrows move, Shift-arrows resize, Enter ends, Esc cancels).
  void keyboardResize();
  ScrollBar* standardScrollBar(std::uint16_t scrollOptions);

  void handleEvent(Event& event) override;
  void setState(std::uint16_t aState, bool enable) override;
  void sizeLimits(Point& min, Point& max) override;
  const Palette& getPalette() const override;

  // The group record, then flags, number, zoom rectangle, palette and title.
  std::uint16_t streamTypeId() const override { return kStreamWindow; }
  void write(ObjectWriter& out) const override;
  bool read(ObjectReader& in) override;

  static constexpr Point kMinWinSize{16, 6};

 protected:
  void writeSubviewRefs(ObjectWriter& out) const override;
  void readSubviewRefs(ObjectReader& in) override;
};

enum ScrollBarOption : std::uint16_t {
  sbHorizontal = 0x0000,
  sbVertical = 0x0001,
  sbHandleKeyboard = 0x0002,
};

}  // namespace ui
