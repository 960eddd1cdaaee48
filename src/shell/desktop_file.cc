#include "shell/desktop_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>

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

// What follows the "[Desktop]" line of a file whose records have the long
// form. Its first byte can start no file of the classic form, whose first
// name has at most kNameField characters; the last byte is the version.
constexpr std::array<std::uint8_t, 4> kLongFormSignature{0xFF, 'Q', 'L', 1};

void WriteName(ui::ObjectWriter& out, std::string_view name) { out.writeFixedString(name, kNameField); }

// Reads a name into a field of any type that takes a string and says
// whether it fitted; a name that does not fit is damage, never cut.
template <class Field>
bool ReadName(ui::ObjectReader& in, Field& name) {
  std::string s = in.readFixedString(kNameField);
  return in.ok() && name.assign(s);
}

void WritePrintOptions(ui::ObjectWriter& out, const config::PrintOptionsBlock& p) {
  for (const auto& f : p.Fields) out.writeFixedString(f.view(), kPrintField);
  out.writeFixedString(p.FreeText.view(), kPrintFreeText);
}

bool ReadPrintOptions(ui::ObjectReader& in, config::PrintOptionsBlock& p) {
  config::PrintOptionsBlock r;
  bool fitted = true;
  for (auto& f : r.Fields) fitted = f.assign(in.readFixedString(kPrintField)) && fitted;
  fitted = r.FreeText.assign(in.readFixedString(kPrintFreeText)) && fitted;
  if (!in.ok() || !fitted) return false;
  p = r;
  return true;
}

// Reads the long form's signature when the records start with it (and
// sets the reader's form); otherwise leaves the stream where it was.
bool ReadForm(ui::InputStream& stream, ui::ObjectReader& in) {
  const std::uint64_t start = stream.position();
  if (in.readU8() != kLongFormSignature[0]) return in.ok() && stream.seek(start);
  for (std::size_t i = 1; i < kLongFormSignature.size(); ++i)
    if (in.readU8() != kLongFormSignature[i]) return false;
  in.setForm(ui::RecordForm::kLong);
  return in.ok();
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
  // Damage is reported by the caller, once: a configuration error as what
  // it is, with its line.
  config::ConfigHooks quiet;
  configError_.clear();
  quiet.reportError = [this](const std::string& message) { configError_ = message; };
  config::ConfigReadResult r = config::ReadConfigStream(in_, quiet, scratch);
  if (r.errorText != 0 || !r.reachedDesktop) {
    if (r.errorText == 0) configError_.clear();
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
  // Whatever the records hold, restoring never ends the program: anything
  // that still goes wrong leaves an empty desktop and counts as damage.
  try {
    return readRecords(desktop);
  } catch (const std::exception&) {
    in_.close();
    if (desktop) {
      editor::SetClipboard(nullptr);
      for (ui::View* v : std::vector<ui::View*>(desktop->subviews()))
        if (v != desktop->background) {
          desktop->remove(v);
          delete v;
        }
    }
    return Status::kDamaged;
  }
}

DesktopFileReader::Status DesktopFileReader::readRecords(ui::Desktop* desktop) {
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
  bool namesOk = ReadForm(stream, in) && ReadName(in, current) && ReadName(in, main) && ReadName(in, extra);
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

namespace {

// Appends what writes stores to out when it stores it whole; nothing when
// it fails. The result is the writer's status.
ui::StreamStatus AppendRecord(std::vector<std::uint8_t>& out, ui::RecordForm form,
                              const std::function<void(ui::ObjectWriter&)>& writes) {
  ui::MemoryOutputStream record;
  ui::ObjectWriter w(record, form);
  writes(w);
  if (w.ok()) out.insert(out.end(), record.bytes().begin(), record.bytes().end());
  return w.status();
}

// The records after the configuration text in the given form; nothing
// when one of them needs the long form (or is too long even for it).
std::optional<std::vector<std::uint8_t>> DesktopRecords(ui::Desktop* desktop, ui::RecordForm form) {
  const config::Settings& s = config::settings();
  std::vector<std::uint8_t> out;
  if (form == ui::RecordForm::kLong) out.assign(kLongFormSignature.begin(), kLongFormSignature.end());
  const ui::StreamStatus names = AppendRecord(out, form, [&](ui::ObjectWriter& w) {
    WriteName(w, s.CurrentFile.view());
    WriteName(w, s.MainFile.view());
    WriteName(w, s.ExtraConfigFile.view());
    w.writeU16(s.ChangedSections);
    w.writeU16(s.ChangedPrograms);
  });
  if (names != ui::StreamStatus::kOk) return std::nullopt;
  if (desktop) {
    const auto& views = desktop->subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
      if (*it == desktop->background) continue;
      // A dialog being executed belongs to the code that runs it, not to
      // the desktop; restored, it would be a window without that code.
      if ((*it)->state & ui::sfModal) continue;
      const auto* object = dynamic_cast<const ui::Streamable*>(*it);
      if (!object) continue;
      // Each window on its own: one the writer refuses is left out rather
      // than spoiling the rest; one too long for this form asks for the
      // long one.
      const ui::StreamStatus window =
          AppendRecord(out, form, [&](ui::ObjectWriter& w) { w.writeObject(object); });
      if (window == ui::StreamStatus::kNeedsLongForm) return std::nullopt;
    }
  }
  const ui::StreamStatus rest = AppendRecord(out, form, [&](ui::ObjectWriter& w) {
    w.writeObject(nullptr);
    const ui::HistoryBlock& h = ui::historyBlock();
    w.writeU16(static_cast<std::uint16_t>(h.used()));
    w.writeBytes(std::span<const std::uint8_t>(h.raw().data(), h.raw().size()));
    WritePrintOptions(w, s.PrintOptions);
  });
  if (rest != ui::StreamStatus::kOk) return std::nullopt;
  return out;
}

}  // namespace

std::string DesktopFileContent(ui::Desktop* desktop) {
  std::string text = config::ConfigText(config::kAllSections, config::kAllPrograms);
  // The classic form whenever it holds everything, so that a desktop of
  // short names and small texts is stored as it always was.
  std::optional<std::vector<std::uint8_t>> records = DesktopRecords(desktop, ui::RecordForm::kClassic);
  if (!records) records = DesktopRecords(desktop, ui::RecordForm::kLong);
  if (!records) return {};
  text.append(reinterpret_cast<const char*>(records->data()), records->size());
  return text;
}

platform::Outcome SaveDesktop(const std::string& path, ui::Desktop* desktop) {
  const std::string content = DesktopFileContent(desktop);
  // A name too long even for the long form: keep the earlier file.
  if (content.empty()) return platform::Outcome::fromErrno(ENAMETOOLONG, path);
  return platform::SafeWritePrivateFile(path, content);
}

}  // namespace shell
