/*
 * Turns a table of file positions into a counted block of 32-bit values and back, and answers
 * lookups by topic number with a range check.
 */
#include "help/help_index.h"

#include <limits>

namespace help {

std::int32_t HelpIndex::position(int n) const {
  if (n < 0 || n >= count()) return -1;
  return positions_[static_cast<std::size_t>(n)];
}

void HelpIndex::write(ui::ObjectWriter& out) const {
  if (positions_.size() > std::numeric_limits<std::uint16_t>::max()) out.fail(ui::StreamStatus::kBadData);
  out.writeU16(static_cast<std::uint16_t>(positions_.size()));
  for (std::int32_t position : positions_) out.writeI32(position);
}

bool HelpIndex::read(ui::ObjectReader& in) {
  const std::uint16_t count = in.readU16();
  // One block: a count larger than the data left fails without the memory.
  const std::vector<std::uint8_t> block = in.readBytes(std::size_t{count} * 4);
  // Up to here positions_ is untouched, so a failed read keeps the old index.
  if (!in.ok()) return false;
  positions_.clear();
  positions_.reserve(count);
  for (std::size_t at = 0; at < block.size(); at += 4) {
    // Lowest byte first: 10 01 00 00 gives 0x110, or 272. FF FF FF FF becomes -1 through the cast
    // below.
    const std::uint32_t value = std::uint32_t{block[at]} | std::uint32_t{block[at + 1]} << 8 |
                                std::uint32_t{block[at + 2]} << 16 | std::uint32_t{block[at + 3]} << 24;
    positions_.push_back(static_cast<std::int32_t>(value));
  }
  return true;
}

}  // namespace help
