/*
 * Draws a line with the current location and, below it, the details of the focused file.
 * Broadcasts set or drop the borrowed record, and file details are looked up anew at each drawing,
 * not stored.
 */
#include "files/file_info_pane.h"

#include "config/command_numbers.h"
#include "config/message_texts.h"
#include "files/file_texts.h"
#include "platform/file_info.h"

namespace files {

namespace {

// The dialog's information-pane colour.
const ui::Palette kInfoPanePalette{30};

constexpr int kLineWidth = 79;

std::string MonthName(int month) {
  if (month < 1 || month > 12) return std::string();
  // The month texts follow the information text by number: March is kTextFileInformation + 3.
  return config::GetText(kTextFileInformation + month);
}

}  // namespace

std::string FileInformationLine(const FileRecord& record) {
  const std::optional<platform::FileInfo> info = platform::GetFileInfo(FileRecordPath(record));
  // A file that can no longer be examined, for instance one deleted since the listing, is shown by
  // name alone.
  if (!info) return record.name;
  const platform::LocalDateTime& when = info->modified;
  return config::FormatText(kTextFileInformation, {record.name, std::to_string(info->size), MonthName(when.month),
                                                   when.day, when.year, when.hour, when.minute});
}

FileInfoPane::FileInfoPane(const ui::Rect& bounds, std::function<std::string()> location)
    : ui::View(bounds), location_(std::move(location)) {
  eventMask |= ui::evBroadcast;
}

const ui::Palette& FileInfoPane::getPalette() const { return kInfoPanePalette; }

// Must be called before the record's collection is freed, because draw reads through the pointer.
void FileInfoPane::forget() {
  record_ = nullptr;
  drawView();
}

void FileInfoPane::draw(ui::DrawContext& dc) {
  const ui::Attr color = getColor(1);
  dc.fill(getExtent(), U' ', color);
  if (location_) dc.text(1, 0, location_(), color, kLineWidth);
  // A pane one row high shows the location only.
  if (record_ && size.y > 1) dc.text(1, 1, FileInformationLine(*record_), color, kLineWidth);
}

void FileInfoPane::handleEvent(ui::Event& event) {
  ui::View::handleEvent(event);
  if (event.what != ui::evBroadcast) return;
  switch (event.message.command) {
    case config::bcFileFocused:
      record_ = static_cast<const FileRecord*>(event.message.infoPtr);
      drawView();
      break;
    case config::bcDirFocused:
    // The focused file may have left the list by now, and the redraw in forget also brings the
    // location line up to date.
    case config::bcMasksChanged:
      forget();
      break;
    default:
      break;
  }
}

}  // namespace files
