#pragma once
// Object streams: little-endian binary records over memory or a file, with
// objects stored as a registered 16-bit type number followed by the
// object's own record, and references between members of one group.
//
// Reading never trusts the data: the first truncation, unknown type or bad
// value sets the reader's status, every later read gives zero values, and
// the caller checks the status and refuses the whole result.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Why a stream stopped; anything but ok is final for that reader or writer.
enum class StreamStatus : std::uint8_t {
  kOk,
  kReadError,         // the file could not be read
  kUnexpectedEnd,     // the data ended inside a record
  kUnregisteredType,  // an object's type number has no registered factory
  kBadData,           // a value that no writer produces
  kWriteError,        // the output refused bytes
  kNeedsLongForm,     // a string or position the classic form cannot hold
  kTooLong,           // a string or position beyond even the long form
};

// The two forms a stream's records take. The classic form gives a string a
// length byte (at most 255 bytes), a fixed field its width in full and a
// position 16 bits. The long form, for what the classic one cannot hold,
// gives a string and a fixed field a 16-bit length and just its bytes (at
// most kMaxLongString), and a position 32 bits. Which form a stream has is
// for its container to record; nothing in the records says it.
enum class RecordForm : std::uint8_t { kClassic, kLong };

// The longest string of the long form: the longest path name the system
// takes, without its terminating zero.
inline constexpr std::size_t kMaxLongString = 4095;
// The largest position of the long form (a text position, a line number).
inline constexpr std::int64_t kMaxLongPosition = 0x7FFFFFFF;
// For readString: no limit but the form's own.
inline constexpr std::size_t kFormLimit = static_cast<std::size_t>(-1);

// A source of bytes with a position.
class InputStream {
 public:
  virtual ~InputStream() = default;
  // Reads up to into.size() bytes and returns how many were read; fewer
  // only at the end of the data or after a read error.
  virtual std::size_t read(std::span<std::uint8_t> into) = 0;
  // True after a read error (the end of the data is not an error).
  virtual bool failed() const = 0;
  virtual std::uint64_t position() const = 0;
  virtual std::uint64_t size() const = 0;
  // Moves to an absolute position; false when it lies beyond the end.
  virtual bool seek(std::uint64_t position) = 0;
};

// An InputStream over bytes in memory that the caller keeps alive.
class MemoryInputStream : public InputStream {
 public:
  explicit MemoryInputStream(std::span<const std::uint8_t> data) : data_(data) {}
  // A temporary buffer would be gone before the first read.
  explicit MemoryInputStream(std::vector<std::uint8_t>&&) = delete;
  std::size_t read(std::span<std::uint8_t> into) override;
  bool failed() const override { return false; }
  std::uint64_t position() const override { return position_; }
  std::uint64_t size() const override { return data_.size(); }
  bool seek(std::uint64_t position) override;

 private:
  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
};

// An InputStream over a file opened read-only, read through a 2048-byte
// buffer.
class FileInputStream : public InputStream {
 public:
  static constexpr std::size_t kBufferSize = 2048;

  FileInputStream() = default;
  ~FileInputStream() override;
  FileInputStream(const FileInputStream&) = delete;
  FileInputStream& operator=(const FileInputStream&) = delete;

  // Opens the plain file path for reading (closing a file opened before);
  // false when it is missing, not a plain file or cannot be opened.
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return file_ != nullptr; }

  std::size_t read(std::span<std::uint8_t> into) override;
  bool failed() const override { return failed_; }
  std::uint64_t position() const override { return position_; }
  std::uint64_t size() const override { return size_; }
  bool seek(std::uint64_t position) override;

 private:
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  bool failed_ = false;
};

// An InputStream over a std::istream, so that text read line by line and
// the binary records that follow it can share one open file.
class StdInputStream : public InputStream {
 public:
  // Takes the stream at its current position; its size is measured once.
  explicit StdInputStream(std::istream& in);

  std::size_t read(std::span<std::uint8_t> into) override;
  bool failed() const override { return in_.bad(); }
  std::uint64_t position() const override { return position_; }
  std::uint64_t size() const override { return size_; }
  bool seek(std::uint64_t position) override;

 private:
  std::istream& in_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
};

// A sink of bytes.
class OutputStream {
 public:
  virtual ~OutputStream() = default;
  // Appends the bytes; false when they could not all be written.
  virtual bool write(std::span<const std::uint8_t> bytes) = 0;
};

// An OutputStream that collects everything in memory; whoever stores the
// result on disk writes the bytes in one safe step.
class MemoryOutputStream : public OutputStream {
 public:
  bool write(std::span<const std::uint8_t> bytes) override;
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

class ObjectReader;
class ObjectWriter;

// An object that can be stored in an object stream: its type number picks
// the factory that rebuilds it, write stores its record, read restores it.
class Streamable {
 public:
  virtual ~Streamable() = default;
  // The registered type number; never 0, which stands for a null object.
  virtual std::uint16_t streamTypeId() const = 0;
  virtual void write(ObjectWriter& out) const = 0;
  // Restores the record written by write; false when the values read make
  // no sense (the reader then fails with bad data). A truncated stream
  // needs no check here: the reader notices it by itself.
  virtual bool read(ObjectReader& in) = 0;
};

// Objects nested deeper than this inside one another are refused as bad
// data, by the reader so that corrupt input cannot exhaust the stack, and
// by the writer so that it never stores what the reader would refuse.
inline constexpr int kMaxObjectNesting = 64;

// The table of object types a reader can build, by type number.
class StreamRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Streamable>()>;

  // Registers factory for id. Refused (false) for id 0, an empty factory,
  // or an id that is registered already: the first registration stays.
  bool registerType(std::uint16_t id, Factory factory);
  // Registers a type built with its default constructor.
  template <class T>
  bool registerType(std::uint16_t id) {
    return registerType(id, [] { return std::unique_ptr<Streamable>(std::make_unique<T>()); });
  }

  bool isRegistered(std::uint16_t id) const { return factories_.contains(id); }
  // A new object of type id, or nullptr when id is not registered.
  std::unique_ptr<Streamable> create(std::uint16_t id) const;

 private:
  std::map<std::uint16_t, Factory> factories_;
};

// The registry of the whole program, filled at start-up.
StreamRegistry& streamRegistry();

// Writes little-endian records and objects to an OutputStream. After the
// first failure nothing more is written.
class ObjectWriter {
 public:
  explicit ObjectWriter(OutputStream& out, RecordForm form = RecordForm::kClassic) : out_(out), form_(form) {}
  RecordForm form() const { return form_; }

  void writeU8(std::uint8_t value);
  void writeU16(std::uint16_t value);
  void writeI16(std::int16_t value);
  void writeU32(std::uint32_t value);
  void writeI32(std::int32_t value);
  void writeBytes(std::span<const std::uint8_t> bytes);
  void writeBytes(std::string_view bytes);
  // A string in the form's way. Nothing is ever cut: text the classic form
  // cannot hold (beyond 255 bytes) fails with kNeedsLongForm, text beyond
  // kMaxLongString with kTooLong; the caller writes again in the long form
  // or gives up.
  void writeString(std::string_view text);
  // A field of capacity characters (capacity at most 255): in the classic
  // form a length byte and exactly capacity positions, unused ones zero;
  // in the long form a string. Text beyond capacity needs the long form.
  void writeFixedString(std::string_view text, std::size_t capacity);
  // A position (not negative): 16 bits in the classic form, 32 in the long
  // one; beyond what the form holds it fails as writeString does.
  void writePosition(std::int64_t position);

  // The object's type number and its record; a null object is the type
  // number 0 alone. An object claiming type 0, or nested deeper than
  // kMaxObjectNesting, is bad data.
  void writeObject(const Streamable* object);

  // Members of the group being written, in the order they are written:
  // peer references written until the matching endGroup are indices into
  // this list. Groups nest. Only the group's owner and its members may
  // refer into it; an object stored inside a member's record is no member.
  void beginGroup(std::vector<const Streamable*> members);
  void endGroup();
  // A reference to a member of the innermost group: 0 for null, else the
  // member's position in the list plus 1. A peer outside the group, or a
  // reference from an object that is neither the group's owner nor one of
  // its members, is written as null and leaves the writer with bad data.
  void writePeerRef(const Streamable* peer);

  StreamStatus status() const { return status_; }
  bool ok() const { return status_ == StreamStatus::kOk; }
  void fail(StreamStatus status);

 private:
  void put(std::span<const std::uint8_t> bytes);

  struct Group {
    int level;  // nesting level of the objects that are its members
    std::vector<const Streamable*> members;
  };

  // Fails as the form requires when length does not fit limit; true when
  // it fits.
  bool fits(std::int64_t length, std::int64_t classicLimit, std::int64_t longLimit);

  OutputStream& out_;
  RecordForm form_;
  StreamStatus status_ = StreamStatus::kOk;
  int level_ = 0;
  std::vector<Group> groups_;
};

// Reads what an ObjectWriter wrote, building objects through a registry.
// On truncated or corrupt input it fails (see StreamStatus) and gives zero
// values, empty strings and null objects from then on.
class ObjectReader {
 public:
  explicit ObjectReader(InputStream& in, const StreamRegistry& registry = streamRegistry())
      : in_(in), registry_(registry) {}
  // The form of the records that follow (the classic one until set).
  void setForm(RecordForm form) { form_ = form; }
  RecordForm form() const { return form_; }

  std::uint8_t readU8();
  std::uint16_t readU16();
  std::int16_t readI16();
  std::uint32_t readU32();
  std::int32_t readI32();
  // Fills into; on failure the bytes are zero and false is returned.
  bool readBytes(std::span<std::uint8_t> into);
  // count bytes; a count larger than the data left fails with an
  // unexpected end without allocating for it.
  std::vector<std::uint8_t> readBytes(std::size_t count);
  // A string in the form's way; a length above maxLength (or above what
  // the form holds) is bad data.
  std::string readString(std::size_t maxLength = kFormLimit);
  // The form of writeFixedString: in the classic form a length above
  // capacity is bad data, in the long form one above kMaxLongString. The
  // caller checks that the text fits where it goes.
  std::string readFixedString(std::size_t capacity);
  // The form of writePosition; never negative.
  std::int32_t readPosition();

  // Reads a type number and, unless it is 0 (null), builds the object and
  // lets it read its record. Gives nullptr for a null object and whenever
  // the reader has failed, e.g. on an unregistered type number.
  std::unique_ptr<Streamable> readObject();
  // readObject for an object that must be a T (or null); another type is
  // bad data.
  template <class T>
  std::unique_ptr<T> readObjectAs() {
    std::unique_ptr<Streamable> object = readObject();
    if (!object) return nullptr;
    if (auto* typed = dynamic_cast<T*>(object.get())) {
      object.release();
      return std::unique_ptr<T>(typed);
    }
    fail(StreamStatus::kBadData);
    return nullptr;
  }

  // Opens a group: the objects read by readObject at this level until the
  // matching endGroup are its members, in order, and peer references read
  // meanwhile are resolved against them at endGroup. The members must stay
  // alive until then.
  void beginGroup();
  // Closes the innermost group and fills its peer references. An index
  // beyond the members, a null member or a member of the wrong type is bad
  // data and leaves the reference null. After a failure no reference is
  // filled (its object may be gone). Returns ok().
  bool endGroup();

  // Reads a reference to a member of the innermost group into *slot, which
  // is null until endGroup resolves it. Only the group's owner and its
  // members may refer into it: from anywhere else, as outside any group,
  // a reference other than null is bad data.
  template <class T>
  void readPeerRef(T** slot) {
    *slot = nullptr;
    addPeerRef(readU16(), [slot](Streamable* member) {
      T* typed = dynamic_cast<T*>(member);
      *slot = typed;
      return typed != nullptr;
    });
  }

  StreamStatus status() const { return status_; }
  bool ok() const { return status_ == StreamStatus::kOk; }
  // Marks the stream failed; the first failure is the one kept.
  void fail(StreamStatus status);

 private:
  using PeerAssign = std::function<bool(Streamable*)>;
  struct PeerRef {
    std::uint16_t index;
    PeerAssign assign;
  };
  struct Group {
    int level;  // nesting level of the objects that are its members
    std::vector<Streamable*> members;
    std::vector<PeerRef> refs;
  };

  void addPeerRef(std::uint16_t index, PeerAssign assign);
  void noteMember(Streamable* member);

  InputStream& in_;
  const StreamRegistry& registry_;
  RecordForm form_ = RecordForm::kClassic;
  StreamStatus status_ = StreamStatus::kOk;
  int level_ = 0;
  std::vector<Group> groups_;
};

}  // namespace ui
