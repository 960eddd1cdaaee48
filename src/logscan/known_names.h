#pragma once
// The names a log scan has tried and what each stands for. A log names the
// same few files again and again, so the table is looked at for nearly
// every "(" of the log: it is one flat array of slots, found by a hash
// that reads eight bytes at a time, with the names kept one after another
// in a single string.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace logscan {

class KnownNames {
 public:
  // What name was remembered as, or nullptr when it has not been.
  const int* find(std::string_view name) const;
  // Remembers value for name; a name known already keeps its value (and
  // nothing is remembered once the names take up 4 GB).
  void add(std::string_view name, int value);
  std::size_t size() const { return count_; }
  void clear();

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t offset = 0;  // where the name starts in names_
    std::uint32_t length = 0;
    int value = 0;
    bool used = false;
  };

  static std::uint64_t hash(std::string_view name);
  std::size_t slotOf(std::string_view name, std::uint64_t hash) const;
  void grow();

  std::vector<Slot> slots_;  // a power of two of them, at most half used
  std::string names_;
  std::size_t count_ = 0;
};

}  // namespace logscan
