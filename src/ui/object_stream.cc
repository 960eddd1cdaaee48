/*
 * Carries objects to and from byte streams as little-endian records. The input classes wrap
 * memory, a stdio file or a std::istream behind one read and seek interface, and ObjectWriter and
 * ObjectReader put numbers, strings, positions and whole objects on top. An object travels as its
 * type number followed by its own record, which may store further objects, so writeObject and
 * readObject recurse through the object's write and read. Both sides keep a sticky first failure,
 * a nesting level and a stack of open groups; the last two decide which objects may refer to each
 * other. Each beginGroup needs its endGroup inside the same record.
 */
#include "ui/object_stream.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace ui {

// --- memory input ---

std::size_t MemoryInputStream::read(std::span<std::uint8_t> into) {
  // The subtraction cannot wrap, because seek and read both keep position_ at or below the data
  // size. At the end the count is 0.
  const std::size_t count = std::min(into.size(), data_.size() - position_);
  std::copy_n(data_.begin() + position_, count, into.begin());
  position_ += count;
  return count;
}

bool MemoryInputStream::seek(std::uint64_t position) {
  // The size itself is a valid target: it is the end position, where the next read gives 0 bytes.
  if (position > data_.size()) return false;
  position_ = static_cast<std::size_t>(position);
  return true;
}

// --- file input ---

FileInputStream::~FileInputStream() { close(); }

bool FileInputStream::open(const std::string& path) {
  // An earlier file has to be closed before buffer_ is resized below, since stdio may still be
  // using that memory.
  close();
  // Only plain files: a directory has no meaningful size and opening a
  // FIFO would block.
  std::error_code error;
  // The error_code overload reports a missing or unreachable path as false instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return false;
  buffer_.resize(kBufferSize);
  // setvbuf must come before any other operation on the file. stdio keeps the pointer, so buffer_
  // has to stay unchanged until fclose.
  std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
  // The size is taken once: the file is read, not grown, while it is open.
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    const long end = std::ftell(file_);
    size_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
  }
  // If the way back to the start fails, the file still counts as open, but failed() is true and
  // reads give 0 bytes.
  failed_ = std::fseek(file_, 0, SEEK_SET) != 0;
  return true;
}

void FileInputStream::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  size_ = 0;
  position_ = 0;
  failed_ = false;
}

std::size_t FileInputStream::read(std::span<std::uint8_t> into) {
  if (!file_ || failed_ || into.empty()) return 0;
  const std::size_t count = std::fread(into.data(), 1, into.size(), file_);
  position_ += count;
  // A short count alone may just mean the end of the file; ferror tells a real error apart. Once
  // set, failed_ blocks reads and seeks until the file is closed or reopened.
  if (count < into.size() && std::ferror(file_)) failed_ = true;
  return count;
}

bool FileInputStream::seek(std::uint64_t position) {
  if (!file_ || failed_ || position > size_) return false;
  if (std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0) return false;
  position_ = position;
  return true;
}

// --- standard stream input ---

StdInputStream::StdInputStream(std::istream& in) : in_(in) {
  const std::istream::pos_type start = in_.tellg();
  // A source that cannot tell its position keeps size and position 0. Reading still works, but
  // seek then refuses any target above 0.
  if (start == std::istream::pos_type(-1)) return;
  in_.seekg(0, std::ios::end);
  const std::istream::pos_type end = in_.tellg();
  // Measuring moved the stream to its end, so it goes back to where the caller left it. Positions
  // count from the start of the stream, not from this point.
  in_.seekg(start);
  if (end != std::istream::pos_type(-1)) size_ = static_cast<std::uint64_t>(end);
  position_ = static_cast<std::uint64_t>(start);
}

std::size_t StdInputStream::read(std::span<std::uint8_t> into) {
  if (in_.bad() || into.empty()) return 0;
  in_.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
  // A short read sets the stream's fail bit, yet gcount still gives the bytes that arrived, so the
  // partial result counts.
  const auto count = static_cast<std::size_t>(in_.gcount());
  position_ += count;
  return count;
}

bool StdInputStream::seek(std::uint64_t position) {
  if (in_.bad() || position > size_) return false;
  // With the fail bit still set, seekg would do nothing but fail.
  in_.clear();  // an earlier read may have hit the end
  if (!in_.seekg(static_cast<std::streamoff>(position))) return false;
  position_ = position;
  return true;
}

// --- memory output ---

bool MemoryOutputStream::write(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return true;
}

// --- registry ---

bool StreamRegistry::registerType(std::uint16_t id, Factory factory) {
  if (id == 0 || !factory) return false;
  // emplace leaves an existing entry untouched and returns false in second for a duplicate id.
  return factories_.emplace(id, std::move(factory)).second;
}

std::unique_ptr<Streamable> StreamRegistry::create(std::uint16_t id) const {
  const auto found = factories_.find(id);
  return found == factories_.end() ? nullptr : found->second();
}

StreamRegistry& streamRegistry() {
  // Built on the first call, so code that registers types during static initialization finds it
  // ready whatever the order.
  static StreamRegistry registry;
  return registry;
}

// --- writer ---

namespace {

// The little-endian bytes of an unsigned number of N bytes.
template <std::size_t N>
std::array<std::uint8_t, N> LittleEndian(std::uint32_t value) {
  std::array<std::uint8_t, N> bytes{};
  // The lowest byte goes first: 0x1234 with N = 2 gives 0x34, 0x12.
  for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

constexpr std::size_t kMaxStringLength = 255;

// Whether an object at nesting level `level` may refer into a group whose
// members sit at groupLevel: the group's owner reads and writes at that
// level itself, its members one deeper.
bool RefersIntoGroup(int groupLevel, int level) {
  // For an object stored at the top, its record runs at level 1. A group it opens there has level
  // 1, its members' records run at level 2, and an object inside a member runs at level 3 and is
  // refused.
  return level == groupLevel || level == groupLevel + 1;
}

}  // namespace

void ObjectWriter::fail(StreamStatus status) {
  if (status_ == StreamStatus::kOk) status_ = status;
}

void ObjectWriter::put(std::span<const std::uint8_t> bytes) {
  // Once the writer has failed, bytes are dropped here, so records can go on calling write methods
  // without checking after each one.
  if (!ok() || bytes.empty()) return;
  if (!out_.write(bytes)) fail(StreamStatus::kWriteError);
}

void ObjectWriter::writeU8(std::uint8_t value) { put(LittleEndian<1>(value)); }
void ObjectWriter::writeU16(std::uint16_t value) { put(LittleEndian<2>(value)); }
void ObjectWriter::writeI16(std::int16_t value) { writeU16(static_cast<std::uint16_t>(value)); }
void ObjectWriter::writeU32(std::uint32_t value) { put(LittleEndian<4>(value)); }
void ObjectWriter::writeI32(std::int32_t value) { writeU32(static_cast<std::uint32_t>(value)); }

void ObjectWriter::writeBytes(std::span<const std::uint8_t> bytes) { put(bytes); }

void ObjectWriter::writeBytes(std::string_view bytes) {
  put({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

bool ObjectWriter::fits(std::int64_t length, std::int64_t classicLimit, std::int64_t longLimit) {
  // In the classic form a 300-byte string (limits 255 and 4095) fails with kNeedsLongForm, while
  // 5000 bytes fail with kTooLong, since the long form would not help either.
  if (form_ == RecordForm::kClassic && length > classicLimit)
    fail(length > longLimit ? StreamStatus::kTooLong : StreamStatus::kNeedsLongForm);
  else if (length > longLimit)
    fail(StreamStatus::kTooLong);
  // Also false when an earlier step failed, so the caller stops without writing a length.
  return ok();
}

void ObjectWriter::writeString(std::string_view text) {
  if (!fits(static_cast<std::int64_t>(text.size()), kMaxStringLength, kMaxLongString)) return;
  if (form_ == RecordForm::kLong)
    writeU16(static_cast<std::uint16_t>(text.size()));
  else
    writeU8(static_cast<std::uint8_t>(text.size()));
  writeBytes(text);
}

void ObjectWriter::writeFixedString(std::string_view text, std::size_t capacity) {
  capacity = std::min(capacity, kMaxStringLength);
  // The long form has no fixed width, so capacity plays no part here.
  if (form_ == RecordForm::kLong) {
    writeString(text);
    return;
  }
  if (!fits(static_cast<std::int64_t>(text.size()), static_cast<std::int64_t>(capacity), kMaxLongString)) return;
  writeU8(static_cast<std::uint8_t>(text.size()));
  writeBytes(text);
  // fits has made sure that the text is no longer than capacity, so the difference cannot wrap.
  // With capacity 10, "abc" takes 11 bytes: the length 3, three characters and seven zeros.
  const std::vector<std::uint8_t> padding(capacity - text.size(), 0);
  writeBytes(padding);
}

void ObjectWriter::writePosition(std::int64_t position) {
  if (position < 0) {
    fail(StreamStatus::kBadData);
    return;
  }
  if (!fits(position, 0xFFFF, kMaxLongPosition)) return;
  if (form_ == RecordForm::kLong)
    writeU32(static_cast<std::uint32_t>(position));
  else
    writeU16(static_cast<std::uint16_t>(position));
}

void ObjectWriter::writeObject(const Streamable* object) {
  if (!object) {
    writeU16(0);
    return;
  }
  const std::uint16_t id = object->streamTypeId();
  // Checked before anything is written. The outermost object is written at level 0, so 64 objects
  // may be nested and the 65th is refused.
  if (id == 0 || level_ >= kMaxObjectNesting) {
    fail(StreamStatus::kBadData);
    return;
  }
  writeU16(id);
  const std::size_t openGroups = groups_.size();
  ++level_;
  object->write(*this);
  --level_;
  // A record that forgot to close its group must not leave its members as
  // the targets of the references that follow.
  if (groups_.size() != openGroups) {
    groups_.resize(openGroups);
    fail(StreamStatus::kBadData);
  }
}

void ObjectWriter::beginGroup(std::vector<const Streamable*> members) {
  groups_.push_back(Group{level_, std::move(members)});
}

void ObjectWriter::endGroup() {
  if (groups_.empty()) {
    fail(StreamStatus::kBadData);
    return;
  }
  groups_.pop_back();
}

void ObjectWriter::writePeerRef(const Streamable* peer) {
  if (!peer) {
    writeU16(0);
    return;
  }
  if (!groups_.empty() && RefersIntoGroup(groups_.back().level, level_)) {
    const auto& members = groups_.back().members;
    const auto found = std::find(members.begin(), members.end(), peer);
    // The stored number is the index plus 1 and must fit 16 bits, so the last index that can be
    // referred to is 0xFFFE, stored as 0xFFFF.
    if (found != members.end() && found - members.begin() < 0xFFFF) {
      writeU16(static_cast<std::uint16_t>(found - members.begin() + 1));
      return;
    }
  }
  writeU16(0);
  fail(StreamStatus::kBadData);
}

// --- reader ---

void ObjectReader::fail(StreamStatus status) {
  if (status_ == StreamStatus::kOk) status_ = status;
}

bool ObjectReader::readBytes(std::span<std::uint8_t> into) {
  if (ok() && in_.read(into) == into.size()) return true;
  // On a reader that has already failed this changes nothing, because fail keeps the first status.
  // The bytes are cleared even after a partial read, so callers never see half a value.
  fail(in_.failed() ? StreamStatus::kReadError : StreamStatus::kUnexpectedEnd);
  std::fill(into.begin(), into.end(), 0);
  return false;
}

std::vector<std::uint8_t> ObjectReader::readBytes(std::size_t count) {
  // Grown chunk by chunk, so a huge declared count costs no more memory
  // than the data that is really there.
  constexpr std::size_t kChunk = 4096;
  std::vector<std::uint8_t> bytes;
  while (ok() && bytes.size() < count) {
    const std::size_t start = bytes.size();
    // With a declared count of 10000 and 5000 bytes left, the buffer grows to 4096, then to 8192,
    // where the read comes up short and the loop ends.
    bytes.resize(start + std::min(kChunk, count - start));
    readBytes(std::span(bytes).subspan(start));
  }
  if (!ok()) bytes.clear();
  return bytes;
}

namespace {

template <std::size_t N>
std::uint32_t FromLittleEndian(const std::array<std::uint8_t, N>& bytes) {
  std::uint32_t value = 0;
  // Widening to 32 bits before the shift matters: a plain byte would be promoted to int, and
  // shifting 0x80 by 24 would reach its sign bit.
  for (std::size_t i = 0; i < N; ++i) value |= std::uint32_t{bytes[i]} << (8 * i);
  return value;
}

}  // namespace

std::uint8_t ObjectReader::readU8() {
  std::array<std::uint8_t, 1> bytes{};
  readBytes(bytes);
  return bytes[0];
}

std::uint16_t ObjectReader::readU16() {
  std::array<std::uint8_t, 2> bytes{};
  readBytes(bytes);
  return static_cast<std::uint16_t>(FromLittleEndian(bytes));
}

std::int16_t ObjectReader::readI16() { return static_cast<std::int16_t>(readU16()); }

std::uint32_t ObjectReader::readU32() {
  std::array<std::uint8_t, 4> bytes{};
  readBytes(bytes);
  return FromLittleEndian(bytes);
}

std::int32_t ObjectReader::readI32() { return static_cast<std::int32_t>(readU32()); }

std::string ObjectReader::readString(std::size_t maxLength) {
  const bool longForm = form_ == RecordForm::kLong;
  const std::size_t length = longForm ? readU16() : readU8();
  if (length > maxLength || (longForm && length > kMaxLongString)) fail(StreamStatus::kBadData);
  // After a failure the length is not used: the buffer is empty, and readBytes returns false
  // without touching the input.
  std::string text(ok() ? length : 0, '\0');
  if (!readBytes({reinterpret_cast<std::uint8_t*>(text.data()), text.size()})) text.clear();
  return text;
}

std::string ObjectReader::readFixedString(std::size_t capacity) {
  if (form_ == RecordForm::kLong) return readString();
  capacity = std::min(capacity, kMaxStringLength);
  const std::size_t length = readU8();
  if (length > capacity) fail(StreamStatus::kBadData);
  // The whole width is read whatever the length says, so the next value starts at the right place.
  // With capacity 10 and length 3, ten bytes are consumed and three kept.
  std::vector<std::uint8_t> field(capacity, 0);
  readBytes(field);
  if (!ok()) return {};
  return std::string(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(length));
}

std::int32_t ObjectReader::readPosition() {
  if (form_ == RecordForm::kClassic) return readU16();
  const std::uint32_t position = readU32();
  // Larger values would turn negative in the signed result.
  if (position > kMaxLongPosition) {
    fail(StreamStatus::kBadData);
    return 0;
  }
  return static_cast<std::int32_t>(position);
}

std::unique_ptr<Streamable> ObjectReader::readObject() {
  const std::uint16_t id = readU16();
  if (!ok()) return nullptr;
  if (id == 0) {
    // A null object still takes a place in the group, or the indices of the members after it would
    // shift.
    noteMember(nullptr);
    return nullptr;
  }
  if (level_ >= kMaxObjectNesting) {
    fail(StreamStatus::kBadData);
    return nullptr;
  }
  std::unique_ptr<Streamable> object = registry_.create(id);
  if (!object) {
    fail(StreamStatus::kUnregisteredType);
    return nullptr;
  }
  // A factory that builds another type than it was registered for would
  // make the object come back under a different number next time.
  if (object->streamTypeId() != id) {
    fail(StreamStatus::kBadData);
    return nullptr;
  }
  // Noted before level_ rises, while it still equals the level of the group the object belongs to.
  // Objects read inside its record run one level deeper and are not added.
  noteMember(object.get());
  const std::size_t openGroups = groups_.size();
  ++level_;
  const bool accepted = object->read(*this);
  --level_;
  if (groups_.size() != openGroups) {
    groups_.resize(openGroups);
    fail(StreamStatus::kBadData);
  }
  if (!accepted) fail(StreamStatus::kBadData);
  // An object that accepted its record is still dropped if the reader failed on the way, for
  // instance on truncated data that read as zeros. Its pointer may stay in a group's list, which
  // endGroup does not use after a failure.
  if (!ok()) return nullptr;
  return object;
}

void ObjectReader::noteMember(Streamable* member) {
  if (!groups_.empty() && groups_.back().level == level_) groups_.back().members.push_back(member);
}

void ObjectReader::beginGroup() { groups_.push_back(Group{level_, {}, {}}); }

bool ObjectReader::endGroup() {
  if (groups_.empty()) {
    fail(StreamStatus::kBadData);
    return false;
  }
  // Taken off the stack before the status is checked, so the group count stays balanced for
  // readObject even on failure.
  Group group = std::move(groups_.back());
  groups_.pop_back();
  if (!ok()) return false;
  for (PeerRef& ref : group.refs) {
    // References wait until here because one may name a member that is read later. Index 1 is the
    // first member; addPeerRef never stores 0, so the subtraction cannot wrap.
    Streamable* member = ref.index <= group.members.size() ? group.members[ref.index - 1] : nullptr;
    if (!member || !ref.assign(member)) fail(StreamStatus::kBadData);
  }
  return ok();
}

void ObjectReader::addPeerRef(std::uint16_t index, PeerAssign assign) {
  // Index 0 is a null reference, which readPeerRef has already put in the slot, so it is accepted
  // even outside a group.
  if (!ok() || index == 0) return;
  if (groups_.empty() || !RefersIntoGroup(groups_.back().level, level_)) {
    fail(StreamStatus::kBadData);
    return;
  }
  groups_.back().refs.push_back(PeerRef{index, std::move(assign)});
}

}  // namespace ui
