#include "xrefseq/xref_key.h"

#include <algorithm>

namespace xrefseq {

namespace {

constexpr unsigned char kCaseBit = 0x20;

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

unsigned char WithoutCase(char c) { return Byte(c) & static_cast<unsigned char>(~kCaseBit); }

}  // namespace

XRefKey KeyOfLine(std::string_view line, const Markup& markup) {
  std::size_t begin = line.find(markup.BegXRef);
  if (begin == std::string_view::npos) return XRefKey{};
  std::string_view rest = line.substr(begin + 1);
  const char ends[] = {markup.EndXRef, markup.AliasCh};
  std::string_view text = rest.substr(0, rest.find_first_of(std::string_view(ends, 2)));
  bool backslash = !text.empty() && text.front() == '\\';
  if (backslash) text.remove_prefix(1);
  return XRefKey{true, text, backslash};
}

bool KeyBefore(const XRefKey& a, const XRefKey& b) {
  std::size_t common = std::min(a.text.size(), b.text.size());
  for (std::size_t i = 0; i < common; ++i) {
    unsigned char left = WithoutCase(a.text[i]);
    unsigned char right = WithoutCase(b.text[i]);
    if (left != right) return left < right;
  }
  if (a.text.size() != b.text.size()) return a.text.size() < b.text.size();
  if (!a.text.empty() && a.text.front() != b.text.front()) return Byte(a.text.front()) < Byte(b.text.front());
  // A plain key goes before its backslash form whatever its first byte is;
  // counting the backslash as 0x7F would reverse that for bytes above it.
  return !a.backslash && b.backslash;
}

}  // namespace xrefseq
