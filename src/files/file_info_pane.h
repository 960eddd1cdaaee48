#pragma once
// The information pane of the file dialog: where the dialog looks and with
// which masks, and the name, size and date of the focused file.

#include <functional>
#include <string>

#include "files/file_collection.h"
#include "ui/view.h"

namespace files {

class FileInfoPane : public ui::View {
 public:
  // location gives the first line's text: the directory and the masks.
  FileInfoPane(const ui::Rect& bounds, std::function<std::string()> location);

  void draw(ui::DrawContext& dc) override;
  // bcFileFocused shows that file; bcDirFocused and bcMasksChanged forget it.
  void handleEvent(ui::Event& event) override;
  const ui::Palette& getPalette() const override;

  void forget();
  const FileRecord* record() const { return record_; }

 private:
  std::function<std::string()> location_;
  const FileRecord* record_ = nullptr;
};

// "name  size bytes  month day, year  hh:mm" from the message file's
// format and month names, as the file is now; the name alone when it can
// no longer be examined.
std::string FileInformationLine(const FileRecord& record);

}  // namespace files
