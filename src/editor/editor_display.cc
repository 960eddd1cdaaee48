// How an EditorView shows itself: drawing the visible lines (from a cache
// of formatted rows, so that an edit inside one line formats only that
// line), scrolling, following the cursor, and carrying out the pending
// updates of the scroll bars and the indicator.

#include <algorithm>
#include <cstdlib>

#include "config/settings.h"
#include "editor/char_classes.h"
#include "editor/edit_indicator.h"
#include "editor/editor_view.h"
#include "editor/line_format.h"
#include "editor/syntax_colours.h"

namespace editor {

namespace {

const ui::Palette kEditorPalette{6, 7};

}  // namespace

const ui::Palette& EditorView::getPalette() const { return kEditorPalette; }

void EditorView::invalidateRows(int firstLine, int lastLine) {
  for (int line = firstLine; line <= lastLine; ++line) {
    int row = line - rowCache_.scrollOffset.y;
    if (row >= 0 && row < static_cast<int>(rowCache_.valid.size())) rowCache_.valid[static_cast<std::size_t>(row)] = false;
  }
}

void EditorView::draw(ui::DrawContext& dc) {
  // The known line start nearest the first visible line: the cached one,
  // or the cursor's, whose start is found at once. So a redraw costs the
  // lines between the cursor and the view, never a walk over the text.
  if (std::abs(cursorCell.y - scrollOffset.y) < std::abs(cacheLine - scrollOffset.y)) {
    cacheLine = cursorCell.y;
    cacheLinePos = lineStart(cursorPos());
  }
  while (cacheLine < scrollOffset.y && lineEnd(cacheLinePos) < textLength()) {
    cacheLinePos = nextLine(cacheLinePos);
    ++cacheLine;
  }
  while (cacheLine > scrollOffset.y && cacheLinePos > 0) {
    cacheLinePos = prevLine(cacheLinePos);
    --cacheLine;
  }
  drawRows(dc, 0, size.y, cacheLinePos);
}

void EditorView::drawRows(ui::DrawContext& dc, int firstRow, int count, TextPos linePos) {
  LineColours colours;
  colours.syntax = syntaxColouring;
  colours.normal = getColor(1);
  colours.selected = getColor(2);
  colours.syntaxColours = &SyntaxColours();
  auto plainColours = static_cast<std::uint16_t>(colours.normal | colours.selected << 8);

  RowCache& cache = rowCache_;
  if (cache.scrollOffset != scrollOffset || cache.size != size || cache.coloursVersion != SyntaxColoursVersion() ||
      cache.plainColours != plainColours || cache.syntaxColouring != syntaxColouring) {
    cache.scrollOffset = scrollOffset;
    cache.size = size;
    cache.coloursVersion = SyntaxColoursVersion();
    cache.plainColours = plainColours;
    cache.syntaxColouring = syntaxColouring;
    cache.rows.assign(static_cast<std::size_t>(std::max(0, size.y)), {});
    cache.valid.assign(static_cast<std::size_t>(std::max(0, size.y)), false);
  }

  const int width = std::max(0, size.x);
  std::vector<ui::Cell> line(static_cast<std::size_t>(width));
  const CharClassTable& classes = EditorCharClasses();
  // The syntax states of the known points hold for these classes only.
  if (linePoints_.syntaxColouring != syntaxColouring || linePoints_.classes != classes) {
    linePoints_.points.clear();
    linePoints_.syntaxColouring = syntaxColouring;
    linePoints_.classes = classes;
  }
  // Rows outside the part being painted are left as they are (and
  // formatted when they are painted).
  const int firstPainted = dc.clip().a.y - dc.origin().y;
  const int endPainted = dc.clip().b.y - dc.origin().y;
  for (int row = firstRow; row < firstRow + count && row < size.y && row < endPainted; ++row) {
    auto index = static_cast<std::size_t>(row);
    if (row < firstPainted) {
      linePos = nextLine(linePos);
      continue;
    }
    if (!cache.valid[index]) {
      FormatPoint from = pointAtOrBeforeColumn(linePos, scrollOffset.x);
      rememberPoint(linePos, FormatLineFrom(buffer_, from, scrollOffset.x, selectionStart, selectionEnd, line,
                                            colours, classes));
      std::vector<ui::Cell>& cells = cache.rows[index];
      cells.assign(line.begin(), line.end());
      // A wide character cut by the left edge leaves its filler: a blank.
      if (!cells.empty() && cells.front().ch == ui::kWideCharFiller) cells.front().ch = U' ';
      cache.valid[index] = true;
    }
    dc.putCells(0, row, cache.rows[index].data(), width);
    linePos = nextLine(linePos);
  }
}

namespace {

// More points than this means many long lines passed: they start afresh.
constexpr std::size_t kMostLinePoints = 1024;

}  // namespace

FormatPoint EditorView::pointAtOrBefore(TextPos line, TextPos p) const {
  for (const LinePoint& known : linePoints_.points)
    if (known.line == line && known.point.pos <= p) return known.point;
  return FormatPoint{line, 0, 0, 0};
}

FormatPoint EditorView::pointAtOrBeforeColumn(TextPos line, int column) const {
  for (const LinePoint& known : linePoints_.points)
    if (known.line == line && known.point.column <= column) return known.point;
  return FormatPoint{line, 0, 0, 0};
}

void EditorView::rememberPoint(TextPos line, const FormatPoint& point) {
  std::vector<LinePoint>& points = linePoints_.points;
  auto known = std::find_if(points.begin(), points.end(), [&](const LinePoint& p) { return p.line == line; });
  if (point.pos == line) {
    // The line start itself needs no point.
    if (known != points.end()) points.erase(known);
    return;
  }
  if (known != points.end()) {
    known->point = point;
    return;
  }
  if (points.size() >= kMostLinePoints) points.clear();
  points.push_back({line, point});
}

void EditorView::forgetPointsAfter(TextPos p) {
  std::erase_if(linePoints_.points, [p](const LinePoint& known) { return known.point.pos > p; });
}

GapBuffer::Columns EditorView::columnsAt(TextPos line, TextPos p) const {
  FormatPoint from = pointAtOrBefore(line, p);
  return buffer_.advanceColumns(from.pos, {from.column, from.charColumn}, p);
}

void EditorView::changeBounds(const ui::Rect& bounds) {
  View::changeBounds(bounds);
  scrollOffset.x = std::clamp(scrollOffset.x, 0, std::max(0, textExtent.x - size.x));
  scrollOffset.y = std::clamp(scrollOffset.y, 0, std::max(0, textExtent.y - size.y));
  update(ufView);
}

void EditorView::scrollTo(int column, int line) {
  column = std::clamp(column, 0, std::max(0, textExtent.x - size.x));
  line = std::clamp(line, 0, std::max(0, textExtent.y - size.y));
  if (column == scrollOffset.x && line == scrollOffset.y) return;
  scrollOffset = {column, line};
  update(ufView);
}

void EditorView::trackCursor(bool centre) {
  if (centre) {
    scrollTo(cursorCell.x - size.x + 1, cursorCell.y - size.y / 2);
    return;
  }
  scrollTo(std::max(cursorCell.x - size.x + 1, std::min(scrollOffset.x, cursorCell.x)),
           std::max(cursorCell.y - size.y + 1, std::min(scrollOffset.y, cursorCell.y)));
}

bool EditorView::cursorVisible() const {
  return cursorCell.y >= scrollOffset.y && cursorCell.y < scrollOffset.y + size.y;
}

void EditorView::performUpdate() {
  std::uint8_t flags = pendingUpdate;
  if (flags == 0) return;
  pendingUpdate = 0;
  setCursor(cursorCell.x - scrollOffset.x, cursorCell.y - scrollOffset.y);
  if (flags & ufView) {
    std::fill(rowCache_.valid.begin(), rowCache_.valid.end(), false);
    drawView();
  } else if (flags & ufLine) {
    // Only the rows whose cells were dropped from the cache changed.
    for (int row = 0; row < static_cast<int>(rowCache_.valid.size()); ++row)
      if (!rowCache_.valid[static_cast<std::size_t>(row)]) drawView(ui::Rect(0, row, size.x, row + 1));
  }
  if (hScrollBar) hScrollBar->setParams(scrollOffset.x, 0, textExtent.x - size.x, size.x / 2, 1);
  if (vScrollBar) vScrollBar->setParams(scrollOffset.y, 0, textExtent.y - size.y, size.y - 1, 1);
  if (indicator) indicator->setValue({cursorCharColumn(), cursorCell.y}, modified, autoIndent, wordWrap);
  if (getState(ui::sfActive)) updateCommands();
}

}  // namespace editor
