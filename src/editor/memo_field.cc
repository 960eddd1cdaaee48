/*
 * Exchanges an editor's text with a dialog record and with an object stream. The record has a
 * fixed size for a given capacity, two length bytes and then room for the whole capacity, while
 * the stream carries just the bytes in use. Both ways of loading put the text at the end of the
 * storage first and then set its length.
 */
#include "editor/memo_field.h"

#include <algorithm>
#include <cstring>

#include "editor/editor_streams.h"

namespace editor {

namespace {

// The dialog's list-viewer colours: normal and selected text.
const ui::Palette kMemoPalette{26, 27};

}  // namespace

MemoField::MemoField() = default;

MemoField::MemoField(const ui::Rect& bounds, ui::ScrollBar* aHScrollBar, ui::ScrollBar* aVScrollBar,
                     EditIndicator* anIndicator, TextPos initialCapacity)
    : EditorView(bounds, aHScrollBar, aVScrollBar, anIndicator, std::min(initialCapacity, kMaxMemoSize)) {
  syntaxColouring = false;
}

std::size_t MemoField::dataSize() { return static_cast<std::size_t>(capacity()) + 2; }

void MemoField::getData(void* rec) {
  auto* out = static_cast<std::uint8_t*>(rec);
  // The length goes low byte first: 300 is stored as 0x2C, 0x01.
  auto length = static_cast<std::uint16_t>(textLength());
  out[0] = static_cast<std::uint8_t>(length & 0xFF);
  out[1] = static_cast<std::uint8_t>(length >> 8);
  std::string bytes = text();
  std::memcpy(out + 2, bytes.data(), bytes.size());
  // Zeroes the unused rest, so that no bytes of the record's earlier contents remain behind the
  // text.
  std::memset(out + 2 + bytes.size(), 0, static_cast<std::size_t>(capacity()) - bytes.size());
}

void MemoField::setData(const void* rec) {
  const auto* in = static_cast<const std::uint8_t*>(rec);
  // A text longer than the capacity is cut to it here, whereas read refuses one.
  TextPos length = std::min<TextPos>(in[0] | in[1] << 8, capacity());
  auto tail = storage().tail(length);
  std::memcpy(tail.data(), in + 2, static_cast<std::size_t>(length));
  setTextLength(length);
}

const ui::Palette& MemoField::getPalette() const { return kMemoPalette; }

void MemoField::handleEvent(ui::Event& event) {
  // Tab is kept from the editor and left uncleared, so that the owner can still act on it.
  if (event.what == ui::evKeyDown && event.key.keyCode == ui::kbTab) return;
  EditorView::handleEvent(event);
}

std::uint16_t MemoField::streamTypeId() const { return kStreamMemoField; }

void MemoField::write(ui::ObjectWriter& out) const {
  EditorView::write(out);
  std::string bytes = text();
  out.writePosition(static_cast<std::int64_t>(bytes.size()));
  out.writeBytes(bytes);
}

bool MemoField::read(ui::ObjectReader& in) {
  if (!EditorView::read(in)) return false;
  const TextPos length = in.readPosition();
  // Checked before the bytes are read, since tail has no room for more than the capacity.
  if (!in.ok() || length > capacity()) return false;
  std::vector<std::uint8_t> bytes = in.readBytes(static_cast<std::size_t>(length));
  if (!in.ok()) return false;
  std::copy(bytes.begin(), bytes.end(), storage().tail(length).begin());
  setTextLength(length);
  return true;
}

}  // namespace editor
