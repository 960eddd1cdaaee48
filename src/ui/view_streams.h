#pragma once
// The stored forms of the framework's views: their stream type numbers, their
// registration, and the checked fields their records are made of.

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/geometry.h"
#include "ui/object_stream.h"

namespace ui {

// The type numbers of the framework's storable views. They are part of the
// desktop file's format: never change, reuse or renumber one, only add new
// ones. The framework keeps below 70; the numbers from 70 up belong to the
// program built on it.
enum ViewStreamType : std::uint16_t {
  kStreamView = 1,
  kStreamFrame = 2,
  kStreamScrollBar = 3,
  kStreamScroller = 4,
  kStreamGroup = 5,
  kStreamWindow = 6,
  kStreamDialog = 7,
  kStreamButton = 8,
  kStreamStaticText = 9,
  kStreamLabel = 10,
  kStreamInputLine = 11,
  kStreamCheckBoxes = 12,
  kStreamRadioButtons = 13,
  kStreamListBox = 14,
  kStreamHistory = 15,
  kStreamHistoryViewer = 16,
  kStreamHistoryWindow = 17,
  kStreamBackground = 18,
};

// Registers every storable framework view with registry. Calling it again
// changes nothing.
void RegisterFrameworkStreamTypes(StreamRegistry& registry = streamRegistry());

// Coordinates and extents beyond this are no screen's and refused on reading.
inline constexpr int kMaxStoredExtent = 4096;
// Scroll values, limits and offsets beyond this are refused on reading:
// with them the scroll arithmetic (a value plus a page, the
// distance between the ends of a range) stays inside an int.
inline constexpr int kMaxStoredScroll = 1 << 29;
// True for a value within -kMaxStoredScroll..kMaxStoredScroll, or within
// 0..kMaxStoredScroll when it may not be negative.
inline bool IsStoredScroll(int value, bool mayBeNegative = true) {
  return value >= (mayBeNegative ? -kMaxStoredScroll : 0) && value <= kMaxStoredScroll;
}
// The longest stored text of a static text or label, in bytes.
inline constexpr std::size_t kMaxStoredText = 4096;

// A point as two 16-bit numbers.
void writePoint(ObjectWriter& out, Point p);
// Reads a point; false when a coordinate lies outside low..kMaxStoredExtent.
bool readPoint(ObjectReader& in, Point& p, int low);
// A rectangle as its corner and its size.
void writeRect(ObjectWriter& out, const Rect& r);
// Reads a rectangle; false for a corner beyond the screen or a negative or
// huge size.
bool readRect(ObjectReader& in, Rect& r);

// A text longer than a string field: a 16-bit length and the bytes, cut at
// a whole character to kMaxStoredText.
void writeText(ObjectWriter& out, std::string_view text);
// Reads writeText's form; a length above kMaxStoredText is bad data.
std::string readText(ObjectReader& in);

}  // namespace ui
