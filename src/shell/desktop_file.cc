#include "shell/desktop_file.h"

#include <cstring>

#include "config/config_reader.h"
#include "config/config_writer.h"
#include "config/settings.h"
#include "editor/editor_view.h"
#include "platform/ownership.h"
#include "platform/safe_write.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/history.h"
#include "ui/object_stream.h"
#include "ui/window.h"

namespace shell {

namespace {

constexpr std::size_t kNameField = 79;      // length byte + 79 positions
constexpr std::size_t kPrintField = 8;
constexpr std::size_t kPrintFreeText = 39;

// A name longer than the field is left out (written empty) rather than cut:
// cut, it would name another file after the restart.
void WriteName(ui::ObjectWriter& out, const config::Path& name) {
  out.writeFixedString(name.size() <= kNameField ? name.view() : std::string_view(), kNameField);
}

bool ReadName(ui::ObjectReader& in, config::Path& name) {
  std::string s = in.readFixedString(kNameField);
  if (!in.ok()) return false;
  name = s;
  return true;
}

void WritePrintOptions(ui::ObjectWriter& out, const config::PrintOptionsBlock& p) {
  for (const auto& f : p.Fields) out.writeFixedString(f.view(), kPrintField);
  out.writeFixedString(p.FreeText.view(), kPrintFreeText);
}

bool ReadPrintOptions(ui::ObjectReader& in, config::PrintOptionsBlock& p) {
  config::PrintOptionsBlock r;
  for (auto& f : r.Fields) f = in.readFixedString(kPrintField);
  r.FreeText = in.readFixedString(kPrintFreeText);
  if (!in.ok()) return false;
  p = r;
  return true;
}

}  // namespace

DesktopFileReader::Status DesktopFileReader::readConfigPart(const std::string& path) {
  in_.close();
  in_.clear();
  in_.open(path, std::ios::binary);
  if (!in_.is_open()) return Status::kMissing;
  if (!platform::CheckOwnFile(path)) {
    in_.close();
    return Status::kRefused;
  }
  // Read into a copy: a damaged file must not leave half its settings behind.
  config::Settings scratch = settings_;
  config::ConfigHooks quiet;  // damage is reported by the caller, once
  config::ConfigReadResult r = config::ReadConfigStream(in_, quiet, scratch);
  if (r.errorText != 0 || !r.reachedDesktop) {
    in_.close();
    return Status::kDamaged;
  }
  // The change masks come back with the rest of the file.
  scratch.ChangedSections = settings_.ChangedSections;
  scratch.ChangedPrograms = settings_.ChangedPrograms;
  settings_ = std::move(scratch);
  return Status::kOk;
}

DesktopFileReader::Status DesktopFileReader::readRest(ui::Desktop* desktop) {
  if (!in_.is_open()) return Status::kMissing;
  ui::StdInputStream stream(in_);
  ui::ObjectReader in(stream);
  config::Settings& s = settings_;

  // A desktop whose windows may not close keeps them, and the work-file
  // names and masks that belong to them.
  if (desktop && !desktop->valid(ui::cmClose)) {
    in_.close();
    return Status::kOk;
  }

  // Names and masks: all or nothing.
  config::Path current, main, extra;
  bool namesOk = ReadName(in, current) && ReadName(in, main) && ReadName(in, extra);
  std::uint16_t sections = in.readU16();
  std::uint16_t programs = in.readU16();
  if (!namesOk || !in.ok()) {
    in_.close();
    return Status::kDamaged;
  }
  s.CurrentFile = current;
  s.MainFile = main;
  s.ExtraConfigFile = extra;
  s.ChangedSections = sections;
  s.ChangedPrograms = programs;

  Status status = Status::kOk;
  if (desktop) {
    // Close what is there, the clipboard's window among them: as the
    // clipboard it would only hide. The restored desktop brings its own.
    editor::SetClipboard(nullptr);
    for (ui::View* v : std::vector<ui::View*>(desktop->subviews()))
      if (v != desktop->background) ui::message(v, ui::evCommand, ui::cmClose, nullptr);
  }
  // Windows until the null object, front-most first.
  for (;;) {
    std::unique_ptr<ui::Streamable> object = in.readObject();
    if (!in.ok()) {
      status = Status::kDamaged;
      break;
    }
    if (!object) break;
    auto* view = dynamic_cast<ui::View*>(object.get());
    if (!view) continue;  // not a window: dropped
    object.release();
    ui::Application* app = ui::Application::instance();
    if (app) view = app->validView(view);
    if (view && desktop) {
      desktop->insertBefore(view, desktop->background);
    } else {
      delete view;
    }
  }
  // The first window read is the front-most: it has the focus again.
  if (desktop)
    if (ui::Window* top = desktop->topWindow()) top->select();
  if (status == Status::kOk) {
    std::uint16_t used = in.readU16();
    std::vector<std::uint8_t> block = in.readBytes(ui::HistoryBlock::kSize);
    if (!in.ok() || used > ui::HistoryBlock::kSize) {
      status = Status::kDamaged;
    } else if (!ui::historyBlock().setRaw(block.data(), used)) {
      status = Status::kDamaged;
    }
  }
  if (status == Status::kOk && !ReadPrintOptions(in, s.PrintOptions)) status = Status::kDamaged;
  in_.close();
  return status;
}

std::string DesktopFileContent(ui::Desktop* desktop) {
  const config::Settings& s = config::settings();
  std::string text = config::ConfigText(config::kAllSections, config::kAllPrograms);
  ui::MemoryOutputStream out;
  ui::ObjectWriter w(out);
  WriteName(w, s.CurrentFile);
  WriteName(w, s.MainFile);
  WriteName(w, s.ExtraConfigFile);
  w.writeU16(s.ChangedSections);
  w.writeU16(s.ChangedPrograms);
  if (desktop) {
    const auto& views = desktop->subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
      if (*it == desktop->background) continue;
      // A dialog being executed belongs to the code that runs it, not to
      // the desktop; restored, it would be a window without that code.
      if ((*it)->state & ui::sfModal) continue;
      if (auto* object = dynamic_cast<const ui::Streamable*>(*it)) w.writeObject(object);
    }
  }
  w.writeObject(nullptr);
  const ui::HistoryBlock& h = ui::historyBlock();
  w.writeU16(static_cast<std::uint16_t>(h.used()));
  w.writeBytes(std::span<const std::uint8_t>(h.raw().data(), h.raw().size()));
  WritePrintOptions(w, s.PrintOptions);
  text.append(reinterpret_cast<const char*>(out.bytes().data()), out.bytes().size());
  return text;
}

platform::Outcome SaveDesktop(const std::string& path, ui::Desktop* desktop) {
  return platform::SafeWritePrivateFile(path, DesktopFileContent(desktop));
}

}  // namespace shell
