/*
 * Lists the filtered file names and moves the focus to a name while its beginning is typed. The
 * typed text is not stored: it is the first searchPos bytes of the focused name, which each key
 * lengthens or shortens before findPrefix looks it up from the top. Focused records are announced
 * to the owner by broadcast. The selection is borrowed, so its owner must call newList with
 * another one, or null, before freeing it.
 */
#include "files/file_list_box.h"

#include "config/command_numbers.h"
#include "platform/upcase.h"
#include "ui/char_width.h"
#include "ui/group.h"
#include "ui/screen.h"

namespace files {

namespace {

bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

bool StartsWithIgnoringCase(std::string_view name, std::string_view prefix) {
  if (name.size() < prefix.size()) return false;
  // Comparing byte by byte means that a match covers exactly prefix.size() bytes of the name, so
  // searchPos can index into whichever name was found.
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (platform::UpCaseChar(name[i]) != platform::UpCaseChar(prefix[i])) return false;
  return true;
}

// A character that extends the search, not a control key.
bool IsSearchCharacter(char32_t c) { return c >= 0x20 && c != 0x7F; }

}  // namespace

FileListBox::FileListBox(const ui::Rect& bounds, ui::ScrollBar* vScrollBar)
    : ui::ListViewer(bounds, 1, nullptr, vScrollBar) {
  handleSpace = false;  // a blank may be part of a name
  state |= ui::sfCursorVis;
}

void FileListBox::newList(const FileSelection* files) {
  files_ = files;
  searchPos = 0;
  topItem = 0;
  // Set directly for an empty list too; focusedRecord then gives nullptr because 0 is not below
  // the range.
  focused = 0;
  setRange(files ? files->count() : 0);
  if (range > 0) focusItem(0);
  drawView();
}

const FileRecord* FileListBox::focusedRecord() const {
  return files_ && focused < range ? files_->at(focused) : nullptr;
}

std::string FileListBox::getText(int item, int /*maxLen*/) {
  const FileRecord* record = files_ && item < range ? files_->at(item) : nullptr;
  return record ? record->name : std::string();
}

void FileListBox::draw(ui::DrawContext& dc) {
  ui::ListViewer::draw(dc);
  const FileRecord* record = focusedRecord();
  if (!record || searchPos <= 0) return;
  const std::string matched = record->name.substr(0, static_cast<std::size_t>(searchPos));
  // The cursor moves by screen cells, not bytes: a matched "é" is two bytes in UTF-8 but one cell
  // wide.
  cursor.x += ui::TextCells(matched);
}

void FileListBox::announce() {
  const FileRecord* record = focusedRecord();
  if (record) ui::message(owner, ui::evBroadcast, config::bcFileFocused, const_cast<FileRecord*>(record));
}

void FileListBox::focusItem(int item) {
  ui::ListViewer::focusItem(item);
  // search sets searchPos before it moves the focus; searching_ keeps that value from being reset
  // here.
  if (!searching_) searchPos = 0;
  // A list that is not selected stays silent, so refilling it does not overwrite the name line.
  // setState announces the record once the list gains the focus.
  if (getState(ui::sfSelected)) announce();
}

void FileListBox::setState(std::uint16_t aState, bool enable) {
  ui::ListViewer::setState(aState, enable);
  if ((aState & ui::sfFocused) && enable) announce();
}

void FileListBox::selectItem(int) {
  ui::message(owner, ui::evCommand, ui::cmOK, this);
}

int FileListBox::findPrefix(const std::string& prefix) const {
  for (int i = 0; files_ && i < range; ++i)
    if (const FileRecord* record = files_->at(i); record && StartsWithIgnoringCase(record->name, prefix)) return i;
  return -1;
}

// A dot can skip ahead: with "no" matched in "notes.tex" it makes the prefix "notes." and
// searchPos 6. If the name has no further dot, it is an ordinary character.
bool FileListBox::search(char32_t ch, bool backspace) {
  const FileRecord* record = focusedRecord();
  if (!record) return false;
  const std::string& name = record->name;
  const int before = searchPos;
  std::string prefix = name.substr(0, static_cast<std::size_t>(searchPos));
  if (backspace) {
    if (prefix.empty()) return false;
    // Removes the whole last character.
    std::size_t cut = prefix.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(prefix[cut]) & 0xC0) == 0x80) --cut;
    // The loop stepped back over UTF-8 continuation bytes: "aé" has three bytes, cut goes from 2
    // to 1, and "a" remains.
    prefix.resize(cut);
  } else if (ch == U'.' && !prefix.empty() && name.find('.', prefix.size()) != std::string::npos) {
    // Jumps to the extension: everything up to the next dot of the name.
    prefix = name.substr(0, name.find('.', prefix.size()) + 1);
  } else {
    ui::appendUtf8(prefix, ch);
  }
  const int found = findPrefix(prefix);
  if (found >= 0) {
    searchPos = static_cast<int>(prefix.size());
    searching_ = true;
    focusItem(found);
    searching_ = false;
    drawView();
  } else {
    searchPos = before;
  }
  // A letter counts as used even when no name matches, so it does not go on to the base class; an
  // unmatched digit does.
  return searchPos != before || IsAsciiLetter(ch);
}

void FileListBox::handleEvent(ui::Event& event) {
  if (event.what == ui::evKeyDown) {
    const bool backspace = event.key.keyCode == ui::kbBack;
    const char32_t ch = event.key.ch;
    if ((backspace || IsSearchCharacter(ch)) && search(backspace ? 0 : ch, backspace)) {
      clearEvent(event);
      return;
    }
  }
  ui::ListViewer::handleEvent(event);
}

}  // namespace files
