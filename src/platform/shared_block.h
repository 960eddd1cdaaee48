#pragma once
// A block of memory shared by the launcher and the shell it starts. The
// launcher creates it; the shell, a child program started with the block's
// descriptor kept open and named in an environment variable, opens it.
// Both see the same bytes; what they mean is the launcher module's business.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/outcome.h"

namespace platform {

class SharedBlock {
 public:
  // The environment variable that carries the descriptor's number.
  static constexpr const char* kEnvironmentName = "QUILLBOX_BLOCK_FD";

  SharedBlock() = default;
  ~SharedBlock();
  SharedBlock(const SharedBlock&) = delete;
  SharedBlock& operator=(const SharedBlock&) = delete;
  SharedBlock(SharedBlock&& other) noexcept;
  SharedBlock& operator=(SharedBlock&& other) noexcept;

  // A new zero-filled block of size bytes whose size can never change
  // afterwards. Its descriptor is closed on exec unless a run names it
  // among ProgramRequest::inheritedDescriptors.
  Outcome create(std::size_t size);
  // The block named by $QUILLBOX_BLOCK_FD. It must be a block made by
  // create (sealed against changes of size, which would make access to
  // the memory fault) of at least minimumSize bytes; anything else, such
  // as a stray number in the environment, is refused.
  Outcome openInherited(std::size_t minimumSize);
  void close();

  bool isOpen() const { return memory_ != nullptr; }
  std::span<std::uint8_t> bytes() { return {memory_, size_}; }
  std::size_t size() const { return size_; }
  int descriptor() const { return descriptor_; }
  // "QUILLBOX_BLOCK_FD=n", for the environment of the program that inherits it.
  std::string environmentEntry() const;

 private:
  Outcome map(int descriptor, std::size_t size);

  int descriptor_ = -1;
  std::uint8_t* memory_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace platform
