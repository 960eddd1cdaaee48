#pragma once
// The binary help file: the places and numbers that the loader reads and
// the help compiler writes.
//
// A help file starts with the signature, four bytes the loader skips (the
// file size minus 8) and the 32-bit position of the index object. Topic
// objects and the index follow, each stored as its 16-bit type number and
// its record. All numbers are little-endian.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/paths.h"

namespace help {

inline constexpr std::array<std::uint8_t, 4> kHelpSignature{0x46, 0x42, 0x48, 0x46};  // "FBHF"
inline constexpr std::uint64_t kSizeFieldPos = 4;
inline constexpr std::uint64_t kIndexPosFieldPos = 8;
inline constexpr std::uint64_t kFirstObjectPos = 12;

// Object type numbers. The topic and the index occur in help files; the
// other three are the stored forms of the help objects in the desktop
// file. Part of both formats: never change one.
enum HelpStreamType : std::uint16_t {
  kStreamHelpTopic = 10000,
  kStreamHelpIndex = 10001,
  kStreamHelpFile = 10002,
  kStreamHelpViewer = 10003,
  kStreamHelpWindow = 10004,
};

// The longest help file name kept: any the system takes.
inline constexpr std::size_t kMaxHelpFileName = platform::kMaxPathLength;
// The longest help file name the help window's stream record holds (a
// length byte).
inline constexpr std::size_t kMaxStoredHelpFileName = 4095;  // the long record form
// The most characters of a paragraph one display line takes.
inline constexpr std::size_t kMaxLineLength = 255;
// Line ends inside a paragraph.
inline constexpr char kLineEnd = '\r';

}  // namespace help
