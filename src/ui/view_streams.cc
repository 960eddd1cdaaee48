/*
 * Maps stream type numbers to factories for blank views and provides the checked fields that view
 * records are built from. RegisterFrameworkStreamTypes hands the factories to a registry, so a
 * reader can create a view by number and then let its read fill it in. Each write helper has a
 * read counterpart that takes the fields in the same order and reports values out of range.
 */
#include "ui/view_streams.h"

#include <algorithm>
#include <memory>

#include "ui/cluster.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/history.h"
#include "ui/input_line.h"
#include "ui/list_viewer.h"
#include "ui/scroll_bar.h"
#include "ui/window.h"

namespace ui {

namespace {

// An empty view of type T for the reader to fill; the record read replaces
// every constructor argument.
template <class T, class... Args>
StreamRegistry::Factory Blank(Args... args) {
  // The arguments are captured by value, so the factory can be called later and repeatedly, making
  // a new view each time.
  return [=] { return std::unique_ptr<Streamable>(std::make_unique<T>(args...)); };
}

struct StoredType {
  ViewStreamType id;
  StreamRegistry::Factory make;
};

const std::vector<StoredType>& StoredTypes() {
  static const std::vector<StoredType> types{
      {kStreamView, Blank<View>(Rect())},
      {kStreamFrame, Blank<Frame>(Rect())},
      {kStreamScrollBar, Blank<ScrollBar>(Rect())},
      {kStreamScroller, Blank<Scroller>(Rect(), nullptr, nullptr)},
      {kStreamGroup, Blank<Group>(Rect())},
      {kStreamWindow, Blank<Window>(Rect(), std::string(), wnNoNumber)},
      {kStreamDialog, Blank<Dialog>(Rect(), std::string())},
      {kStreamButton, Blank<Button>(Rect(), std::string(), Command{0}, bfNormal)},
      {kStreamStaticText, Blank<StaticText>(Rect(), std::string())},
      {kStreamLabel, Blank<Label>(Rect(), std::string(), nullptr)},
      {kStreamInputLine, Blank<InputLine>(Rect(), 0)},
      {kStreamCheckBoxes, Blank<CheckBoxes>(Rect(), std::vector<std::string>())},
      {kStreamRadioButtons, Blank<RadioButtons>(Rect(), std::vector<std::string>())},
      {kStreamListBox, Blank<ListBox>(Rect(), 1, nullptr)},
      {kStreamHistory, Blank<History>(Rect(), nullptr, std::uint8_t{0})},
      {kStreamHistoryViewer, Blank<HistoryViewer>(Rect(), nullptr, nullptr, std::uint8_t{0})},
      // Room for the viewer its constructor makes, which the record replaces.
      {kStreamHistoryWindow, Blank<HistoryWindow>(Rect({0, 0}, Window::kMinWinSize), std::uint8_t{0})},
      {kStreamBackground, Blank<Background>(Rect(), U' ')},
  };
  return types;
}

bool InRange(int value, int low) { return value >= low && value <= kMaxStoredExtent; }

}  // namespace

void RegisterFrameworkStreamTypes(StreamRegistry& registry) {
  // A number already registered keeps its factory, so one registered earlier by the program is not
  // replaced.
  for (const StoredType& type : StoredTypes())
    if (!registry.isRegistered(type.id)) registry.registerType(type.id, type.make);
}

void writePoint(ObjectWriter& out, Point p) {
  out.writeI16(static_cast<std::int16_t>(p.x));
  out.writeI16(static_cast<std::int16_t>(p.y));
}

bool readPoint(ObjectReader& in, Point& p, int low) {
  // Both coordinates are read before either is checked, so a bad x still leaves the stream after
  // the whole point.
  p.x = in.readI16();
  p.y = in.readI16();
  return InRange(p.x, low) && InRange(p.y, low);
}

void writeRect(ObjectWriter& out, const Rect& r) {
  writePoint(out, r.a);
  writePoint(out, r.size());
}

bool readRect(ObjectReader& in, Rect& r) {
  Point corner, extent;
  const bool sound = readPoint(in, corner, -kMaxStoredExtent) && readPoint(in, extent, 0);
  // Set even when the check failed; the caller must go by the result. After a bad corner the
  // extent is not read at all.
  r = Rect(corner, corner + extent);
  return sound;
}

void writeText(ObjectWriter& out, std::string_view text) {
  // A three-byte character starting at byte 4095 has a continuation byte at 4096, so the cut steps
  // back to 4095 and drops the whole character.
  if (text.size() > kMaxStoredText) {
    std::size_t cut = kMaxStoredText;
    // Back to the start of the character the limit falls into.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut);
  }
  out.writeU16(static_cast<std::uint16_t>(text.size()));
  out.writeBytes(text);
}

std::string readText(ObjectReader& in) {
  const std::size_t length = in.readU16();
  // Checked before readBytes, so a wrong length never leads to a large read.
  if (length > kMaxStoredText) {
    in.fail(StreamStatus::kBadData);
    return {};
  }
  const std::vector<std::uint8_t> bytes = in.readBytes(length);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace ui
