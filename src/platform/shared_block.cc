/*
 * Backs the block with an anonymous memory file whose size is fixed by seals, and maps that file
 * into the process. create makes and sizes a fresh file, openInherited checks a descriptor number
 * taken from the environment, and both end in map, which stores the descriptor with its mapping.
 * An object holds both or neither, and both entry points first close what was held, so a failed
 * call leaves it closed.
 */
#include "platform/shared_block.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/environment.h"

namespace platform {

namespace {

constexpr unsigned kSizeSeals = F_SEAL_SHRINK | F_SEAL_GROW;

// from_chars skips no spaces and stops at the first non-digit, so "12x" is refused because end
// falls short of the text's end; "-1" parses but is refused by the sign test.
std::optional<int> DescriptorNumber(const std::string& text) {
  int number = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < 0) return std::nullopt;
  return number;
}

}  // namespace

SharedBlock::~SharedBlock() { close(); }

SharedBlock::SharedBlock(SharedBlock&& other) noexcept { *this = std::move(other); }

SharedBlock& SharedBlock::operator=(SharedBlock&& other) noexcept {
  if (this == &other) return *this;
  close();
  // The source is emptied, or both destructors would unmap and close the same block.
  descriptor_ = std::exchange(other.descriptor_, -1);
  memory_ = std::exchange(other.memory_, nullptr);
  size_ = std::exchange(other.size_, 0);
  return *this;
}

Outcome SharedBlock::create(std::size_t size) {
  close();
  const char* what = "cannot create the shared block";
  if (size == 0) return Outcome::fromErrno(EINVAL, what);
  int descriptor = memfd_create("quillbox-block", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (descriptor < 0) return Outcome::fromErrno(errno, what);
  // The size is set before the seals, since ftruncate fails once growing is sealed.
  if (ftruncate(descriptor, static_cast<off_t>(size)) != 0 ||
      fcntl(descriptor, F_ADD_SEALS, kSizeSeals) != 0) {
    // close may overwrite errno, so the cause is kept first.
    int failure = errno;
    ::close(descriptor);
    return Outcome::fromErrno(failure, what);
  }
  return map(descriptor, size);
}

Outcome SharedBlock::openInherited(std::size_t minimumSize) {
  close();
  std::string what = std::string("cannot open the shared block named by ") + kEnvironmentName;
  std::optional<std::string> text = EnvironmentVariable(kEnvironmentName);
  if (!text) return Outcome::failure(what + ": not set");
  std::optional<int> number = DescriptorNumber(*text);
  if (!number) return Outcome::failure(what + ": not a descriptor number");
  int descriptor = *number;
  int seals = fcntl(descriptor, F_GET_SEALS);
  if (seals < 0 || (static_cast<unsigned>(seals) & kSizeSeals) != kSizeSeals)
    return Outcome::failure(what + ": not a shared block");
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return Outcome::fromErrno(errno, what);
  // Zero is tested apart because minimumSize may be 0 and mmap rejects a length of 0.
  if (status.st_size < 0 || static_cast<std::size_t>(status.st_size) < minimumSize || status.st_size == 0)
    return Outcome::failure(what + ": too small");
  // The shell's own children must not inherit it.
  fcntl(descriptor, F_SETFD, FD_CLOEXEC);
  return map(descriptor, static_cast<std::size_t>(status.st_size));
}

// Owns descriptor from here on: a failed mapping closes it, a good one stores it until close.
Outcome SharedBlock::map(int descriptor, std::size_t size) {
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
  if (memory == MAP_FAILED) {
    int failure = errno;
    ::close(descriptor);
    return Outcome::fromErrno(failure, "cannot map the shared block");
  }
  descriptor_ = descriptor;
  memory_ = static_cast<std::uint8_t*>(memory);
  size_ = size;
  return Outcome::success();
}

void SharedBlock::close() {
  if (memory_ != nullptr) munmap(memory_, size_);
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  memory_ = nullptr;
  size_ = 0;
}

std::string SharedBlock::environmentEntry() const {
  return std::string(kEnvironmentName) + "=" + std::to_string(descriptor_);
}

}  // namespace platform
