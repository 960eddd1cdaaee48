#include "editor_test_support.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/settings.h"
#include "ui/commands.h"

namespace editor_test {

namespace {
constexpr uid_t kNobody = 65534;
}  // namespace

void GiveAwayToUnprivileged(const std::string& path) {
  if (geteuid() == 0) (void)chown(path.c_str(), kNobody, kNobody);
}

RecordingDialog::RecordingDialog() {
  editor::SetEditorDialog([this](int request, void* info) -> std::uint16_t {
    requests.push_back(request);
    if (request >= editor::kRequestReadError && request <= editor::kRequestSaveAsName && info) {
      auto* file = static_cast<editor::FileRequest*>(info);
      fileNames.push_back(file->fileName);
      reasons.push_back(file->reason);
      if (request == editor::kRequestSaveAsName) {
        if (names.empty()) return ui::cmCancel;
        file->fileName = names.front();
        names.pop_front();
        return ui::cmOK;
      }
    }
    if (request == editor::kRequestBlockFileName && info) {
      if (names.empty()) return ui::cmCancel;
      static_cast<editor::BlockFileRecord*>(info)->fileName = names.front();
      names.pop_front();
      return ui::cmOK;
    }
    if (request == editor::kRequestLineNumber && info) {
      if (lines.empty()) return ui::cmCancel;
      static_cast<editor::LineNumberRecord*>(info)->line = lines.front();
      lines.pop_front();
      return ui::cmOK;
    }
    if (answers.empty()) return ui::cmCancel;
    std::uint16_t answer = answers.front();
    answers.pop_front();
    return answer;
  });
}

RecordingDialog::~RecordingDialog() { editor::SetEditorDialog({}); }

void ResetEditorSettings(std::uint16_t editorFlags) {
  config::ResetSettings();
  config::settings().EditorFlags = editorFlags;
}

std::unique_ptr<editor::EditorView> MakeEditor(std::string_view text, editor::TextPos capacity) {
  auto view = std::make_unique<editor::EditorView>(ui::Rect(0, 0, 80, 25), nullptr, nullptr, nullptr, capacity);
  view->setText(text);
  return view;
}

std::string Show(const editor::EditorView& view) {
  std::string text = view.text();
  std::string out;
  for (editor::TextPos p = 0; p <= static_cast<editor::TextPos>(text.size()); ++p) {
    if (view.hasSelection() && p == view.selectionStart) out += '[';
    if (p == view.cursorPos()) out += '|';
    if (view.hasSelection() && p == view.selectionEnd) out += ']';
    if (p < static_cast<editor::TextPos>(text.size())) out += text[static_cast<std::size_t>(p)];
  }
  return out;
}

TempDirectory::TempDirectory(std::string_view name) {
  std::filesystem::path base = std::filesystem::path(QB_BINARY_DIR) / "test-tmp" / "editor";
  std::filesystem::create_directories(base);
  path_ = (base / std::string(name)).string();
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // A test may leave a directory read-only.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  std::filesystem::remove_all(path_, ignored);
}

bool RunWithoutRoot(const std::function<bool()>& check) {
  if (geteuid() != 0) return check();
  pid_t child = fork();
  if (child == 0) {
    // The child must never return into the test runner.
    bool passed = false;
    try {
      passed = setgid(kNobody) == 0 && setuid(kNobody) == 0 && check();
    } catch (...) {
      passed = false;
    }
    _exit(passed ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

unsigned FileMode(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

}  // namespace editor_test
