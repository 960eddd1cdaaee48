#pragma once
// A Dialog is a grey window of controls, usually executed modally: Esc
// cancels, Enter presses the default button, and the standard answer
// commands end its modal state.

#include <string>

#include "ui/window.h"

namespace ui {

class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string title);
  void handleEvent(Event& event) override;
  bool valid(std::uint16_t command) override;
  const Palette& getPalette() const override;
  // Stored as its window is.
  std::uint16_t streamTypeId() const override { return kStreamDialog; }
};

enum ButtonFlag : std::uint8_t {
  bfNormal = 0x00,
  bfDefault = 0x01,
  bfLeftJust = 0x02,
  bfBroadcast = 0x04,
};

// Broadcasts between buttons about the default button.
enum : Command { cmGrabDefault = 61, cmReleaseDefault = 62 };

// A push button with a "~"-marked title; pressing it sends its command.
class Button : public View {
 public:
  Button(const Rect& bounds, std::string title, Command command, std::uint8_t flags);
  void draw(DrawContext& dc) override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t aState, bool enable) override;
  const Palette& getPalette() const override;
  virtual void press();
  void makeDefault(bool enable);

  // The view record, then title, command, flags and whether it is default.
  std::uint16_t streamTypeId() const override { return kStreamButton; }
  void write(ObjectWriter& out) const override;
  bool read(ObjectReader& in) override;

  std::string title;
  Command command;
  std::uint8_t flags;
  bool amDefault;
};

// Text shown in a dialog. A line starting with character 3 is centred;
// CR LF (or LF) breaks lines; long lines wrap at word boundaries.
class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string text);
  void draw(DrawContext& dc) override;
  const Palette& getPalette() const override;
  virtual std::string getText() const { return text; }
  std::string text;

  // The view record, then the text.
  std::uint16_t streamTypeId() const override { return kStreamStaticText; }
  void write(ObjectWriter& out) const override;
  bool read(ObjectReader& in) override;
};

// A label naming a control: clicking it or typing Alt + its hot letter
// focuses the control.
class Label : public StaticText {
 public:
  Label(const Rect& bounds, std::string text, View* link);
  void draw(DrawContext& dc) override;
  void handleEvent(Event& event) override;
  const Palette& getPalette() const override;
  View* link;
  bool light = false;

  // The static text record, then a reference to the linked control, which
  // must be another view of the same owner.
  std::uint16_t streamTypeId() const override { return kStreamLabel; }
  void write(ObjectWriter& out) const override;
  bool read(ObjectReader& in) override;
};

// True when the key event is Alt + c or, outside input lines, plain c.
bool isHotKey(const Event& event, char32_t hot, bool plainAllowed);

}  // namespace ui
