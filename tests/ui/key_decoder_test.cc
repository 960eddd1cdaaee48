/*
 * Feeds terminal bytes to the key decoder and checks the events that come out: keys, text, mouse
 * reports, wheel notches and pastes. Most tests go through tables of byte strings and expected
 * results, decoded by a fresh decoder that is fed, timed out and then drained. Many of them run
 * twice, in one piece and byte by byte, because a read may end anywhere inside a sequence and the
 * events must be the same. Tests of what a decoder remembers, such as held mouse buttons or an
 * open paste, keep one decoder over several feeds. The last ones feed broken and random input and
 * check that the keys after it still come out right.
 */
#include "ui/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace ui {
namespace {

// Takes events until next reports that none is left. Bytes still waiting for the rest of a
// sequence stay in the decoder, so a test can go on feeding it.
std::vector<Event> Drain(KeyDecoder& d) {
  std::vector<Event> out;
  Event ev;
  while (d.next(ev)) out.push_back(ev);
  return out;
}

// Feeds the bytes in one piece, then lets the escape timeout pass.
std::vector<Event> Decode(const std::string& bytes, unsigned char backspaceByte = 0x7F) {
  // The order matters: the Backspace byte has to be set before the bytes it applies to are fed,
  // and the timeout comes last, to settle an unfinished escape such as a lone Esc.
  KeyDecoder d;
  d.setBackspaceByte(backspaceByte);
  d.feed(bytes);
  d.timeout();
  return Drain(d);
}

// Feeds the bytes one at a time, as a slow line would deliver them.
std::vector<Event> DecodeBytewise(const std::string& bytes) {
  KeyDecoder d;
  // The timeout comes once, after the last byte, so the pieces of a sequence are joined and not
  // taken for an Esc followed by letters.
  for (char c : bytes) d.feed(std::string_view(&c, 1));
  d.timeout();
  return Drain(d);
}

// Names a case in failure messages: Esc [ A reads as <1B>[A, and a space as <20>.
std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[8];
  // Unsigned, so that a byte from 0x80 up prints as two digits; a negative char would be widened
  // and overflow the pattern.
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, c >= 0x21 && c < 0x7F ? "%c" : "<%02X>", c);
    out += buf;
  }
  return out;
}

struct KeyCase {
  const char* bytes;
  KeyCode code;
  std::uint8_t shift;
};

// The shift state expected follows the modifier parameter, which is 1 plus a sum of bits: 1 for
// Shift, 2 for Alt, 4 for Ctrl, 8 for Meta. So 5 is Ctrl, 6 is Ctrl with Shift, and 9 is Meta,
// which the table expects as Alt.
constexpr std::uint8_t C = kbCtrlShift, A = kbAltShift, S = kbShift;

// Every key the menus, the status line and the editor bind, in the forms
// xterm and tmux (xterm-keys on) send them.
const KeyCase kBoundKeys[] = {
    // Function keys: SS3 and VT220 forms.
    {"\x1bOP", kbF1, 0}, {"\x1b[11~", kbF1, 0}, {"\x1bOQ", kbF2, 0}, {"\x1b[12~", kbF2, 0},
    {"\x1bOR", kbF3, 0}, {"\x1b[13~", kbF3, 0}, {"\x1bOS", kbF4, 0}, {"\x1b[14~", kbF4, 0},
    {"\x1b[15~", kbF5, 0}, {"\x1b[17~", kbF6, 0}, {"\x1b[18~", kbF7, 0}, {"\x1b[19~", kbF8, 0},
    {"\x1b[20~", kbF9, 0}, {"\x1b[21~", kbF10, 0},
    // Shift-, Ctrl- and Alt-function keys.
    {"\x1b[1;2P", kbShiftF1, S}, {"\x1bO2P", kbShiftF1, S}, {"\x1b[1;2Q", kbShiftF2, S},
    {"\x1b[1;2R", kbShiftF3, S}, {"\x1b[1;2S", kbShiftF4, S}, {"\x1b[15;2~", kbShiftF5, S},
    {"\x1b[17;2~", kbShiftF6, S}, {"\x1b[21;2~", kbShiftF10, S},
    {"\x1b[1;5P", kbCtrlF1, C}, {"\x1b[1;5R", kbCtrlF3, C}, {"\x1b[15;5~", kbCtrlF5, C},
    {"\x1b[17;5~", kbCtrlF6, C}, {"\x1b[20;5~", kbCtrlF9, C},
    {"\x1b[1;3R", kbAltF3, A}, {"\x1b[1;3S", kbAltF4, A}, {"\x1b[15;3~", kbAltF5, A},
    {"\x1b[20;3~", kbAltF9, A}, {"\x1b[1;9R", kbAltF3, A},
    // Alt keys of the menus and window selection.
    {"\x1bx", kbAltX, A}, {"\x1bX", kbAltX, A | S}, {"\x1b" "0", kbAlt0, A},
    {"\x1b" "1", kbAlt1, A}, {"\x1b" "9", kbAlt9, A},
    // Editing keys with Ctrl and Shift.
    {"\x1b[2~", kbIns, 0}, {"\x1b[3~", kbDel, 0}, {"\x1b[2;2~", kbShiftIns, S},
    {"\x1b[2;5~", kbCtrlIns, C}, {"\x1b[3;2~", kbShiftDel, S}, {"\x1b[3;5~", kbCtrlDel, C},
    // Cursor keys in normal and application mode, with Ctrl and Shift.
    {"\x1b[A", kbUp, 0}, {"\x1bOA", kbUp, 0}, {"\x1b[B", kbDown, 0}, {"\x1bOB", kbDown, 0},
    {"\x1b[C", kbRight, 0}, {"\x1bOC", kbRight, 0}, {"\x1b[D", kbLeft, 0},
    {"\x1bOD", kbLeft, 0}, {"\x1b[1;5D", kbCtrlLeft, C}, {"\x1b[1;5C", kbCtrlRight, C},
    {"\x1b[1;2B", kbDown, S}, {"\x1b[1;2D", kbLeft, S}, {"\x1b[1;6D", kbCtrlLeft, C | S},
    {"\x1b[H", kbHome, 0}, {"\x1b[1~", kbHome, 0}, {"\x1bOH", kbHome, 0}, {"\x1b[7~", kbHome, 0},
    {"\x1b[F", kbEnd, 0}, {"\x1b[4~", kbEnd, 0}, {"\x1bOF", kbEnd, 0}, {"\x1b[8~", kbEnd, 0},
    {"\x1b[1;2H", kbHome, S}, {"\x1b[1;5H", kbCtrlHome, C}, {"\x1b[1;5F", kbCtrlEnd, C},
    {"\x1b[5~", kbPgUp, 0}, {"\x1b[6~", kbPgDn, 0}, {"\x1b[5;5~", kbCtrlPgUp, C},
    {"\x1b[6;5~", kbCtrlPgDn, C}, {"\x1b[6;2~", kbPgDn, S},
    // Tab, Enter, Esc, Backspace and their relatives.
    {"\t", kbTab, 0}, {"\x1b[Z", kbShiftTab, S}, {"\r", kbEnter, 0}, {"\n", kbCtrlJ, C},
    {"\x1b", kbEsc, 0}, {"\x7f", kbBack, 0}, {"\x08", kbCtrlH, C}, {" ", kbSpace, 0},
    {"\x1b[127;5u", kbCtrlBack, C}, {"\x1b[27;5;127~", kbCtrlBack, C},
    {"\x1b\x7f", kbCtrlBack, A}, {"\x1b[13;5u", kbCtrlEnter, C}, {"\x1b[27;5;13~", kbCtrlEnter, C},
    {"\x1b[27u", kbEsc, 0},
    // Keys reported by terminals that tell modified keys apart.
    {"\x1b[97;5u", kbCtrlA, C}, {"\x1b[27;5;104~", kbCtrlH, C}, {"\x1b[27;3;120~", kbAltX, A},
    {"\x1b[49;3u", kbAlt1, A}, {"\x1b[97;2u", 0x1E41, S},
    // Characters after a prefix key, in either case.
    {"a", 0x1E61, 0}, {"A", 0x1E41, 0}, {"f", 0x2166, 0}, {"F", 0x2146, 0}, {"[", 0x1A5B, 0},
    {"]", 0x1B5D, 0}, {"0", 0x0B30, 0}, {"9", 0x0A39, 0},
};

TEST(KeyDecoder, DecodesEveryBoundKey) {
  for (const KeyCase& k : kBoundKeys) {
    SCOPED_TRACE(Hex(k.bytes));
    // Whole and byte by byte, the same single event is required.
    for (const auto& events : {Decode(k.bytes), DecodeBytewise(k.bytes)}) {
      // An assertion that stops the test, since the lines below read the first event.
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].what, evKeyDown);
      EXPECT_EQ(events[0].key.keyCode, k.code) << std::hex << events[0].key.keyCode;
      EXPECT_EQ(events[0].key.shiftState, k.shift);
    }
  }
}

// Byte b stands for the b-th letter, so 1 is Ctrl-A and 26 is Ctrl-Z. Two bytes are taken as keys
// of their own, 9 as Tab and 13 as Enter, and these carry no Ctrl state. Byte 8 is Ctrl-H here
// because Decode sets Backspace to 0x7F.
TEST(KeyDecoder, ControlBytesAreCtrlLetters) {
  const KeyCode letters[26] = {kbCtrlA, kbCtrlB, kbCtrlC, kbCtrlD, kbCtrlE, kbCtrlF, kbCtrlG,
                               kbCtrlH, kbTab,   kbCtrlJ, kbCtrlK, kbCtrlL, kbEnter, kbCtrlN,
                               kbCtrlO, kbCtrlP, kbCtrlQ, kbCtrlR, kbCtrlS, kbCtrlT, kbCtrlU,
                               kbCtrlV, kbCtrlW, kbCtrlX, kbCtrlY, kbCtrlZ};
  for (int b = 1; b <= 26; ++b) {
    SCOPED_TRACE(b);
    auto events = Decode(std::string(1, static_cast<char>(b)));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.keyCode, letters[b - 1]);
    bool plain = b == 9 || b == 13;
    EXPECT_EQ(events[0].key.shiftState, plain ? 0 : kbCtrlShift);
    // No character goes with a control key, so code that inserts text by this field has nothing to
    // insert.
    EXPECT_EQ(events[0].key.ch, U'\0');
  }
}

// Checks the decoder together with the two conversion functions, which must be inverse to each
// other: 'a' gives kbAltA, and kbAltA gives back 'A', in upper case. Digits come back unchanged.
TEST(KeyDecoder, AltLettersAndDigits) {
  const KeyCode letters[26] = {kbAltA, kbAltB, kbAltC, kbAltD, kbAltE, kbAltF, kbAltG,
                               kbAltH, kbAltI, kbAltJ, kbAltK, kbAltL, kbAltM, kbAltN,
                               kbAltO, kbAltP, kbAltQ, kbAltR, kbAltS, kbAltT, kbAltU,
                               kbAltV, kbAltW, kbAltX, kbAltY, kbAltZ};
  const KeyCode digits[10] = {kbAlt0, kbAlt1, kbAlt2, kbAlt3, kbAlt4,
                              kbAlt5, kbAlt6, kbAlt7, kbAlt8, kbAlt9};
  for (int i = 0; i < 26; ++i) {
    char c = static_cast<char>('a' + i);
    SCOPED_TRACE(c);
    auto events = Decode(std::string("\x1b") + c);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.keyCode, letters[i]);
    EXPECT_EQ(events[0].key.ch, U'\0');
    EXPECT_EQ(altCodeOf(c), letters[i]);
    EXPECT_EQ(charOfAltCode(letters[i]), 'A' + i);
  }
  for (int i = 0; i < 10; ++i) {
    char c = static_cast<char>('0' + i);
    auto events = Decode(std::string("\x1b") + c);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.keyCode, digits[i]);
    EXPECT_EQ(altCodeOf(c), digits[i]);
    EXPECT_EQ(charOfAltCode(digits[i]), c);
  }
  // Zero is the answer in both directions when there is no match: a character without an Alt code,
  // or a key that is no Alt key.
  EXPECT_EQ(altCodeOf('#'), 0);
  EXPECT_EQ(charOfAltCode(kbF1), 0);
  EXPECT_EQ(Decode("\x1b-")[0].key.keyCode, kbAltMinus);
  EXPECT_EQ(Decode("\x1b=")[0].key.keyCode, kbAltEqual);
}

// The low byte of a code is the character and the high byte the key it sits on, so 'a' and 'A' are
// 0x1E61 and 0x1E41, and '1' and '!' share 0x02. A character off the US layout has a zero high
// byte, and one that does not fit in a byte gives 0 altogether.
TEST(KeyDecoder, UsLayoutCodesOfCharacters) {
  const std::pair<char32_t, KeyCode> cases[] = {
      {U'a', 0x1E61}, {U'A', 0x1E41}, {U'1', 0x0231}, {U'!', 0x0221}, {U' ', 0x3920},
      {U'z', 0x2C7A}, {U'~', 0x297E}, {U'`', 0x2960}, {U'\\', 0x2B5C}, {U'|', 0x2B7C},
      {U'/', 0x352F}, {U'?', 0x353F}, {U'=', 0x0D3D}, {U'"', 0x2822}, {U'{', 0x1A7B},
      {U'\u00e9', 0x00E9}, {U'\u20ac', 0x0000},
  };
  for (auto [c, code] : cases) EXPECT_EQ(keyCodeOfChar(c), code) << std::hex << unsigned(c);
}

// The key code cannot hold a character above 0xFF, so the euro sign and the emoji come with code 0
// and are told apart by ch alone. Code that handles text must therefore read ch and not take code
// 0 for no key.
TEST(KeyDecoder, TextCarriesItsCharacter) {
  struct TextCase {
    std::string bytes;
    KeyCode code;
    char32_t ch;
  };
  const TextCase cases[] = {
      {"a", 0x1E61, U'a'},
      {"~", 0x297E, U'~'},
      {"\xc3\xa9", 0x00E9, U'\u00e9'},
      {"\xe2\x82\xac", 0x0000, U'\u20ac'},
      {"\xf0\x9f\x98\x80", 0x0000, U'\U0001F600'},
      {"\x1b\xc3\xa9", 0x00E9, U'\u00e9'},  // Alt with a non-ASCII letter keeps it
  };
  for (const TextCase& t : cases) {
    SCOPED_TRACE(Hex(t.bytes));
    for (const auto& events : {Decode(t.bytes), DecodeBytewise(t.bytes)}) {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].key.keyCode, t.code);
      EXPECT_EQ(events[0].key.ch, t.ch);
    }
  }
}

TEST(KeyDecoder, BackspaceSendingBs) {
  // A terminal whose Backspace sends BS sends DEL for Ctrl-Backspace.
  EXPECT_EQ(Decode("\x08", 0x08)[0].key.keyCode, kbBack);
  // With Backspace set to 0x08, the byte 0x7F changes its meaning from Backspace to
  // Ctrl-Backspace, and the Ctrl state is reported with it.
  EXPECT_EQ(Decode("\x7f", 0x08)[0].key.keyCode, kbCtrlBack);
  EXPECT_EQ(Decode("\x7f", 0x08)[0].key.shiftState, kbCtrlShift);
}

TEST(KeyDecoder, EscapeWaitsForTimeout) {
  KeyDecoder d;
  d.feed("\x1b");
  // A lone Esc byte may be the key or the start of a sequence, so the decoder holds it back and
  // says that it waits; the timeout decides for the key.
  EXPECT_TRUE(d.pending());
  EXPECT_FALSE(d.hasEvent());
  d.timeout();
  auto events = Drain(d);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key.keyCode, kbEsc);
  EXPECT_FALSE(d.pending());

  // Two Escs in a row: the first is known at once, the second after the wait.
  d.feed("\x1b\x1b");
  // The second Esc shows that the first began no sequence, so one event comes out, while the
  // second waits in its turn.
  EXPECT_EQ(Drain(d).size(), 1u);
  EXPECT_TRUE(d.pending());
  d.timeout();
  EXPECT_EQ(Drain(d).size(), 1u);

  // ESC O alone is Alt-O; followed by a control byte too.
  EXPECT_EQ(Decode("\x1bO")[0].key.keyCode, kbAltO);
  // ESC O normally opens a function key sequence, but a control byte cannot continue it. The
  // decoder gives up the sequence, reports Alt-O and decodes the byte by itself as Ctrl-A.
  auto altO = Decode("\x1bO\x01");
  ASSERT_EQ(altO.size(), 2u);
  EXPECT_EQ(altO[0].key.keyCode, kbAltO);
  EXPECT_EQ(altO[1].key.keyCode, kbCtrlA);
}

// Each sequence must end exactly where the next begins, with nothing between them: a byte too many
// or too few would change the codes that follow.
TEST(KeyDecoder, SequencesOfSeveralKeysInOneChunk) {
  auto events = Decode("ab\x1b[A\x1b[1;5D\x1bx\x10\x0c\xc3\xa9\x1b[<0;3;4M");
  std::vector<KeyCode> codes;
  // The mouse report at the end has no key code, so 0xFFFF stands for it and keeps its place in
  // the order.
  for (const Event& e : events) codes.push_back(e.what == evKeyDown ? e.key.keyCode : 0xFFFF);
  EXPECT_EQ(codes, (std::vector<KeyCode>{0x1E61, 0x3062, kbUp, kbCtrlLeft, kbAltX, kbCtrlP,
                                         kbCtrlL, 0x00E9, 0xFFFF}));
}

struct MouseCase {
  const char* bytes;
  std::uint16_t what;
  Point where;
  std::uint8_t buttons;
  std::uint8_t shift;
};

// Reports count columns and rows from 1, events from 0, so 10;5 becomes {9, 4}. Added to the
// button number, 4 means Shift, 16 Ctrl and 32 movement. The rows build on each other: left goes
// down, right joins it, left is released and leaves right, then right is released and leaves none.
// In the older form each value has 32 added: '#' is 35, so button 3, a release that does not say
// which button, and after it none is held.
TEST(KeyDecoder, MouseReports) {
  const MouseCase cases[] = {
      {"\x1b[<0;10;5M", evMouseDown, {9, 4}, mbLeftButton, 0},
      {"\x1b[<32;11;5M", evMouseMove, {10, 4}, mbLeftButton, 0},
      {"\x1b[<2;1;1M", evMouseDown, {0, 0}, mbLeftButton | mbRightButton, 0},
      {"\x1b[<0;11;5m", evMouseUp, {10, 4}, mbRightButton, 0},
      {"\x1b[<2;12;5m", evMouseUp, {11, 4}, 0, 0},
      {"\x1b[<16;80;25M", evMouseDown, {79, 24}, mbLeftButton, kbCtrlShift},
      {"\x1b[<4;1;1m", evMouseUp, {0, 0}, 0, kbShift},
      {"\x1b[M !!", evMouseDown, {0, 0}, mbLeftButton, 0},
      {"\x1b[M#\"#", evMouseUp, {1, 2}, 0, 0},
  };
  KeyDecoder d;  // one decoder: the held buttons carry from report to report
  for (const MouseCase& m : cases) {
    SCOPED_TRACE(Hex(m.bytes));
    // No timeout is needed, as a mouse report is complete with its last byte.
    d.feed(m.bytes);
    auto events = Drain(d);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].what, m.what);
    EXPECT_EQ(events[0].mouse.where, m.where);
    EXPECT_EQ(events[0].mouse.buttons, m.buttons);
    EXPECT_EQ(events[0].mouse.shiftState, m.shift);
    EXPECT_FALSE(events[0].mouse.doubleClick);
  }
  // The middle button and the sideways wheel are ignored.
  for (const char* ignored : {"\x1b[<66;5;5M", "\x1b[<67;5;5M", "\x1b[<96;5;5M", "\x1b[<1;5;5M",
                              "\x1b[<1;5;5m", "\x1b[<64;5;5m"}) {
    // Nothing may be queued, not even an event without buttons, for a middle click or its release.
    d.feed(ignored);
    EXPECT_FALSE(d.hasEvent()) << Hex(ignored);
  }
}

// Button 64 is a notch up, expected as -1, and 65 one down, expected as 1. Modifiers add to them
// as they do to buttons: 81 is 65 + 16, a notch down with Ctrl. In the older form 'a' is 97 = 32 +
// 65, and '#' and '"' give column 35 - 33 = 2 and row 34 - 33 = 1.
TEST(KeyDecoder, WheelNotches) {
  struct WheelCase {
    const char* bytes;
    int wheel;
    Point where;
    std::uint8_t shift;
  };
  const WheelCase cases[] = {
      {"\x1b[<64;10;5M", -1, {9, 4}, 0},
      {"\x1b[<65;10;5M", 1, {9, 4}, 0},
      {"\x1b[<81;1;1M", 1, {0, 0}, kbCtrlShift},
      {"\x1b[M`!!", -1, {0, 0}, 0},  // X10 form: 96 = 32 + 64
      {"\x1b[Ma#\"", 1, {2, 1}, 0},
  };
  for (const WheelCase& w : cases) {
    SCOPED_TRACE(Hex(w.bytes));
    for (const auto& events : {Decode(w.bytes), DecodeBytewise(w.bytes)}) {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].what, evMouseWheel);
      EXPECT_EQ(events[0].mouse.wheel, w.wheel);
      EXPECT_EQ(events[0].mouse.where, w.where);
      EXPECT_EQ(events[0].mouse.shiftState, w.shift);
    }
  }
}

// A paste comes out as one event with the bytes between the markers,
// whatever the keys inside would have meant.
TEST(KeyDecoder, BracketedPaste) {
  // Line ends are the one thing changed in a paste: CR and CR LF both become a single LF. Other
  // bytes stay as they are, even those that form no valid UTF-8, and so does the start of an end
  // marker that is not completed. An empty paste gives no event. Pastes and keys are collected in
  // separate lists, so their order relative to each other is not checked here.
  struct PasteCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> pastes;  // the pasted texts, in order
    std::vector<KeyCode> keys;        // the keys around them
  };
  const PasteCase cases[] = {
      {"indented block", "\x1b[200~\\begin{itemize}\r  \\item a\r\\end{itemize}\r\x1b[201~",
       {"\\begin{itemize}\n  \\item a\n\\end{itemize}\n"}, {}},
      {"keys around", "x\x1b[200~y\x1b[201~z", {"y"}, {0x2D78, 0x2C7A}},
      {"CR LF and LF", "\x1b[200~a\r\nb\nc\r\x1b[201~", {"a\nb\nc\n"}, {}},
      {"control keys and escapes inside", "\x1b[200~\x11\x0b\x1b[A\x1b\t\x1b[201~",
       {"\x11\x0b\x1b[A\x1b\t"}, {}},
      {"a false end marker inside", "\x1b[200~a\x1b[201b\x1b[20\x1b[201~", {"a\x1b[201b\x1b[20"}, {}},
      {"bytes as they are", "\x1b[200~\xff\xc3\xa9\x1b[201~", {"\xff\xc3\xa9"}, {}},
      {"two pastes", "\x1b[200~a\x1b[201~\x1b[200~b\x1b[201~", {"a", "b"}, {}},
      {"an empty paste", "\x1b[200~\x1b[201~x", {}, {0x2D78}},
      {"no end marker: ends at the timeout", "\x1b[200~abc\x1b[20", {"abc\x1b[20"}, {}},
  };
  for (const PasteCase& t : cases) {
    SCOPED_TRACE(t.name);
    for (const auto& events : {Decode(t.bytes), DecodeBytewise(t.bytes)}) {
      std::vector<std::string> pastes;
      std::vector<KeyCode> keys;
      for (const Event& e : events) {
        if (e.what == evPaste) {
          // Checked before the text is read through the pointer.
          ASSERT_NE(e.text, nullptr);
          pastes.push_back(*e.text);
        } else {
          keys.push_back(e.key.keyCode);
        }
      }
      EXPECT_EQ(pastes, t.pastes);
      EXPECT_EQ(keys, t.keys);
    }
  }
}

// While a paste is open the decoder reports it through pending and inPaste but gives out no event,
// however much text has arrived.
TEST(KeyDecoder, PasteWaitsForItsEndAcrossReads) {
  KeyDecoder d;
  d.feed("\x1b[200~first\r");
  EXPECT_TRUE(d.pending());
  EXPECT_TRUE(d.inPaste());
  EXPECT_FALSE(d.hasEvent());
  d.feed("second\x1b");  // the end marker cut by the read
  d.feed("[201");
  EXPECT_FALSE(d.hasEvent());
  // The last byte of the marker ends the paste, and the x in the same piece must already be
  // decoded as a key.
  d.feed("~x");
  auto events = Drain(d);
  ASSERT_EQ(events.size(), 2u);
  ASSERT_EQ(events[0].what, evPaste);
  EXPECT_EQ(*events[0].text, "first\nsecond");
  EXPECT_EQ(events[1].key.keyCode, 0x2D78);
  EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, HugePasteIsCutAtItsLimit) {
  KeyDecoder d;
  d.feed("\x1b[200~");
  const std::string chunk(1 << 20, 'a');
  std::size_t fed = 0;
  // Runs until more than the limit has been fed, so the text has to be cut whatever the limit is.
  while (fed <= KeyDecoder::kMaxPaste) {
    d.feed(chunk);
    fed += chunk.size();
  }
  // The end marker must still be recognised after the text was cut; otherwise the b would be taken
  // as part of the paste.
  d.feed("\x1b[201~b");
  auto events = Drain(d);
  ASSERT_EQ(events.size(), 2u);
  ASSERT_EQ(events[0].what, evPaste);
  // Exactly the limit is kept, and what came beyond it is dropped without a second paste event.
  EXPECT_EQ(events[0].text->size(), KeyDecoder::kMaxPaste);
  EXPECT_EQ(events[1].key.keyCode, 0x3062);
}

// Terminals that tell modified keys apart report Ctrl with punctuation as
// the control character it sends alone.
TEST(KeyDecoder, CtrlPunctuationFromModifiedKeys) {
  // Both report forms are covered: 27;5;91~ and 91;5u are each Ctrl with character 91, '['. The
  // result is the key of the control character, here Esc, with the Ctrl state kept, which sets it
  // apart from a plain Esc. Several characters share one result: '3' also gives Esc, '7' the same
  // as '/', 'm' gives Enter and 'i' Tab.
  const KeyCase cases[] = {
      {"\x1b[27;5;32~", kbCtrlAt, C}, {"\x1b[32;5u", kbCtrlAt, C}, {"\x1b[64;5u", kbCtrlAt, C},
      {"\x1b[27;5;91~", kbEsc, C},    {"\x1b[91;5u", kbEsc, C},    {"\x1b[92;5u", 0x2B1C, C},
      {"\x1b[93;5u", 0x1B1D, C},       {"\x1b[27;5;47~", 0x0C1F, C}, {"\x1b[27;5;127~", kbCtrlBack, C},
      {"\x1b[27;5;8~", kbCtrlBack, C},  {"\x1b[51;5u", kbEsc, C},     {"\x1b[55;5u", 0x0C1F, C},
      {"\x1b[109;5u", kbEnter, C},     {"\x1b[27;5;105~", kbTab, C},
  };
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(Hex(k.bytes));
    auto events = Decode(k.bytes);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.keyCode, k.code) << std::hex << events[0].key.keyCode;
    EXPECT_EQ(events[0].key.shiftState, k.shift);
  }
}

// These numbers lie in a range of their own and must not be taken for characters. Keypad digits
// give the codes of the main digits, so 57399 is the same as typing 0, and the keypad's arrows and
// Enter combine with modifiers as the main ones do: 57414 with modifier 5 is Ctrl-Enter.
TEST(KeyDecoder, KittyKeypadNumbersAreKeypadKeys) {
  const KeyCase cases[] = {
      {"\x1b[57399u", 0x0B30, 0},      {"\x1b[57408u", 0x0A39, 0},  {"\x1b[57409u", keyCodeOfChar('.'), 0},
      {"\x1b[57413u", keyCodeOfChar('+'), 0}, {"\x1b[57414u", kbEnter, 0}, {"\x1b[57414;5u", kbCtrlEnter, C},
      {"\x1b[57417u", kbLeft, 0},      {"\x1b[57419;2u", kbUp, S},  {"\x1b[57422u", kbPgDn, 0},
      {"\x1b[57424;5u", kbCtrlEnd, C}, {"\x1b[57426u", kbDel, 0},
  };
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(Hex(k.bytes));
    auto events = Decode(k.bytes);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.keyCode, k.code) << std::hex << events[0].key.keyCode;
    EXPECT_EQ(events[0].key.shiftState, k.shift);
  }
}

// The first reply, about the terminal's attributes, does not count. The second does even with
// flags 0, since answering at all shows that the terminal knows the protocol. Neither reply may
// come out as a key.
TEST(KeyDecoder, KittyProtocolReplyIsNoted) {
  KeyDecoder d;
  d.feed("\x1b[?1;2c");
  EXPECT_FALSE(d.kittyKeysReported());
  d.feed("\x1b[?0u");
  EXPECT_TRUE(d.kittyKeysReported());
  EXPECT_FALSE(d.hasEvent());
}

TEST(KeyDecoder, BrokenInputIsDroppedWithoutLosingWhatFollows) {
  struct BrokenCase {
    std::string bytes;
    std::vector<KeyCode> codes;  // what must come out
  };
  // Far longer than any real parameter; the decoder has to skip all of it up to the final byte
  // instead of letting the remaining digits out as typed text.
  const std::string longParameter = "\x1b[" + std::string(500, '1') + "~";
  // Two rules show here. A sequence that is complete but makes no sense is dropped whole, and the
  // b after it is decoded. A sequence cut short by a control byte or an Esc is dropped too, but
  // the byte that cut it counts: after 1;5 the byte 0x01 is Ctrl-A, and an Esc starts the next
  // sequence.
  const BrokenCase cases[] = {
      {"\x1b[1;5\x01", {kbCtrlA}},            // cut short by a control byte
      {"\x1b[1;5\x1b[A", {kbUp}},             // cut short by the next sequence
      {"\x1b[", {}},                          // truncated, then the timeout
      {"\x1b[12", {}},
      {"\x1b[<0;5", {}},
      {"\x1b[M!", {}},
      {"\xc3", {}},                           // half a UTF-8 character
      {"\xc3x", {0x2D78}},
      {"\xff\xfe" "b", {0x3062}},             // bytes that start no character
      {"\xc0\xaf" "b", {0x3062}},             // an overlong form
      {"\xed\xa0\x80" "b", {0x3062}},         // a surrogate
      {"\x1b[57441;5u\x1b[0u\x1b[55296u" "b", {0x3062}},  // no such keys
      {"\x1b[?1;2c\x1b[I\x1b[201~\x1b[?1u" "b", {0x3062}},  // replies and markers, not keys
      {"\x1b[99999999999;5D" "b", {0x3062}},  // a parameter out of range
      {"\x1b[1;2;3;4;5;6A" "b", {0x3062}},    // too many parameters
      {"\x1b[<0;99999;1M" "b", {0x3062}},
      {longParameter + "b", {0x3062}},        // over-long: skipped to its end
      {"\x1b[" + std::string(500, '1') + "\x02", {kbCtrlB}},
  };
  for (const BrokenCase& t : cases) {
    // Cut to 40 bytes, as the over-long cases would fill the message with digits.
    SCOPED_TRACE(Hex(t.bytes.substr(0, 40)));
    for (const auto& events : {Decode(t.bytes), DecodeBytewise(t.bytes)}) {
      std::vector<KeyCode> codes;
      for (const Event& e : events) codes.push_back(e.key.keyCode);
      EXPECT_EQ(codes, t.codes);
    }
  }
}

// Random input, made of bytes and of pieces of real sequences, must never
// crash or hang, and the decoder must come back to a clean state.
TEST(KeyDecoder, SurvivesRandomInput) {
  // Bytes drawn at random would seldom form a sequence, so whole pieces are mixed in, among them
  // both paste markers. The zero byte is built with a count because a literal "\0" would convert
  // to an empty string.
  const std::vector<std::string> pieces = {
      "\x1b", "[", "O", "<", "1", "5", ";", "~", "M", "m", "u", "A", "P", "27", ":",
      "\x7f", "\x08", "\xc3", "\xa9", "\xe2\x82", "\xff", std::string(1, '\0'), "x", "\r", "99999",
      "\x1b[200~", "\x1b[201~", "\x1b[<64;3;3M"};
  // A fixed seed gives the same input on every run, so a failure can be repeated.
  std::mt19937 rng(20240601);
  for (int round = 0; round < 200; ++round) {
    KeyDecoder d;
    for (int chunk = 0; chunk < 50; ++chunk) {
      std::string bytes;
      int n = static_cast<int>(rng() % 12) + 1;
      for (int i = 0; i < n; ++i) {
        if (rng() % 2)
          bytes += static_cast<char>(rng() % 256);
        else
          bytes += pieces[rng() % pieces.size()];
      }
      d.feed(bytes);
      // About one piece in four is followed by a timeout, so sequences are broken off at random
      // places as well as continued by the next piece.
      if (rng() % 4 == 0) d.timeout();
      Event ev;
      while (d.next(ev)) {
        ASSERT_TRUE(ev.what == evKeyDown || ev.what == evMouseDown || ev.what == evMouseUp ||
                    ev.what == evMouseMove || ev.what == evMouseWheel || ev.what == evPaste);
        if (ev.what == evPaste) {
          ASSERT_NE(ev.text, nullptr);
        }
        if (ev.what & (evMouse | evMouseWheel)) {
          // Reports count from 1, so a position of 0 in the input must not come out as -1.
          ASSERT_GE(ev.mouse.where.x, 0);
          ASSERT_GE(ev.mouse.where.y, 0);
        }
      }
    }
    // The round may end inside a sequence or an open paste. The timeout has to close either, and
    // draining removes what that produces before the check that nothing is pending.
    d.timeout();
    Drain(d);
    ASSERT_FALSE(d.pending());
    // A known key as a probe: if a byte or a mode were left from the random input, it would not
    // come out as exactly one Up.
    d.feed("\x1b[A");
    auto events = Drain(d);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.keyCode, kbUp);
  }
}

}  // namespace
}  // namespace ui
