/*
 * Holds a topic's text and references, breaks the text into lines for a given width and answers
 * questions about both. setWidth must run before lines or reference places are asked for: it fills
 * lineTable_ and, from that, refLines_, which the line and place queries read. Offsets in
 * lineTable_ count bytes over all paragraphs together, and locate turns such an offset into a
 * paragraph and a place in it. Reference offsets count from 1, hence the "- 1" wherever one meets
 * the text. read replaces the contents and drops the layout.
 */
#include "help/help_topic.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "ui/char_width.h"
#include "ui/screen.h"

namespace help {

namespace {

constexpr std::size_t kCrossRefSize = 5;

bool IsBreak(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '-'; }

std::size_t TextSize(const std::vector<HelpParagraph>& paragraphs) {
  std::size_t total = 0;
  for (const HelpParagraph& p : paragraphs) total += p.Text.size();
  return total;
}

}  // namespace

// The references must be in ascending order, though two may start at the same place. As previous
// starts at 1, an Offset of 0 is refused.
bool CrossRefsFitText(const std::vector<HelpParagraph>& paragraphs, const std::vector<CrossRef>& refs) {
  const std::size_t total = TextSize(paragraphs);
  std::size_t previous = 1;
  for (const CrossRef& ref : refs) {
    if (ref.Offset < previous) return false;
    // With 10 bytes of text, Offset 8 and Length 3 end at byte 10 and fit. Length 0 at Offset 11
    // also gives 10, so the second test is needed to refuse it.
    if (std::size_t{ref.Offset} + ref.Length - 1 > total || ref.Offset > total) return false;
    previous = ref.Offset;
  }
  return true;
}

// Returns the offset just past the line that begins at start, with its CR or break character
// included. Before the end of the text the result is always beyond start, which lets setWidth's
// loop finish.
std::size_t WrapLine(const HelpParagraph& paragraph, std::size_t start, int width) {
  const std::string_view text(paragraph.Text);
  if (start >= text.size()) return text.size();
  const std::string_view rest = text.substr(start, kMaxLineLength);

  // The line runs to its CR, or takes all there is.
  const std::size_t cr = rest.find(kLineEnd);
  const bool ended = cr != std::string_view::npos;
  const std::size_t next = start + (ended ? cr + 1 : rest.size());
  // Without a CR the last byte is left unmeasured, so the test below asks for "less than width":
  // "ab cd" measures 4 cells and fits width 5, but at width 4 it is cut after the blank, at 3.
  const std::size_t measured = ended ? cr : rest.size() - 1;
  if (!paragraph.Wrap || width < 0) return next;
  // The screen column of every byte: a character takes the cells the
  // screen gives it, however many bytes it has.
  std::vector<int> column(measured + 1, 0);
  int cells = 0;
  for (std::size_t pos = 0; pos < measured;) {
    char32_t c = 0;
    int length = ui::decodeUtf8Char(rest.substr(pos, measured - pos), c);
    // A byte that does not decode is taken as a character of its own, so the loop still moves on.
    if (length <= 0) {
      c = static_cast<unsigned char>(rest[pos]);
      length = 1;
    }
    for (int i = 0; i < length; ++i) column[pos + static_cast<std::size_t>(i)] = cells;
    cells += ui::CharacterCells(c);
    pos += static_cast<std::size_t>(length);
  }
  column[measured] = cells;
  if (cells < width) return next;

  // Backwards for a break: the last one below the width, else the leftmost
  // one found beyond it.
  std::size_t breakAt = 0;
  // When measured is 0, pos wraps round to a huge value, and "pos < measured" ends the loop before
  // it reads anything. Byte 0 is not tried, so a breakAt of 0 can mean that no break was found.
  for (std::size_t pos = measured - 1; pos >= 1 && pos < measured; --pos) {
    if (!IsBreak(rest[pos])) continue;
    breakAt = pos;
    if (column[pos] < width) break;
  }
  if (breakAt == 0) return next;
  return start + breakAt + 1;
}

HelpTopic::HelpTopic(std::vector<HelpParagraph> paragraphs, std::vector<CrossRef> refs)
    : paragraphs_(std::move(paragraphs)), refs_(std::move(refs)) {}

void HelpTopic::setWidth(int width) {
  // Width 0 is allowed: no column lies below it, so a wrapped line ends after the leftmost break
  // the search finds, or runs on if there is none.
  width = std::max(width, 0);
  if (laidOut_ && width == width_) return;
  width_ = width;
  laidOut_ = true;

  // Entry k is the end of line k and entry 0 the start of the text: the paragraphs "ab\r" and "cd"
  // give 0, 3, 5. An empty paragraph adds no line.
  lineTable_.assign(1, 0);
  std::uint32_t base = 0;
  for (const HelpParagraph& p : paragraphs_) {
    std::size_t offset = 0;
    while (offset < p.Text.size()) {
      offset = WrapLine(p, offset, width);
      lineTable_.push_back(base + static_cast<std::uint32_t>(offset));
    }
    base += static_cast<std::uint32_t>(p.Text.size());
  }
  lineTable_.shrink_to_fit();
  layOutRefs();
}

// Walks the references in order with one line counter: each begins on the
// first line whose end lies at or beyond its position.
void HelpTopic::layOutRefs() {
  refLines_.assign(refs_.size(), 0);
  const std::size_t lastLine = lineTable_.size() - 1;
  std::size_t k = 0;
  for (std::size_t i = 0; i < refs_.size(); ++i) {
    while (k < lastLine && lineTable_[k] < refs_[i].Offset) ++k;
    // At least 1, because callers look up the entry before this line; k is still 0 for an Offset
    // of 0 or a topic without lines.
    refLines_[i] = static_cast<int>(std::max<std::size_t>(k, 1));
  }
}

int HelpTopic::numLines() const { return lineTable_.empty() ? 0 : static_cast<int>(lineTable_.size() - 1); }

// Takes an offset from 0 over the whole text. Empty paragraphs are passed over, and an offset at
// or past the end gives false.
bool HelpTopic::locate(std::size_t offset, std::size_t& paragraph, std::size_t& inParagraph) const {
  for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
    if (offset < paragraphs_[i].Text.size()) {
      paragraph = i;
      inParagraph = offset;
      return true;
    }
    offset -= paragraphs_[i].Text.size();
  }
  return false;
}

std::string HelpTopic::getLine(int k) const {
  if (k < 1 || k > numLines()) return {};
  const std::size_t start = lineTable_[k - 1];
  const std::size_t end = lineTable_[k];
  std::size_t paragraph = 0, at = 0;
  if (!locate(start, paragraph, at)) return {};
  // One paragraph is enough, since setWidth starts a new line with each paragraph.
  std::string line = paragraphs_[paragraph].Text.substr(at, end - start);
  if (!line.empty() && line.back() == kLineEnd) line.pop_back();
  return line;
}

CrossRefPlace HelpTopic::getCrossRef(int i) const {
  // The size test catches a topic not laid out yet, whose refLines_ is still empty.
  if (i < 1 || i > numRefs() || refLines_.size() != refs_.size()) return {};
  const CrossRef& ref = refs_[i - 1];
  const int line = refLines_[i - 1];
  const long column = long{ref.Offset} - long{lineTable_[line - 1]} - 1;
  return CrossRefPlace{static_cast<int>(std::max(column, 0L)), line, ref.Length, ref.Topic};
}

std::vector<CrossRefRun> HelpTopic::crossRefRuns(int i) const {
  std::vector<CrossRefRun> runs;
  if (i < 1 || i > numRefs() || refLines_.size() != refs_.size()) return runs;
  const CrossRef& ref = refs_[i - 1];
  const std::size_t begin = ref.Offset > 0 ? ref.Offset - 1u : 0;
  const std::size_t end = begin + ref.Length;
  for (int k = refLines_[i - 1]; k <= numLines() && lineTable_[k - 1] < end; ++k) {
    const std::size_t lineStart = lineTable_[k - 1];
    // The line's own text, without the CR that ends it.
    const std::size_t lineEnd = lineStart + getLine(k).size();
    const std::size_t from = std::max(begin, lineStart);
    const std::size_t to = std::min(end, lineEnd);
    if (to > from)
      runs.push_back(CrossRefRun{k, static_cast<int>(from - lineStart), static_cast<int>(to - from)});
  }
  return runs;
}

int HelpTopic::firstRefBelow(int k) const {
  const auto end = std::upper_bound(refLines_.begin(), refLines_.end(), k);
  return static_cast<int>(end - refLines_.begin()) + 1;
}

// An exact match ends the search; otherwise the longest common beginning wins, and the first
// reference on a tie. "sect" against "see", "section" and "sector" gives reference 2, not exact.
// Case counts.
RefMatch HelpTopic::findRef(std::string_view word) const {
  RefMatch best;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < refs_.size(); ++i) {
    const CrossRef& ref = refs_[i];
    std::size_t paragraph = 0, at = 0;
    if (ref.Offset == 0 || !locate(ref.Offset - 1u, paragraph, at)) continue;
    const std::string_view text = std::string_view(paragraphs_[paragraph].Text).substr(at, ref.Length);
    const std::size_t common = std::min(word.size(), text.size());
    std::size_t equal = 0;
    while (equal < common && word[equal] == text[equal]) ++equal;
    const int index = static_cast<int>(i) + 1;
    if (equal == word.size() && equal == ref.Length) return RefMatch{index, true};
    if (equal > bestLength) {
      bestLength = equal;
      best.index = index;
    }
  }
  return best;
}

std::string HelpTopic::refText(int i) const {
  if (i < 1 || i > numRefs()) return {};
  const CrossRef& ref = refs_[static_cast<std::size_t>(i - 1)];
  std::size_t paragraph = 0, at = 0;
  if (ref.Offset == 0 || !locate(ref.Offset - 1u, paragraph, at)) return {};
  return std::string(std::string_view(paragraphs_[paragraph].Text).substr(at, ref.Length));
}

std::string HelpTopic::refLineRest(int i) const {
  if (i < 1 || i > numRefs()) return {};
  const CrossRef& ref = refs_[static_cast<std::size_t>(i - 1)];
  std::size_t paragraph = 0, at = 0;
  if (ref.Offset == 0 || !locate(ref.Offset - 1u, paragraph, at)) return {};
  const std::string_view text = std::string_view(paragraphs_[paragraph].Text).substr(at);
  if (ref.Length >= text.size()) return {};
  const std::string_view rest = text.substr(ref.Length);
  // Without a line end, find_first_of gives npos and substr takes the rest of the paragraph.
  return std::string(rest.substr(0, rest.find_first_of("\r\n")));
}

void HelpTopic::write(ui::ObjectWriter& out) const {
  constexpr std::size_t kMaxCount = std::numeric_limits<std::int16_t>::max();
  // Both counts are stored as signed 16-bit numbers, so more than 32767 of either fails the
  // writer.
  if (paragraphs_.size() > kMaxCount || refs_.size() > kMaxCount) out.fail(ui::StreamStatus::kBadData);
  out.writeI16(static_cast<std::int16_t>(paragraphs_.size()));
  for (const HelpParagraph& p : paragraphs_) {
    if (p.Text.size() > std::numeric_limits<std::uint16_t>::max()) out.fail(ui::StreamStatus::kBadData);
    out.writeU16(static_cast<std::uint16_t>(p.Text.size()));
    out.writeU8(p.Wrap ? 1 : 0);
    out.writeBytes(p.Text);
  }
  out.writeI16(static_cast<std::int16_t>(refs_.size()));
  for (const CrossRef& ref : refs_) {
    out.writeU16(ref.Topic);
    out.writeU16(ref.Offset);
    out.writeU8(ref.Length);
  }
}

bool HelpTopic::read(ui::ObjectReader& in) {
  const std::int16_t paragraphCount = in.readI16();
  if (paragraphCount < 0) return false;
  std::vector<HelpParagraph> paragraphs;
  // Testing in.ok() stops a count larger than the data from adding paragraphs up to its full
  // number.
  for (int i = 0; i < paragraphCount && in.ok(); ++i) {
    const std::uint16_t size = in.readU16();
    const std::uint8_t wrap = in.readU8();
    const std::vector<std::uint8_t> text = in.readBytes(size);
    paragraphs.push_back(HelpParagraph{(wrap & 1) != 0, std::string(text.begin(), text.end())});
  }
  const std::int16_t refCount = in.readI16();
  if (refCount < 0) return false;
  const std::vector<std::uint8_t> block = in.readBytes(static_cast<std::size_t>(refCount) * kCrossRefSize);
  if (!in.ok()) return false;
  std::vector<CrossRef> refs;
  for (std::size_t at = 0; at < block.size(); at += kCrossRefSize) {
    refs.push_back(CrossRef{static_cast<std::uint16_t>(block[at] | block[at + 1] << 8),
                            static_cast<std::uint16_t>(block[at + 2] | block[at + 3] << 8), block[at + 4]});
  }
  // Checked before any member changes, so a refused record leaves the topic as it was.
  if (!CrossRefsFitText(paragraphs, refs)) return false;
  paragraphs_ = std::move(paragraphs);
  refs_ = std::move(refs);
  // Without this, setWidth with the same width as before would return early and leave the new text
  // without lines.
  laidOut_ = false;
  lineTable_.clear();
  refLines_.clear();
  return true;
}

}  // namespace help
