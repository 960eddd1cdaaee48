#pragma once
// A HelpTopic is one page of help: paragraphs of text and the cross
// references that mark stretches of it and lead to other topics. It is
// laid out into display lines for the width of the view that shows it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_format.h"
#include "ui/object_stream.h"

namespace help {

// A stretch of text; lines inside it end with CR. A paragraph with Wrap
// set is broken into lines at the layout width, one without is shown as
// stored.
struct HelpParagraph {
  bool Wrap = false;
  std::string Text;
};

// A cross reference as stored: the topic it leads to, the 1-based position
// of its first character in the topic's text (all paragraphs one after
// another) and its length in characters.
struct CrossRef {
  std::uint16_t Topic = 0;
  std::uint16_t Offset = 0;
  std::uint8_t Length = 0;
  friend bool operator==(const CrossRef&, const CrossRef&) = default;
};

// Where a cross reference begins in the layout: column (0-based, in bytes
// of its line), line (from 1), its length and its target.
struct CrossRefPlace {
  int column = 0;
  int line = 0;
  int length = 0;
  int topic = 0;
};

// The part of a cross reference on one display line: a reference that the
// layout broke at a blank continues on the next line.
struct CrossRefRun {
  int line = 0;    // from 1
  int column = 0;  // byte offset in the line
  int length = 0;  // bytes
};

// What looking a word up among the references found: the reference (from
// 1) that shares the longest beginning with the word, 0 for none, and
// whether it is the word itself.
struct RefMatch {
  int index = 0;
  bool exact = false;
};

// Whether the references fit the paragraphs: each begins inside the text
// and ends inside it, in ascending order of position. A topic whose
// references break this is refused when read.
bool CrossRefsFitText(const std::vector<HelpParagraph>& paragraphs, const std::vector<CrossRef>& refs);

// The offset in paragraph at which the display line starting at start ends
// and the next begins, for a layout width: the line runs to the first CR
// (which it swallows) or at most kMaxLineLength characters; a paragraph
// that wraps breaks a line that long at the last blank, TAB, LF or hyphen
// below the width (or, when there is none, the first one beyond it), which
// stays on the upper line.
std::size_t WrapLine(const HelpParagraph& paragraph, std::size_t start, int width);

class HelpTopic : public ui::Streamable {
 public:
  HelpTopic() = default;
  HelpTopic(std::vector<HelpParagraph> paragraphs, std::vector<CrossRef> refs);

  const std::vector<HelpParagraph>& paragraphs() const { return paragraphs_; }
  const std::vector<CrossRef>& crossRefs() const { return refs_; }

  // Lays the topic out for width columns; nothing happens when it is laid
  // out for that width already.
  void setWidth(int width);
  int width() const { return width_; }

  // Display lines of the layout; 0 before the first setWidth.
  int numLines() const;
  // Line k (from 1) without its CR; empty beyond the last line.
  std::string getLine(int k) const;

  int numRefs() const { return static_cast<int>(refs_.size()); }
  // Reference i (from 1); all zero for an index outside 1 ... numRefs.
  CrossRefPlace getCrossRef(int i) const;
  // The pieces of reference i on the display lines it covers, in order.
  std::vector<CrossRefRun> crossRefRuns(int i) const;
  // The first reference (from 1) that begins on a line below line k;
  // numRefs + 1 when there is none.
  int firstRefBelow(int k) const;
  // The reference whose text shares the longest beginning with word, byte
  // for byte; the first of equals in topic order.
  RefMatch findRef(std::string_view word) const;
  // The text of reference i (from 1), and what follows it up to the end of
  // its line; empty for an index outside 1 ... numRefs.
  std::string refText(int i) const;
  std::string refLineRest(int i) const;

  // Paragraph count, paragraphs (size, wrap byte, text), reference count
  // and the five-byte references.
  std::uint16_t streamTypeId() const override { return kStreamHelpTopic; }
  void write(ui::ObjectWriter& out) const override;
  bool read(ui::ObjectReader& in) override;

 private:
  // The paragraph holding text offset (0-based) and the offset inside it,
  // or false beyond the text.
  bool locate(std::size_t offset, std::size_t& paragraph, std::size_t& inParagraph) const;
  void layOutRefs();

  std::vector<HelpParagraph> paragraphs_;
  std::vector<CrossRef> refs_;
  int width_ = 0;
  bool laidOut_ = false;
  // Entry 0 is 0; entry k is the text offset at which line k + 1 begins.
  std::vector<std::uint32_t> lineTable_;
  // The line (from 1) on which each reference begins.
  std::vector<int> refLines_;
};

}  // namespace help
