#pragma once
// Decoding of terminal input: the bytes an xterm-compatible terminal sends
// become key events with PC keyboard codes and mouse events.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "ui/event.h"

namespace ui {

// A KeyDecoder turns raw terminal input into events. It is fed bytes as they
// arrive, in chunks of any size; a sequence split between chunks is joined.
// When the input ends inside a sequence (most often a lone ESC, which is
// also the Esc key), the caller waits a short while and then calls
// timeout(), which decides what the bytes meant or drops them.
//
// Backspace and Ctrl-H: most terminals send DEL (0x7F) for Backspace and BS
// (0x08) for both Ctrl-H and Ctrl-Backspace. By default DEL is Backspace
// (kbBack) and BS is Ctrl-H (kbCtrlH); both rub out in the editor. When the
// terminal is set up to send BS for Backspace (the tty's erase character is
// ^H), setBackspaceByte(0x08) swaps them: BS is Backspace and DEL is
// Ctrl-Backspace, which is what such terminals send for it. Ctrl-Backspace
// also arrives unambiguously from terminals that report modified keys
// (CSI 127;5u, CSI 27;5;127~), and Alt-Backspace (ESC DEL) is taken as
// Ctrl-Backspace too, so that it can be typed on every terminal.
//
// Mouse: SGR reports (CSI < b;x;y M or m) and the older X10 form (CSI M
// and three bytes) give evMouseDown, evMouseUp and evMouseMove with the
// buttons held, and evMouseWheel for the wheel's notches (buttons 64 and
// 65); the middle button and the sideways wheel are ignored. Double
// clicks, swapped buttons and auto-repeat are the backend's business.
//
// Bracketed paste: what comes between CSI 200~ and CSI 201~ is one evPaste
// event with the bytes as they came (a CR or CR LF becomes LF, since
// terminals send the line ends of a paste as CR), however the reads cut
// it. A paste whose end marker never comes ends at the timeout; one longer
// than kMaxPaste keeps its first kMaxPaste bytes.
//
// The keypad's own numbers of the kitty keyboard protocol (CSI 57399 u and
// on) are the keys and characters the keypad sends without it.
//
// Terminal replies are not keys: the kitty keyboard protocol's answer to
// the query CSI ? u (CSI ? flags u) sets kittyKeysReported().
class KeyDecoder {
 public:
  // The byte the Backspace key sends: 0x7F (default) or 0x08.
  void setBackspaceByte(unsigned char b) { backspaceByte_ = b; }

  void feed(std::string_view bytes);
  // The bytes fed so far end inside a sequence that needs more bytes.
  bool pending() const { return !input_.empty() || skippingSequence_ || inPaste_; }
  // Inside a paste: the rest may take longer to come than a key's.
  bool inPaste() const { return inPaste_; }
  // No more bytes came in time: the unfinished sequence or paste is decided on now.
  void timeout();
  // The terminal answered the kitty keyboard protocol's query.
  bool kittyKeysReported() const { return kittyKeysReported_; }

  // Takes the next decoded event; false when there is none.
  bool next(Event& ev);
  bool hasEvent() const { return !events_.empty(); }

  // The longest escape sequence kept; longer ones are skipped to their end.
  static constexpr std::size_t kMaxSequence = 48;
  // The most bytes one paste keeps.
  static constexpr std::size_t kMaxPaste = std::size_t{64} << 20;

 private:
  // How far a parse of the input's first item got.
  enum class Parse { kComplete, kNeedMore };

  void decode(bool atEnd);
  // Each parser decodes the item at the start of in and sets length to the
  // bytes it used (at least one) unless it needs more input.
  Parse parseItem(std::string_view in, bool atEnd, std::size_t& length);
  Parse parseEscape(std::string_view in, bool atEnd, std::size_t& length);
  Parse parseCsi(std::string_view in, bool atEnd, std::size_t& length);
  Parse parseSs3(std::string_view in, bool atEnd, std::size_t& length);
  // A byte or UTF-8 character without ESC; ev stays evNothing when dropped.
  Parse parsePlain(std::string_view in, bool atEnd, std::size_t& length, Event& ev);
  std::size_t skipSequence(std::string_view in);
  void csiEvent(char marker, std::string_view params, char final);
  void mouseEvent(int code, int x, int y, bool release);
  // Takes paste bytes from the start of the input up to the end marker;
  // false when the input ran out before it (atEnd: the paste ends anyway).
  bool takePaste(bool atEnd, std::size_t& pos);
  void endPaste();

  std::string input_;           // bytes not decoded yet
  std::deque<Event> events_;
  bool skippingSequence_ = false;  // inside an over-long sequence, dropping it
  unsigned char backspaceByte_ = 0x7F;
  std::uint8_t mouseButtons_ = 0;  // buttons the mouse reports held
  bool inPaste_ = false;
  std::string paste_;               // the paste so far
  bool kittyKeysReported_ = false;
};

}  // namespace ui
