#include "ui/key_decoder.h"

#include <algorithm>
#include <vector>

#include "ui/screen.h"

namespace ui {

namespace {

constexpr char kEscByte = 0x1B;

// The codes of one key alone and with Shift, Ctrl or Alt held. When several
// modifiers are held, Ctrl wins over Alt and Alt over Shift, as on a PC.
struct NamedKey {
  KeyCode plain, shift, ctrl, alt;
};

constexpr NamedKey kUpKey{kbUp, kbUp, kbCtrlUp, kbAltUp};
constexpr NamedKey kDownKey{kbDown, kbDown, kbCtrlDown, kbAltDown};
constexpr NamedKey kRightKey{kbRight, kbRight, kbCtrlRight, kbAltRight};
constexpr NamedKey kLeftKey{kbLeft, kbLeft, kbCtrlLeft, kbAltLeft};
constexpr NamedKey kHomeKey{kbHome, kbHome, kbCtrlHome, kbAltHome};
constexpr NamedKey kEndKey{kbEnd, kbEnd, kbCtrlEnd, kbAltEnd};
constexpr NamedKey kPgUpKey{kbPgUp, kbPgUp, kbCtrlPgUp, kbAltPgUp};
constexpr NamedKey kPgDnKey{kbPgDn, kbPgDn, kbCtrlPgDn, kbAltPgDn};
constexpr NamedKey kInsKey{kbIns, kbShiftIns, kbCtrlIns, kbAltIns};
constexpr NamedKey kDelKey{kbDel, kbShiftDel, kbCtrlDel, kbAltDel};
constexpr NamedKey kFunctionKeys[12] = {
    {kbF1, kbShiftF1, kbCtrlF1, kbAltF1},     {kbF2, kbShiftF2, kbCtrlF2, kbAltF2},
    {kbF3, kbShiftF3, kbCtrlF3, kbAltF3},     {kbF4, kbShiftF4, kbCtrlF4, kbAltF4},
    {kbF5, kbShiftF5, kbCtrlF5, kbAltF5},     {kbF6, kbShiftF6, kbCtrlF6, kbAltF6},
    {kbF7, kbShiftF7, kbCtrlF7, kbAltF7},     {kbF8, kbShiftF8, kbCtrlF8, kbAltF8},
    {kbF9, kbShiftF9, kbCtrlF9, kbAltF9},     {kbF10, kbShiftF10, kbCtrlF10, kbAltF10},
    {kbF11, kbShiftF11, kbCtrlF11, kbAltF11}, {kbF12, kbShiftF12, kbCtrlF12, kbAltF12},
};
constexpr NamedKey kTabKey{kbTab, kbShiftTab, kbCtrlTab, kbAltTab};
constexpr NamedKey kEnterKey{kbEnter, kbEnter, kbCtrlEnter, kbAltEnter};
// Alt-Backspace is taken as Ctrl-Backspace: see the class comment.
constexpr NamedKey kBackKey{kbBack, kbBack, kbCtrlBack, kbCtrlBack};
constexpr NamedKey kEscKey{kbEsc, kbEsc, kbEsc, kbAltEsc};

// Keys sent as CSI number ~ (VT220 style).
struct TildeKey {
  int number;
  const NamedKey* key;
};
constexpr TildeKey kTildeKeys[] = {
    {1, &kHomeKey}, {2, &kInsKey}, {3, &kDelKey}, {4, &kEndKey}, {5, &kPgUpKey},
    {6, &kPgDnKey}, {7, &kHomeKey}, {8, &kEndKey},
    {11, &kFunctionKeys[0]}, {12, &kFunctionKeys[1]}, {13, &kFunctionKeys[2]},
    {14, &kFunctionKeys[3]}, {15, &kFunctionKeys[4]}, {17, &kFunctionKeys[5]},
    {18, &kFunctionKeys[6]}, {19, &kFunctionKeys[7]}, {20, &kFunctionKeys[8]},
    {21, &kFunctionKeys[9]}, {23, &kFunctionKeys[10]}, {24, &kFunctionKeys[11]},
};

// Keys sent as CSI [1;mod] letter or SS3 letter.
struct FinalKey {
  char final;
  const NamedKey* key;
};
constexpr FinalKey kFinalKeys[] = {
    {'A', &kUpKey}, {'B', &kDownKey}, {'C', &kRightKey}, {'D', &kLeftKey},
    {'H', &kHomeKey}, {'F', &kEndKey}, {'P', &kFunctionKeys[0]}, {'Q', &kFunctionKeys[1]},
    {'R', &kFunctionKeys[2]}, {'S', &kFunctionKeys[3]}, {'Z', &kTabKey},
};

// The keypad as the kitty keyboard protocol reports it when keys are told
// apart: private-use numbers from 57399 on, for a character or a key.
struct KittyKeypadKey {
  int number;
  char ch;
  const NamedKey* key;
};
constexpr KittyKeypadKey kKittyKeypad[] = {
    {57399, '0', nullptr}, {57400, '1', nullptr}, {57401, '2', nullptr}, {57402, '3', nullptr},
    {57403, '4', nullptr}, {57404, '5', nullptr}, {57405, '6', nullptr}, {57406, '7', nullptr},
    {57407, '8', nullptr}, {57408, '9', nullptr}, {57409, '.', nullptr}, {57410, '/', nullptr},
    {57411, '*', nullptr}, {57412, '-', nullptr}, {57413, '+', nullptr}, {57414, 0, &kEnterKey},
    {57415, '=', nullptr}, {57416, ',', nullptr}, {57417, 0, &kLeftKey}, {57418, 0, &kRightKey},
    {57419, 0, &kUpKey},   {57420, 0, &kDownKey}, {57421, 0, &kPgUpKey}, {57422, 0, &kPgDnKey},
    {57423, 0, &kHomeKey}, {57424, 0, &kEndKey},  {57425, 0, &kInsKey},  {57426, 0, &kDelKey},
};

// The keypad in application mode sends SS3 j ... y for these characters.
constexpr char kKeypadFirstFinal = 'j';
constexpr std::string_view kKeypadChars = "*+,-./0123456789";

// Control characters 28-31 have no letter; their PC codes.
constexpr KeyCode kControlPunctuation[4] = {0x2B1C, 0x1B1D, 0x071E, 0x0C1F};

// The end of a bracketed paste, and the numbers of CSI number ~ that
// start and end one.
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr int kPasteStartNumber = 200;

// Parameters beyond this are not a key or a position; the sequence is dropped.
constexpr int kMaxParameter = 65535;
constexpr std::size_t kMaxParameters = 4;
constexpr int kPrivateUseFirst = 0xE000;
constexpr int kPrivateUseLast = 0xF8FF;

bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }
bool IsParameterByte(char c) { return c >= 0x20 && c <= 0x3F; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Shift state of xterm's modifier parameter (1 + shift 1, alt 2, ctrl 4, meta 8).
std::uint8_t ShiftStateOf(int modifier) {
  if (modifier < 2) return 0;
  int bits = modifier - 1;
  std::uint8_t state = 0;
  if (bits & 1) state |= kbShift;
  if (bits & (2 | 8)) state |= kbAltShift;
  if (bits & 4) state |= kbCtrlShift;
  return state;
}

Event NamedKeyEvent(const NamedKey& key, std::uint8_t shift) {
  KeyCode code = (shift & kbCtrlShift)  ? key.ctrl
                 : (shift & kbAltShift) ? key.alt
                 : (shift & kbShift)    ? key.shift
                                        : key.plain;
  return Event::keyDown(code, charOfKeyCode(code), shift);
}

Event CodeEvent(KeyCode code, std::uint8_t shift) {
  return Event::keyDown(code, charOfKeyCode(code), shift);
}

char UpperAscii(char32_t c) {
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Ctrl with a letter: the letter's scan code and the control character.
KeyCode CtrlLetterCode(char32_t c) {
  char upper = UpperAscii(c);
  return static_cast<KeyCode>((keyCodeOfChar(static_cast<char32_t>(upper)) & 0xFF00) |
                              (upper - '@'));
}

// Alt with a printable character: letters and digits have their own codes,
// other keys give their scan code alone.
KeyCode AltCharCode(char32_t c) {
  if (KeyCode code = altCodeOf(static_cast<char>(c))) return code;
  if (c == '-') return kbAltMinus;
  if (c == '=') return kbAltEqual;
  return static_cast<KeyCode>(keyCodeOfChar(c) & 0xFF00);
}

// Ctrl with a key that has a control character of its own, as terminals
// that tell modified keys apart report it: the code that control character
// has when it comes alone (Ctrl-M is Enter and Ctrl-I Tab, Ctrl-Space and
// Ctrl-@ are NUL, Ctrl-[ is Esc, Ctrl-\ to Ctrl-_ and Ctrl-/ are 28 to 31).
// False for other keys.
bool CtrlPunctuationEvent(char32_t c, std::uint8_t shift, Event& ev) {
  if (c == 'm' || c == 'M' || c == 'i' || c == 'I') {
    ev = CodeEvent(c == 'm' || c == 'M' ? kbEnter : kbTab, shift);
  } else if (c == ' ' || c == '@' || c == '2') {
    ev = CodeEvent(kbCtrlAt, shift);
  } else if (c == '[' || c == '3') {
    ev = CodeEvent(kbEsc, shift);
  } else if (c >= '4' && c <= '7') {
    ev = CodeEvent(kControlPunctuation[c - '4'], shift);
  } else if (c == '~') {
    ev = CodeEvent(kControlPunctuation[2], shift);
  } else if (c >= '\\' && c <= '_') {
    ev = CodeEvent(kControlPunctuation[c - '\\'], shift);
  } else if (c == '/') {
    ev = CodeEvent(kControlPunctuation[3], shift);
  } else {
    return false;
  }
  return true;
}

// A character key with modifiers, as reported by CSI u and by xterm's
// modified-key form CSI 27;mod;char ~, and as ESC-prefixed Alt keys.
bool CharKeyEvent(char32_t c, std::uint8_t shift, Event& ev) {
  switch (c) {
    case 0x08:
    case 0x7F: ev = NamedKeyEvent(kBackKey, shift); return true;
    case 0x09: ev = NamedKeyEvent(kTabKey, shift); return true;
    case 0x0D: ev = NamedKeyEvent(kEnterKey, shift); return true;
    case 0x1B: ev = NamedKeyEvent(kEscKey, shift); return true;
    default: break;
  }
  if (c < 0x20 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  if (c >= 0x80) {
    ev = Event::keyDown(c < 256 ? static_cast<KeyCode>(c) : 0, c, shift);
    return true;
  }
  if ((shift & kbCtrlShift) && CtrlPunctuationEvent(c, shift, ev)) {
    return true;
  } else if ((shift & kbCtrlShift) && IsLetter(c)) {
    ev = CodeEvent(CtrlLetterCode(c), shift);
  } else if (shift & kbAltShift) {
    KeyCode code = AltCharCode(c);
    ev = CodeEvent(code != 0 ? code : keyCodeOfChar(c), shift);
  } else {
    if ((shift & kbShift) && c >= 'a' && c <= 'z') c = static_cast<char32_t>(UpperAscii(c));
    ev = CodeEvent(keyCodeOfChar(c), shift);
  }
  return true;
}

// Splits "1;5" into numbers; an empty parameter is -1. False for anything
// that is not a plain parameter list (sub-parameters after ':' are skipped).
bool ParseParameters(std::string_view text, std::vector<int>& out) {
  out.assign(1, -1);
  bool inSubParameter = false;
  for (char c : text) {
    if (c == ';') {
      if (out.size() == kMaxParameters) return false;
      out.push_back(-1);
      inSubParameter = false;
    } else if (c == ':') {
      inSubParameter = true;
    } else if (IsDigit(c)) {
      if (inSubParameter) continue;
      int& p = out.back();
      p = (p < 0 ? 0 : p * 10) + (c - '0');
      if (p > kMaxParameter) return false;
    } else {
      return false;
    }
  }
  return true;
}

int ParameterOr(const std::vector<int>& params, std::size_t i, int fallback) {
  return i < params.size() && params[i] >= 0 ? params[i] : fallback;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  input_.append(bytes);
  decode(false);
}

void KeyDecoder::timeout() { decode(true); }

bool KeyDecoder::next(Event& ev) {
  if (events_.empty()) return false;
  ev = events_.front();
  events_.pop_front();
  return true;
}

void KeyDecoder::decode(bool atEnd) {
  std::size_t pos = 0;
  while (true) {
    if (inPaste_) {
      if (!takePaste(atEnd, pos)) break;
      continue;
    }
    std::string_view rest = std::string_view(input_).substr(pos);
    if (skippingSequence_) {
      pos += skipSequence(rest);
      if (skippingSequence_) {
        if (atEnd) skippingSequence_ = false;
        break;
      }
      continue;
    }
    if (rest.empty()) break;
    std::size_t length = 0;
    if (parseItem(rest, atEnd, length) == Parse::kNeedMore) break;
    pos += length;
  }
  input_.erase(0, pos);
}

bool KeyDecoder::takePaste(bool atEnd, std::size_t& pos) {
  std::string_view rest = std::string_view(input_).substr(pos);
  std::size_t end = rest.find(kPasteEnd);
  std::size_t take = end;
  if (end == std::string_view::npos) {
    // Keep back what may be the start of the end marker cut by the read.
    std::size_t keep = 0;
    if (!atEnd) {
      for (std::size_t k = std::min(rest.size(), kPasteEnd.size() - 1); k > 0 && keep == 0; --k)
        if (rest.substr(rest.size() - k) == kPasteEnd.substr(0, k)) keep = k;
    }
    take = rest.size() - keep;
  }
  if (paste_.size() < kMaxPaste) paste_.append(rest.substr(0, std::min(take, kMaxPaste - paste_.size())));
  pos += take;
  if (end != std::string_view::npos) {
    pos += kPasteEnd.size();
    endPaste();
    return true;
  }
  if (atEnd) endPaste();
  return false;
}

void KeyDecoder::endPaste() {
  inPaste_ = false;
  std::string text;
  text.reserve(paste_.size());
  for (std::size_t i = 0; i < paste_.size(); ++i) {
    if (paste_[i] != '\r') {
      text += paste_[i];
      continue;
    }
    text += '\n';
    if (i + 1 < paste_.size() && paste_[i + 1] == '\n') ++i;
  }
  paste_.clear();
  paste_.shrink_to_fit();
  if (!text.empty()) events_.push_back(Event::paste(std::move(text)));
}

std::size_t KeyDecoder::skipSequence(std::string_view in) {
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (IsFinalByte(in[i])) {
      skippingSequence_ = false;
      return i + 1;
    }
    if (!IsParameterByte(in[i])) {
      // Not part of a sequence: the skipped one ended; this byte is input.
      skippingSequence_ = false;
      return i;
    }
  }
  return in.size();
}

KeyDecoder::Parse KeyDecoder::parseItem(std::string_view in, bool atEnd, std::size_t& length) {
  if (in[0] == kEscByte) return parseEscape(in, atEnd, length);
  Event ev;
  if (parsePlain(in, atEnd, length, ev) == Parse::kNeedMore) return Parse::kNeedMore;
  if (ev.what != evNothing) events_.push_back(ev);
  return Parse::kComplete;
}

KeyDecoder::Parse KeyDecoder::parsePlain(std::string_view in, bool atEnd, std::size_t& length,
                                         Event& ev) {
  ev.clear();
  length = 1;
  auto b = static_cast<unsigned char>(in[0]);
  if (b == backspaceByte_) {
    ev = CodeEvent(kbBack, 0);
  } else if (b == 0x7F) {
    ev = CodeEvent(kbCtrlBack, kbCtrlShift);
  } else if (b == 0x09 || b == 0x0D) {
    ev = CodeEvent(b == 0x09 ? kbTab : kbEnter, 0);
  } else if (b == 0) {
    ev = CodeEvent(kbCtrlAt, kbCtrlShift);
  } else if (b <= 26) {
    ev = CodeEvent(CtrlLetterCode(static_cast<char32_t>('@' + b)), kbCtrlShift);
  } else if (b >= 28 && b < 32) {
    ev = CodeEvent(kControlPunctuation[b - 28], kbCtrlShift);
  } else if (b < 0x80) {
    ev = CodeEvent(keyCodeOfChar(b), 0);
  } else {
    char32_t c = 0;
    int n = decodeUtf8Char(in, c);
    if (n == 0) {
      if (!atEnd) return Parse::kNeedMore;
      length = in.size();  // a character cut short: dropped
    } else if (n > 0) {
      ev = Event::keyDown(c < 256 ? static_cast<KeyCode>(c) : 0, c, 0);
      length = static_cast<std::size_t>(n);
    }
  }
  return Parse::kComplete;
}

KeyDecoder::Parse KeyDecoder::parseEscape(std::string_view in, bool atEnd, std::size_t& length) {
  if (in.size() < 2) {
    if (!atEnd) return Parse::kNeedMore;
    events_.push_back(NamedKeyEvent(kEscKey, 0));
    length = 1;
    return Parse::kComplete;
  }
  if (in[1] == '[') return parseCsi(in, atEnd, length);
  if (in[1] == 'O') return parseSs3(in, atEnd, length);
  // A key pressed with Alt arrives with ESC before it. ESC ESC is two Escs:
  // the first one now, the second decided on its own.
  Event ev;
  std::size_t keyLength = 0;
  if (in[1] != kEscByte) {
    if (parsePlain(in.substr(1), atEnd, keyLength, ev) == Parse::kNeedMore) return Parse::kNeedMore;
  }
  if (ev.what == evNothing) {
    events_.push_back(NamedKeyEvent(kEscKey, 0));
    length = 1;
    return Parse::kComplete;
  }
  auto b = static_cast<unsigned char>(in[1]);
  char32_t c = ev.key.ch;
  std::uint8_t shift = static_cast<std::uint8_t>(ev.key.shiftState | kbAltShift);
  if (b == 0x08 || b == 0x7F) {
    ev = NamedKeyEvent(kBackKey, shift);
  } else if (c >= 0x20 && c < 0x80) {
    if (c >= 'A' && c <= 'Z') shift |= kbShift;
    CharKeyEvent(c, shift, ev);
  } else if (b == 0x09 || b == 0x0D) {
    ev = NamedKeyEvent(b == 0x09 ? kTabKey : kEnterKey, shift);
  } else {
    ev.key.shiftState = shift;
  }
  events_.push_back(ev);
  length = 1 + keyLength;
  return Parse::kComplete;
}

KeyDecoder::Parse KeyDecoder::parseCsi(std::string_view in, bool atEnd, std::size_t& length) {
  // The X10 mouse report: CSI M and three raw bytes.
  if (in.size() > 2 && in[2] == 'M') {
    if (in.size() < 6) {
      if (!atEnd) return Parse::kNeedMore;
      length = in.size();
      return Parse::kComplete;
    }
    auto byte = [&](int i) { return static_cast<unsigned char>(in[i]); };
    int code = byte(3) - 32;
    mouseEvent(code, byte(4) - 33, byte(5) - 33, (code & 3) == 3 && !(code & 32));
    length = 6;
    return Parse::kComplete;
  }
  for (std::size_t i = 2; i < in.size(); ++i) {
    char c = in[i];
    if (IsFinalByte(c)) {
      char marker = (in[2] >= 0x3C && in[2] <= 0x3F) ? in[2] : 0;
      std::size_t first = marker != 0 ? 3 : 2;
      csiEvent(marker, in.substr(first, i - first), c);
      length = i + 1;
      return Parse::kComplete;
    }
    if (!IsParameterByte(c)) {
      // Broken off by a byte that belongs to no sequence: drop what came
      // so far and decode that byte afresh.
      length = i;
      return Parse::kComplete;
    }
    if (i + 1 >= kMaxSequence) {
      skippingSequence_ = true;
      length = i + 1;
      return Parse::kComplete;
    }
  }
  if (!atEnd) return Parse::kNeedMore;
  length = in.size();
  return Parse::kComplete;
}

KeyDecoder::Parse KeyDecoder::parseSs3(std::string_view in, bool atEnd, std::size_t& length) {
  // SS3 may carry a modifier digit before its final (ESC O 5 P).
  std::size_t i = 2;
  while (i < in.size() && i < 4 && IsDigit(in[i])) ++i;
  if (i >= in.size()) {
    if (!atEnd) return Parse::kNeedMore;
    if (i == 2) events_.push_back(CodeEvent(kbAltO, kbAltShift));
    length = in.size();
    return Parse::kComplete;
  }
  char final = in[i];
  if (!IsFinalByte(final)) {
    // ESC O followed by something else was Alt-O.
    if (i == 2) events_.push_back(CodeEvent(kbAltO, kbAltShift));
    length = i;
    return Parse::kComplete;
  }
  length = i + 1;
  int modifier = i > 2 ? in[i - 1] - '0' : 1;
  std::uint8_t shift = ShiftStateOf(modifier);
  if (final == 'M') {
    events_.push_back(NamedKeyEvent(kEnterKey, shift));
  } else if (final >= kKeypadFirstFinal &&
             static_cast<std::size_t>(final - kKeypadFirstFinal) < kKeypadChars.size()) {
    char c = kKeypadChars[static_cast<std::size_t>(final - kKeypadFirstFinal)];
    events_.push_back(CodeEvent(keyCodeOfChar(static_cast<unsigned char>(c)), 0));
  } else {
    for (const FinalKey& k : kFinalKeys)
      if (k.final == final && final != 'Z') events_.push_back(NamedKeyEvent(*k.key, shift));
  }
  return Parse::kComplete;
}

void KeyDecoder::csiEvent(char marker, std::string_view paramText, char final) {
  std::vector<int> params;
  if (!ParseParameters(paramText, params)) return;
  if (marker == '<') {
    if ((final == 'M' || final == 'm') && params.size() == 3 && params[0] >= 0)
      mouseEvent(params[0], ParameterOr(params, 1, 1) - 1, ParameterOr(params, 2, 1) - 1,
                 final == 'm');
    return;
  }
  if (marker == '?' && final == 'u') kittyKeysReported_ = true;
  if (marker != 0) return;
  std::uint8_t shift = ShiftStateOf(ParameterOr(params, 1, 1));
  Event ev;
  if (final == '~') {
    int number = ParameterOr(params, 0, 0);
    if (number == kPasteStartNumber && params.size() == 1) {
      inPaste_ = true;
      return;
    }
    if (number == 27 && params.size() == 3) {
      if (CharKeyEvent(static_cast<char32_t>(ParameterOr(params, 2, 0)), shift, ev))
        events_.push_back(ev);
      return;
    }
    for (const TildeKey& k : kTildeKeys)
      if (k.number == number) events_.push_back(NamedKeyEvent(*k.key, shift));
    return;
  }
  if (final == 'u') {
    // Keys without a character (modifier keys, keypad) come as private-use
    // code points; none of them is a key here.
    int code = ParameterOr(params, 0, 0);
    for (const KittyKeypadKey& k : kKittyKeypad) {
      if (k.number != code) continue;
      events_.push_back(k.key != nullptr ? NamedKeyEvent(*k.key, shift)
                                         : CodeEvent(keyCodeOfChar(static_cast<unsigned char>(k.ch)), 0));
      return;
    }
    if (code >= kPrivateUseFirst && code <= kPrivateUseLast) return;
    if (CharKeyEvent(static_cast<char32_t>(code), shift, ev))
      events_.push_back(ev);
    return;
  }
  if (final == 'Z') shift |= kbShift;  // back-tab is Shift-Tab whatever else
  for (const FinalKey& k : kFinalKeys)
    if (k.final == final) events_.push_back(NamedKeyEvent(*k.key, shift));
}

void KeyDecoder::mouseEvent(int code, int x, int y, bool release) {
  if (code < 0 || (code & 128)) return;  // extra buttons
  std::uint8_t shift = 0;
  if (code & 4) shift |= kbShift;
  if (code & 8) shift |= kbAltShift;
  if (code & 16) shift |= kbCtrlShift;
  if (code & 64) {
    // The wheel: buttons 64 (up) and 65 (down) report one notch each, with
    // no release; the sideways buttons and motion are not used.
    int button = code & 3;
    if (release || (code & 32) || button > 1) return;
    Event ev = Event::wheelEvent(Point{x < 0 ? 0 : x, y < 0 ? 0 : y}, button == 0 ? -1 : 1, mouseButtons_);
    ev.mouse.shiftState = shift;
    events_.push_back(ev);
    return;
  }
  int button = code & 3;
  std::uint8_t mask = button == 0 ? mbLeftButton : button == 2 ? mbRightButton : 0;
  std::uint16_t what = evNothing;
  if (code & 32) {
    mouseButtons_ |= mask;
    what = evMouseMove;
  } else if (release) {
    // X10 reports do not say which button went up: then all did.
    if (button == 1) return;
    mouseButtons_ = button == 3 ? 0 : static_cast<std::uint8_t>(mouseButtons_ & ~mask);
    what = evMouseUp;
  } else {
    if (mask == 0) return;
    mouseButtons_ |= mask;
    what = evMouseDown;
  }
  Event ev = Event::mouseEvent(what, Point{x < 0 ? 0 : x, y < 0 ? 0 : y}, mouseButtons_);
  ev.mouse.shiftState = shift;
  events_.push_back(ev);
}

}  // namespace ui
