/*
 * Builds a whole help file in memory: the header with two placeholder fields, the topics in order,
 * then the index. Positions are collected while the topics are written, and the placeholders are
 * filled in last, when the size and index position are known.
 */
#include "help/help_file_writer.h"

#include <algorithm>

#include "help/help_format.h"
#include "help/help_index.h"

namespace help {

namespace {

void PutU32(std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint32_t value) {
  // Lowest byte first: 0x0102 is stored as 02 01 00 00.
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::uint64_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> HelpFileBytes(std::span<const NumberedTopic> topics) {
  std::size_t count = 0;
  for (const NumberedTopic& t : topics)
    for (std::uint16_t n : t.numbers) count = std::max<std::size_t>(count, std::size_t{n} + 1);
  // The count is the highest number plus one, so 65534 is the highest number accepted.
  if (count > 0xFFFF) return std::nullopt;

  ui::MemoryOutputStream out;
  ui::ObjectWriter writer(out);
  writer.writeBytes(kHelpSignature);
  writer.writeU32(0);  // the size, known at the end
  writer.writeI32(0);  // the index position, likewise
  std::vector<std::int32_t> positions(count, 0);
  for (const NumberedTopic& t : topics) {
    // What the loader would refuse is not written.
    if (!t.topic || !CrossRefsFitText(t.topic->paragraphs(), t.topic->crossRefs())) return std::nullopt;
    const auto position = static_cast<std::int32_t>(out.bytes().size());
    // All numbers of a topic share one position; a number listed under two topics leads to the
    // later one.
    for (std::uint16_t n : t.numbers) positions[n] = position;
    writer.writeObject(t.topic);
  }
  const auto indexPos = static_cast<std::uint32_t>(out.bytes().size());
  const HelpIndex index(std::move(positions));
  writer.writeObject(&index);
  // Positions are signed 32-bit values, so a larger file is refused.
  if (!writer.ok() || out.bytes().size() > 0x7FFFFFFF) return std::nullopt;

  std::vector<std::uint8_t> bytes = out.bytes();
  PutU32(bytes, kSizeFieldPos, static_cast<std::uint32_t>(bytes.size() - 8));
  PutU32(bytes, kIndexPosFieldPos, indexPos);
  return bytes;
}

}  // namespace help
