#include "logscan/known_names.h"

#include <cstdint>
#include <cstring>

namespace logscan {

namespace {

constexpr std::size_t kInitialSlots = 64;
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t Load64(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

std::uint64_t Load32(const char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * kMultiplier;
  return hash ^ (hash >> 29);
}

}  // namespace

// Eight bytes at a time; the last (up to eight) bytes are read by loads
// that overlap the ones before, never past the name.
std::uint64_t KnownNames::hash(std::string_view name) {
  const char* bytes = name.data();
  std::size_t size = name.size();
  std::uint64_t h = Mix(0, size);
  if (size >= 8) {
    std::size_t at = 0;
    for (; at + 8 < size; at += 8) h = Mix(h, Load64(bytes + at));
    h = Mix(h, Load64(bytes + size - 8));
  } else if (size >= 4) {
    h = Mix(h, Load32(bytes) | (Load32(bytes + size - 4) << 32));
  } else {
    for (std::size_t at = 0; at < size; ++at) h = Mix(h, static_cast<unsigned char>(bytes[at]));
  }
  // The slot comes from the low bits: every bit of the name must reach them.
  h ^= h >> 32;
  h *= kMultiplier;
  return h ^ (h >> 32);
}

// The slot that holds name, or the free slot where it would go.
std::size_t KnownNames::slotOf(std::string_view name, std::uint64_t h) const {
  std::size_t mask = slots_.size() - 1;
  for (std::size_t at = static_cast<std::size_t>(h) & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (!slot.used) return at;
    if (slot.hash == h && slot.length == name.size() &&
        std::memcmp(names_.data() + slot.offset, name.data(), name.size()) == 0)
      return at;
  }
}

const int* KnownNames::find(std::string_view name) const {
  if (count_ == 0) return nullptr;
  const Slot& slot = slots_[slotOf(name, hash(name))];
  return slot.used ? &slot.value : nullptr;
}

void KnownNames::add(std::string_view name, int value) {
  if (name.size() > UINT32_MAX - names_.size()) return;
  if (2 * (count_ + 1) > slots_.size()) grow();
  std::uint64_t h = hash(name);
  Slot& slot = slots_[slotOf(name, h)];
  if (slot.used) return;
  slot = Slot{h, static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(name.size()), value, true};
  names_.append(name);
  ++count_;
}

void KnownNames::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? kInitialSlots : 2 * old.size(), Slot{});
  std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.used) continue;
    std::size_t at = static_cast<std::size_t>(slot.hash) & mask;
    while (slots_[at].used) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

void KnownNames::clear() {
  slots_.clear();
  names_.clear();
  count_ = 0;
}

}  // namespace logscan
