/*
 * Runs the UTF-8 decoder over a table of byte strings and compares the code and length it reports
 * for the first character. Well-formed input must give the code point and its byte count.
 * Malformed input must give InvalidByte of the first byte with length 1, however many bytes the
 * broken sequence has.
 */
#include "regex/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(Utf8Test, DecodesValidSequencesAndStopsAtInvalidBytes) {
  struct Case {
    const char* what;
    // The NUL case passes an explicit length, because a view made from a plain literal ends at the
    // first zero byte and would be empty.
    std::string_view bytes;
    regex::Character code;
    int length;
  };
  const Case cases[] = {
      {"ASCII", "A", 'A', 1},
      {"NUL", std::string_view("\0", 1), 0, 1},
      {"two bytes", "\xc3\xa9", 0xE9, 2},
      {"lowest two-byte", "\xc2\x80", 0x80, 2},
      {"three bytes", "\xe2\x82\xac", 0x20AC, 3},
      {"four bytes", "\xf0\x9d\x84\x9e", 0x1D11E, 4},
      {"highest code point", "\xf4\x8f\xbf\xbf", 0x10FFFF, 4},
      {"only the first character", "ab", 'a', 1},
      {"continuation byte alone", "\x80", regex::InvalidByte(0x80), 1},
      {"overlong two-byte", "\xc0\xaf", regex::InvalidByte(0xC0), 1},
      {"overlong three-byte", "\xe0\x80\xaf", regex::InvalidByte(0xE0), 1},
      {"overlong four-byte", "\xf0\x80\x80\xaf", regex::InvalidByte(0xF0), 1},
      {"surrogate", "\xed\xa0\x80", regex::InvalidByte(0xED), 1},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", regex::InvalidByte(0xF4), 1},
      {"no such lead byte", "\xf5\x80\x80\x80", regex::InvalidByte(0xF5), 1},
      {"cut short", "\xe2\x82", regex::InvalidByte(0xE2), 1},
      {"interrupted", "\xe2\x82" "A", regex::InvalidByte(0xE2), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    regex::DecodedCharacter decoded =
        regex::DecodeUtf8(std::span(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()));
    EXPECT_EQ(decoded.code, c.code);
    EXPECT_EQ(decoded.length, c.length);
  }
}

}  // namespace
