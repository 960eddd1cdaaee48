#pragma once
// The memory the launcher shares with the shell it starts. The shell writes
// the program to run, its words, directory and environment into it and ends;
// the launcher runs that program and starts the shell again. Every field has
// a fixed offset and a width that its type enforces, so neither side can
// write past a field or read a stray length as text.
//
// The fields up to 0x027B keep the offsets the shell has always used (the
// launcher's own command tail, the saved directory, LauncherProgram,
// LauncherTail and the LauncherBlock). Those are short, length-prefixed
// texts; what they cannot hold (long paths, the separate argument words, the
// environment) has fields of its own from 0x0300 on. Each short text that
// may be cut has a whole copy in one of those, and the shell reads that.
//
// Header only: the launcher, the program runner and the shell all include it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/user_tail.h"
#include "platform/bounded_string.h"
#include "platform/paths.h"

namespace launcher {

// A length byte followed by N characters (a string of N).
template <std::size_t N>
struct ShortTextField {
  std::size_t offset;
  static constexpr std::size_t kCapacity = N;
  static constexpr std::size_t kBytes = N + 1;
};

// A 16-bit little-endian length followed by N bytes.
template <std::size_t N>
struct LongTextField {
  static_assert(N <= 0xFFFF, "the length word holds at most 65535");
  std::size_t offset;
  static constexpr std::size_t kCapacity = N;
  static constexpr std::size_t kBytes = N + 2;
};

// A list of texts without zero bytes (argument words, NAME=value strings):
// a 16-bit count, a 16-bit number of bytes used, then N bytes holding the
// texts one after the other, each ended by a zero byte. An empty text is a
// lone zero byte, so empty argument words survive.
template <std::size_t N>
struct TextListField {
  static_assert(N <= 0xFFFF, "the byte count holds at most 65535");
  std::size_t offset;
  static constexpr std::size_t kCapacity = N;
  static constexpr std::size_t kBytes = N + 4;
};

// A 16-bit little-endian number.
struct WordField {
  std::size_t offset;
  static constexpr std::size_t kBytes = 2;
};

// Size of the whole shared block.
inline constexpr std::size_t kLauncherMemorySize = 0x20000;

// Marks a block made by this launcher with this layout, so that a shell of
// another build refuses a block it would misread.
inline constexpr std::string_view kLayoutMark = "QUILLBOX-LAUNCHER-2";
inline constexpr std::size_t kLayoutMarkOffset = 0x0000;

// The user's start-up parameters, written by the launcher (cut to 127
// characters; kWholeUserTail holds them whole, and the shell copies that at
// a first start).
inline constexpr ShortTextField<127> kUserTail{0x0080};
// The directory to make current again after a restart (cut to 125
// characters; kRestoreDirectory holds it whole). It overlaps kUserTail,
// which the shell has copied by the time a run is prepared.
inline constexpr ShortTextField<125> kSavedDirectory{0x0085};
// The program and its command tail as short texts, followed by a zero byte
// (and the tail by a carriage return) where there is room. They are cut to
// fit and describe the run for showing it; the launcher runs kProgramWords.
inline constexpr ShortTextField<79> kLauncherProgram{0x0103};
inline constexpr ShortTextField<127> kLauncherTail{0x0153};

// The LauncherBlock.
inline constexpr std::size_t kLauncherBlockOffset = 0x01D3;
// Directory of the main configuration file, ending with '/' (cut to 79
// characters; kWholeHomeDir holds it whole).
inline constexpr ShortTextField<79> kHomeDir{kLauncherBlockOffset + 0x00};
// TempDir expanded, made a full path and ending with '/' (cut to 79
// characters; kWholeTempDirPath holds it whole).
inline constexpr ShortTextField<79> kTempDirPath{kLauncherBlockOffset + 0x50};
// The command to post after the next start; 0 = none.
inline constexpr WordField kPendingCommand{kLauncherBlockOffset + 0xA0};
// Not 0 when kRunEnvironment is the whole environment of the run (the
// field's paragraph number); 0: the program gets the launcher's own.
inline constexpr WordField kEnvSegment{kLauncherBlockOffset + 0xA2};
// The mouse position at shut-down, restored on a restart.
inline constexpr WordField kMouseColumn{kLauncherBlockOffset + 0xA4};
inline constexpr WordField kMouseLine{kLauncherBlockOffset + 0xA6};

// Not 0 when the launcher made the user's configuration at this start: the
// first start of all, the one that greets the user with the banner.
inline constexpr WordField kFirstUse{0x0280};

// Fields that the short texts above have no room for.
// Why the launcher could not start the prepared program (empty: it ran).
inline constexpr ShortTextField<255> kLaunchError{0x0300};
// The shell's current directory when the run was prepared, whole.
inline constexpr LongTextField<4096> kRestoreDirectory{0x0400};
// Where the program runs; empty: the launcher's current directory.
inline constexpr LongTextField<4096> kRunDirectory{0x1800};
// The run's environment as NAME=value strings, used when kEnvSegment is
// not 0.
inline constexpr TextListField<32768> kRunEnvironment{0x6000};
// The user's start-up parameters, whole.
inline constexpr LongTextField<kMaxUserTailLength> kWholeUserTail{0xE100};
// The directory of the main configuration file, whole.
inline constexpr LongTextField<platform::kMaxPathLength + 1> kWholeHomeDir{0x12200};
// The directory of the desktop file, whole (with its final '/').
inline constexpr LongTextField<platform::kMaxPathLength + 1> kWholeTempDirPath{0x13300};
// The program's argument words, the program itself first; empty: no run.
// Room for a program and a command line of the longest expansion.
inline constexpr TextListField<32768> kProgramWords{0x14400};

// The paragraph number kEnvSegment holds while kRunEnvironment is in use.
inline constexpr std::uint16_t kRunEnvironmentSegment =
    static_cast<std::uint16_t>(kRunEnvironment.offset / 16);

static_assert(kMouseLine.offset + kMouseLine.kBytes <= kLaunchError.offset);
static_assert(kLaunchError.offset + kLaunchError.kBytes <= kRestoreDirectory.offset);
static_assert(kRestoreDirectory.offset + kRestoreDirectory.kBytes <= kRunDirectory.offset);
static_assert(kRunDirectory.offset + kRunDirectory.kBytes <= kRunEnvironment.offset);
static_assert(kRunEnvironment.offset + kRunEnvironment.kBytes <= kWholeUserTail.offset);
static_assert(kWholeUserTail.offset + kWholeUserTail.kBytes <= kWholeHomeDir.offset);
static_assert(kWholeHomeDir.offset + kWholeHomeDir.kBytes <= kWholeTempDirPath.offset);
static_assert(kWholeTempDirPath.offset + kWholeTempDirPath.kBytes <= kProgramWords.offset);
static_assert(kProgramWords.offset + kProgramWords.kBytes <= kLauncherMemorySize);

// A view of the shared block that reads and writes its fields. It does not
// own the memory. Writers cut or refuse what does not fit; readers clamp
// stored lengths to the field, so a damaged block reads as short texts.
class LauncherMemory {
 public:
  LauncherMemory() = default;
  // bytes must hold at least kLauncherMemorySize bytes, else the view is
  // not usable (usable() is false and every access does nothing).
  explicit LauncherMemory(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

  bool usable() const { return bytes_.size() >= kLauncherMemorySize; }

  // Zero-fills the block and writes the layout mark.
  void initialize() {
    if (!usable()) return;
    std::fill(bytes_.begin(), bytes_.end(), std::uint8_t{0});
    std::memcpy(bytes_.data() + kLayoutMarkOffset, kLayoutMark.data(), kLayoutMark.size());
  }
  bool hasLayoutMark() const {
    return usable() &&
           std::memcmp(bytes_.data() + kLayoutMarkOffset, kLayoutMark.data(), kLayoutMark.size()) == 0;
  }

  template <std::size_t N>
  std::string get(ShortTextField<N> field) const {
    if (!usable()) return {};
    std::array<std::uint8_t, N + 1> stored{};
    std::copy_n(bytes_.begin() + field.offset, N + 1, stored.begin());
    platform::BoundedString<N> text;
    text.loadStoredForm(stored);
    return text.str();
  }
  // Keeps the first N characters; returns whether the text fitted.
  template <std::size_t N>
  bool set(ShortTextField<N> field, std::string_view text) {
    if (!usable()) return false;
    platform::BoundedString<N> bounded;
    bool fitted = bounded.assign(text);
    auto stored = bounded.storedForm();
    std::copy(stored.begin(), stored.end(), bytes_.begin() + field.offset);
    return fitted;
  }
  // Writes c right after the text's last character when the field has room.
  template <std::size_t N>
  void terminate(ShortTextField<N> field, char c) {
    if (!usable()) return;
    std::size_t length = std::min<std::size_t>(bytes_[field.offset], N);
    if (length < N) bytes_[field.offset + 1 + length] = static_cast<std::uint8_t>(c);
  }

  std::uint16_t get(WordField field) const { return usable() ? word(field.offset) : 0; }
  void set(WordField field, std::uint16_t value) {
    if (usable()) setWord(field.offset, value);
  }

  template <std::size_t N>
  std::string get(LongTextField<N> field) const {
    if (!usable()) return {};
    std::size_t length = std::min<std::size_t>(word(field.offset), N);
    return std::string(reinterpret_cast<const char*>(bytes_.data() + field.offset + 2), length);
  }
  // Stores the whole text, or nothing (an empty text) when it does not fit
  // or holds a zero byte; returns whether it was stored.
  template <std::size_t N>
  bool set(LongTextField<N> field, std::string_view text) {
    if (!usable()) return false;
    bool fits = text.size() <= N && text.find('\0') == std::string_view::npos;
    if (!fits) text = {};
    setWord(field.offset, static_cast<std::uint16_t>(text.size()));
    if (!text.empty()) std::memcpy(bytes_.data() + field.offset + 2, text.data(), text.size());
    return fits;
  }

  template <std::size_t N>
  std::vector<std::string> get(TextListField<N> field) const {
    std::vector<std::string> texts;
    if (!usable()) return texts;
    std::size_t count = word(field.offset);
    std::size_t used = std::min<std::size_t>(word(field.offset + 2), N);
    const char* start = reinterpret_cast<const char*>(bytes_.data() + field.offset + 4);
    std::string_view area(start, used);
    while (texts.size() < count) {
      std::size_t end = area.find('\0');
      if (end == std::string_view::npos) break;  // damaged: the last text has no end
      texts.emplace_back(area.substr(0, end));
      area.remove_prefix(end + 1);
    }
    return texts;
  }
  // Stores all texts, or none (an empty list) when they do not fit or one
  // holds a zero byte; returns whether they were stored.
  template <std::size_t N>
  bool set(TextListField<N> field, const std::vector<std::string>& texts) {
    if (!usable()) return false;
    std::size_t needed = 0;
    bool fits = texts.size() <= 0xFFFF;
    for (const std::string& text : texts) {
      needed += text.size() + 1;
      if (text.find('\0') != std::string::npos) fits = false;
    }
    if (needed > N) fits = false;
    setWord(field.offset, 0);
    setWord(field.offset + 2, 0);
    if (!fits) return false;
    std::uint8_t* area = bytes_.data() + field.offset + 4;
    for (const std::string& text : texts) {
      std::memcpy(area, text.data(), text.size());
      area[text.size()] = 0;
      area += text.size() + 1;
    }
    setWord(field.offset, static_cast<std::uint16_t>(texts.size()));
    setWord(field.offset + 2, static_cast<std::uint16_t>(needed));
    return true;
  }

 private:
  std::uint16_t word(std::size_t offset) const {
    return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
  }
  void setWord(std::size_t offset, std::uint16_t value) {
    bytes_[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes_[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  }

  std::span<std::uint8_t> bytes_;
};

}  // namespace launcher
