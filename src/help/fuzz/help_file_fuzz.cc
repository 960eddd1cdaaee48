// Fuzz entry for the help file loader: any bytes are opened as a help
// file, every topic its index names is read, laid out at several widths
// and shown in a viewer, and what the topic answers must stay inside its
// own lines and references.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "help/help_file.h"
#include "help/help_viewer.h"
#include "ui/object_stream.h"
#include "ui/screen.h"

namespace {

// Topics read per input: enough to reach every kind of damage, few enough
// that an index of 65535 entries does not take minutes.
constexpr int kMaxTopicsRead = 48;

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckLayout(const help::HelpTopic& topic) {
  const int lines = topic.numLines();
  for (int k = 1; k <= lines; ++k) Check(topic.getLine(k).size() <= help::kMaxLineLength);
  Check(topic.getLine(lines + 1).empty());
  int previous = 1;
  for (int k = 0; k <= lines + 1; ++k) {
    const int below = topic.firstRefBelow(k);
    Check(below >= previous && below <= topic.numRefs() + 1);
    previous = below;
  }
  for (int i = 1; i <= topic.numRefs(); ++i) {
    const help::CrossRefPlace place = topic.getCrossRef(i);
    Check(place.line >= 1 && place.line <= lines && place.column >= 0);
    for (const help::CrossRefRun& run : topic.crossRefRuns(i))
      Check(run.line >= place.line && run.line <= lines &&
            run.column + run.length <= static_cast<int>(topic.getLine(run.line).size()));
  }
}

void ShowInViewer(std::unique_ptr<help::HelpFile> file, int topic) {
  help::HelpViewer viewer(ui::Rect(0, 0, 20, 6), nullptr, nullptr, std::move(file),
                          static_cast<std::uint16_t>(topic));
  ui::ScreenBuffer screen(20, 6);
  for (ui::KeyCode key : {ui::kbTab, ui::kbShiftTab, ui::kbShiftTab, ui::kbEnter, ui::kbAltF1}) {
    ui::Event e = ui::Event::keyDown(key);
    viewer.handleEvent(e);
    viewer.paint(screen, ui::Rect(0, 0, 20, 6));
  }
  viewer.findRef("\\a");
  viewer.paint(screen, ui::Rect(0, 0, 20, 6));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto open = [&] {
    return std::make_unique<help::HelpFile>("fuzz.hlp",
                                            std::make_unique<ui::MemoryInputStream>(std::span(data, size)));
  };
  std::unique_ptr<help::HelpFile> file = open();
  const int count = file->index().count();
  int shown = -1;
  for (int n = -1; n <= count && n < kMaxTopicsRead; ++n) {
    std::unique_ptr<help::HelpTopic> topic = file->getTopic(n);
    for (int width : {0, 1, 7, 58, 300}) {
      topic->setWidth(width);
      CheckLayout(*topic);
    }
    if (shown < 0 && topic->numRefs() > 0) shown = n;
  }
  ShowInViewer(open(), shown < 0 ? 0 : shown);
  return 0;
}
