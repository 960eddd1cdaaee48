#pragma once
// The HelpIndex of a help file: for every topic number the file position
// of its topic object.

#include <cstdint>
#include <vector>

#include "help/help_format.h"
#include "ui/object_stream.h"

namespace help {

class HelpIndex : public ui::Streamable {
 public:
  HelpIndex() = default;
  explicit HelpIndex(std::vector<std::int32_t> positions) : positions_(std::move(positions)) {}

  int count() const { return static_cast<int>(positions_.size()); }
  // The position of topic n; -1 for a number outside the index. A value
  // of 0 or less means the file has no such topic.
  std::int32_t position(int n) const;
  const std::vector<std::int32_t>& positions() const { return positions_; }

  // The 16-bit count and the 32-bit positions.
  std::uint16_t streamTypeId() const override { return kStreamHelpIndex; }
  void write(ui::ObjectWriter& out) const override;
  bool read(ui::ObjectReader& in) override;

 private:
  std::vector<std::int32_t> positions_;
};

}  // namespace help
