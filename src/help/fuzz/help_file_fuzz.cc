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
  const int lines = topic.NumLines();
  for (int k = 1; k <= lines; ++k) Check(topic.GetLine(k).size() <= help::kMaxLineLength);
  Check(topic.GetLine(lines + 1).empty());
  int previous = 1;
  for (int k = 0; k <= lines + 1; ++k) {
    const int below = topic.FirstRefBelow(k);
    Check(below >= previous && below <= topic.NumRefs() + 1);
    previous = below;
  }
  for (int i = 1; i <= topic.NumRefs(); ++i) {
    const help::CrossRefPlace place = topic.GetCrossRef(i);
    Check(place.Line >= 1 && place.Line <= lines && place.Column >= 0);
    for (const help::CrossRefRun& run : topic.CrossRefRuns(i))
      Check(run.Line >= place.Line && run.Line <= lines &&
            run.Column + run.Length <= static_cast<int>(topic.GetLine(run.Line).size()));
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
  viewer.FindRef("\\a");
  viewer.paint(screen, ui::Rect(0, 0, 20, 6));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto open = [&] {
    return std::make_unique<help::HelpFile>("fuzz.hlp",
                                            std::make_unique<ui::MemoryInputStream>(std::span(data, size)));
  };
  std::unique_ptr<help::HelpFile> file = open();
  const int count = file->Index().Count();
  int shown = -1;
  for (int n = -1; n <= count && n < kMaxTopicsRead; ++n) {
    std::unique_ptr<help::HelpTopic> topic = file->GetTopic(n);
    for (int width : {0, 1, 7, 58, 300}) {
      topic->SetWidth(width);
      CheckLayout(*topic);
    }
    if (shown < 0 && topic->NumRefs() > 0) shown = n;
  }
  ShowInViewer(open(), shown < 0 ? 0 : shown);
  return 0;
}
