/*
 * Runs a dialog box and the views placed in it: push buttons, wrapped text and labels that lead to
 * another view. Keys and clicks mostly travel as events: Enter is posted as cmDefault, which the
 * current default button answers by pressing itself, and a command posted by a button comes back
 * to the dialog, where OK, Cancel, Yes and No end a modal run. Buttons settle which of them is the
 * default through broadcasts to their owner. Stored fields are read in the order they were
 * written, after those of the base class.
 */
#include "ui/dialog.h"

#include <algorithm>

#include "ui/char_width.h"
#include "ui/group.h"

namespace ui {

namespace {

Palette RangePalette(int first, int count) {
  std::vector<std::uint8_t> e;
  for (int i = 0; i < count; ++i) e.push_back(static_cast<std::uint8_t>(first + i));
  return Palette(std::move(e));
}

const Palette kDialogPalette = RangePalette(32, 32);
// normal, default, selected, disabled, hot normal, hot default, hot selected, shadow
const Palette kButtonPalette{10, 11, 12, 13, 14, 14, 14, 15};
const Palette kStaticTextPalette{6};
// normal, selected, hot normal, hot selected
const Palette kLabelPalette{7, 8, 9, 9};

// Folds ASCII letters only: 'a' (97) becomes 'A' (65), while an accented letter comes back
// unchanged and has to match exactly.
char32_t UpperChar(char32_t c) { return (c >= U'a' && c <= U'z') ? c - 32 : c; }

}  // namespace

// Alt with the letter counts in any phase; the bare character counts only when the caller allows
// it, so that text typed into a focused view does not set off a button. A hot value of 0 matches
// nothing.
bool isHotKey(const Event& event, char32_t hot, bool plainAllowed) {
  if (event.what != evKeyDown || hot == 0) return false;
  char alt = charOfAltCode(event.key.keyCode);
  if (alt && UpperChar(static_cast<char32_t>(alt)) == UpperChar(hot)) return true;
  if (!plainAllowed) return false;
  // Going through unsigned char keeps a code above 127 from being sign-extended into a huge value
  // where char is signed.
  char32_t c = event.key.ch ? event.key.ch : static_cast<char32_t>(static_cast<unsigned char>(event.key.charCode()));
  return c != 0 && UpperChar(c) == UpperChar(hot);
}

// ---------------------------------------------------------------- Dialog

Dialog::Dialog(const Rect& bounds, std::string aTitle) : Window(bounds, std::move(aTitle), wnNoNumber) {
  growMode = 0;
  flags = wfMove | wfClose;
  palette = WindowPalette::kGray;
}

const Palette& Dialog::getPalette() const { return kDialogPalette; }

void Dialog::handleEvent(Event& event) {
  // The window and its views go first: Enter and Esc are acted on below only if none of them
  // cleared the event, so a view can keep either key for itself.
  Window::handleEvent(event);
  switch (event.what) {
    case evKeyDown:
      if (event.key.keyCode == kbEsc) {
        putEvent(Event::command(cmCancel));
        clearEvent(event);
      } else if (event.key.keyCode == kbEnter) {
        Event e = Event::broadcast(cmDefault);
        putEvent(e);
        clearEvent(event);
      }
      break;
    case evCommand:
      switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
          // Outside a modal run the command stays uncleared for whoever handles it next.
          if (state & sfModal) {
            endModal(event.message.command);
            clearEvent(event);
          }
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

bool Dialog::valid(std::uint16_t command) {
  // Cancelling does not ask Window::valid, so contents refused for other commands cannot keep the
  // user in the dialog.
  if (command == cmCancel) return true;
  return Window::valid(command);
}

// ---------------------------------------------------------------- Button

Button::Button(const Rect& bounds, std::string aTitle, Command aCommand, std::uint8_t aFlags)
    : View(bounds), title(std::move(aTitle)), command(aCommand), flags(aFlags), amDefault(aFlags & bfDefault) {
  // Pre- and post-processing let the button see keys while another view has the focus, which its
  // hot letter depends on.
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  eventMask |= evBroadcast;
  // Later changes arrive as cmCommandSetChanged, but the starting state has to be fetched here.
  if (!commandEnabled(command)) state |= sfDisabled;
}

const Palette& Button::getPalette() const { return kButtonPalette; }

void Button::draw(DrawContext& dc) {
  int color;
  // The order of the tests is the priority: disabled, selected, default. The numbers are positions
  // in kButtonPalette counted from 1, so 4 picks entry 13.
  if (state & sfDisabled)
    color = 4;
  else if (state & sfSelected)
    color = 3;
  else if (amDefault)
    color = 2;
  else
    color = 1;
  Attr text = getColor(color);
  Attr hot = (state & sfDisabled) ? text : getColor(color == 3 ? 7 : color == 2 ? 6 : 5);
  Attr shadow = getColor(8);
  int w = size.x - 1;  // last column is the shadow
  int h = size.y > 1 ? size.y - 1 : 1;
  for (int y = 0; y < h; ++y) dc.fill(Rect(0, y, w, y + 1), U' ', text);
  int tw = textWidth(title, true);
  // With size.x 10 and a title of 4 cells, w is 9 and x is 2: the title fills columns 2 to 5 and
  // the arrows land in columns 1 and 6.
  int x = (flags & bfLeftJust) ? 1 : std::max(0, (w - tw) / 2);
  int ty = (h - 1) / 2;
  dc.hotText(x, ty, title, text, hot, w);
  if ((state & sfSelected) && !(state & sfDisabled)) {
    // Mark the focused button for monochrome screens too.
    if (x > 0) dc.put(x - 1, ty, U'►', text);
    if (x + tw < w) dc.put(x + tw, ty, U'◄', text);
  }
  if (size.y > 1) {
    dc.put(w, 0, U'▄', shadow);
    for (int y = 1; y < h; ++y) dc.put(w, y, U'█', shadow);
    dc.fill(Rect(1, h, w + 1, h + 1), U'▀', shadow);
  }
}

void Button::press() {
  // Goes out before the command, since that may end the dialog.
  message(owner, evBroadcast, cmRecordHistory, nullptr);
  if (flags & bfBroadcast)
    message(owner, evBroadcast, command, this);
  else
    putEvent(Event::command(command, 0, this));
}

void Button::makeDefault(bool enable) {
  // A bfDefault button does not grab the role: it yields on another button's cmGrabDefault and
  // takes over again on cmReleaseDefault. Other buttons borrow the role while focused.
  if (flags & bfDefault) return;
  message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
  amDefault = enable;
  drawView();
}

void Button::setState(std::uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState & (sfSelected | sfActive)) drawView();
  if (aState & sfFocused) makeDefault(enable);
}

void Button::handleEvent(Event& event) {
  if (event.what == evMouseDown) {
    if (state & sfDisabled) return;
    Rect r = getExtent();
    r.b.x -= 1;
    bool down = false;
    // The loop follows its own copy because the base handler is given event and may change it.
    Event e = event;
    View::handleEvent(event);  // focuses the button
    do {
      bool inside = r.contains(makeLocal(e.mouse.where));
      if (inside != down) {
        down = inside;
        drawView();
      }
    } while (mouseEvent(e, evMouseMove));
    // down tells whether the last position seen was inside, so letting go outside the button
    // cancels the press.
    if (down) press();
    clearEvent(event);
    return;
  }
  View::handleEvent(event);
  switch (event.what) {
    case evKeyDown: {
      if (state & sfDisabled) break;
      Group* g = owner;
      bool focusedPhase = g && g->phase == Phase::kFocused;
      bool plain = g && g->phase == Phase::kPostProcess;
      // By the post-process phase the focused view has had its turn, so the bare letter may act as
      // a hot key; before that only Alt with the letter does.
      if (isHotKey(event, hotLetter(title), plain) ||
          (focusedPhase && (state & sfFocused) && event.key.keyCode == kbSpace)) {
        press();
        clearEvent(event);
      }
      break;
    }
    case evBroadcast:
      switch (event.message.command) {
        case cmDefault:
          if (amDefault && !(state & sfDisabled)) {
            press();
            clearEvent(event);
          }
          break;
        case cmGrabDefault:
        case cmReleaseDefault:
          if (flags & bfDefault) {
            amDefault = event.message.command == cmReleaseDefault;
            drawView();
          }
          break;
        case cmCommandSetChanged: {
          bool enabled = commandEnabled(command);
          // Equal values mean the state is out of date: command enabled (true) with sfDisabled set
          // (true), or both false.
          if (enabled == bool(state & sfDisabled)) setState(sfDisabled, !enabled);
          break;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- StaticText

StaticText::StaticText(const Rect& bounds, std::string aText) : View(bounds), text(std::move(aText)) {
  growMode |= gfGrowHiX;
}

const Palette& StaticText::getPalette() const { return kStaticTextPalette; }

void StaticText::draw(DrawContext& dc) {
  Attr color = getColor(1);
  dc.fill(getExtent(), U' ', color);
  std::u32string s = decodeUtf8(getText());
  int y = 0;
  std::size_t i = 0;
  int width = size.x;
  while (i < s.size() && y < size.y) {
    bool center = false;
    // A character 3 at the start of a paragraph centres every line it wraps to, up to the next
    // line break.
    if (s[i] == 3) {
      center = true;
      ++i;
    }
    // One paragraph up to a line break.
    std::size_t end = i;
    while (end < s.size() && s[end] != U'\r' && s[end] != U'\n') ++end;
    std::u32string para = s.substr(i, end - i);
    // Wrap the paragraph at word boundaries; a word longer than the line
    // (a file name) breaks after a "/" where one fits, else at the edge.
    std::size_t p = 0;
    // Runs at least once, so that an empty paragraph still takes up a row.
    do {
      std::size_t len = para.size() - p;
      const std::size_t fit = CharsInCells(para, p, width);
      if (fit < len) {
        // Takes one character even when none fits, as with width 0; otherwise p would stand still.
        len = std::max<std::size_t>(fit, 1);
        // The search starts one past the last fitting character, so a word ending at the edge
        // stays whole: at width 5, "hello world" has fit 5 and the space at index 5 gives len 5. A
        // slash stays on the line and must itself fit, hence the - 1 below.
        std::size_t cut = para.rfind(U' ', p + fit);
        std::size_t slash = fit > 0 ? para.rfind(U'/', p + fit - 1) : std::u32string::npos;
        if (cut != std::u32string::npos && cut > p) {
          len = cut - p;
        } else if (slash != std::u32string::npos && slash > p) {
          len = slash + 1 - p;
        }
      }
      std::u32string line = para.substr(p, len);
      int x = center ? std::max(0, (width - TextCells(line)) / 2) : 0;
      dc.text(x, y, std::u32string_view(line), color, width);
      ++y;
      p += len;
      while (p < para.size() && para[p] == U' ') ++p;
    } while (p < para.size() && y < size.y);
    i = end;
    // CR, LF and CR LF each count as one break.
    if (i < s.size() && s[i] == U'\r') ++i;
    if (i < s.size() && s[i] == U'\n') ++i;
  }
}

// ---------------------------------------------------------------- Label

Label::Label(const Rect& bounds, std::string aText, View* aLink) : StaticText(bounds, std::move(aText)), link(aLink) {
  options |= ofPreProcess | ofPostProcess;
  eventMask |= evBroadcast;
}

const Palette& Label::getPalette() const { return kLabelPalette; }

void Label::draw(DrawContext& dc) {
  Attr normal = getColor(light ? 2 : 1);
  Attr hot = getColor(light ? 4 : 3);
  dc.fill(getExtent(), U' ', normal);
  dc.hotText(1, 0, text, normal, hot, size.x - 1);
}

void Label::handleEvent(Event& event) {
  StaticText::handleEvent(event);
  // The event is used up even when the link is missing, disabled or not selectable.
  auto focusLink = [&] {
    if (link && (link->options & ofSelectable) && !(link->state & sfDisabled)) link->focus();
    clearEvent(event);
  };
  if (event.what == evMouseDown) {
    focusLink();
  } else if (event.what == evKeyDown) {
    bool plain = owner && owner->phase == Phase::kPostProcess;
    if (isHotKey(event, hotLetter(text), plain)) focusLink();
  } else if (event.what == evBroadcast &&
             (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
    bool l = link && (link->state & sfFocused);
    if (l != light) {
      light = l;
      drawView();
    }
  }
}

// ---------------------------------------------------------------- storing

void Button::write(ObjectWriter& out) const {
  // The order and widths here must match read. amDefault is stored besides flags because a button
  // without bfDefault may be holding the role.
  View::write(out);
  out.writeString(title);
  out.writeU16(command);
  out.writeU8(flags);
  out.writeU8(amDefault ? 1 : 0);
}

bool Button::read(ObjectReader& in) {
  if (!View::read(in)) return false;
  title = in.readString();
  command = in.readU16();
  flags = in.readU8();
  const std::uint8_t isDefault = in.readU8();
  amDefault = isDefault == 1;
  constexpr std::uint8_t kKnownFlags = bfDefault | bfLeftJust | bfBroadcast;
  // Unknown flag bits or a default byte above 1 fail the read; the members are already overwritten
  // by then.
  return !(flags & ~kKnownFlags) && isDefault <= 1;
}

void StaticText::write(ObjectWriter& out) const {
  View::write(out);
  writeText(out, text);
}

bool StaticText::read(ObjectReader& in) {
  if (!View::read(in)) return false;
  text = readText(in);
  return true;
}

void Label::write(ObjectWriter& out) const {
  StaticText::write(out);
  out.writePeerRef(link);
}

bool Label::read(ObjectReader& in) {
  if (!StaticText::read(in)) return false;
  in.readPeerRef(&link);
  return true;
}

}  // namespace ui
