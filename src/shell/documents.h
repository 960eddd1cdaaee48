#pragma once
// The two names the shell works on, the current file (the one the user
// opened or edits last) and the main document (the one TeX and the other
// programs run on): the commands that set them, the reload of the settings
// that belong to the document, and the file names the editor asks for.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "config/command_table.h"
#include "editor/editor_hooks.h"

namespace editor {
class FileEditor;
}

namespace shell {

// What the reload needs from the rest of the shell; the application fills
// it at start-up. Empty functions are skipped.
struct DocumentLinks {
  std::string homeConfig;  // HomeDir + QUILLBOX.CFG
  // Where the main document the user chose is remembered across program
  // runs (the desktop file's directory, ending in '/'); empty: nowhere.
  std::string stateDirectory;
  // The TempDir the command line set (-T), which no file read later changes.
  std::optional<std::string> startTempDir;
  // Forgets the messages of the last run's log.
  std::function<void()> clearRunMessages;
  // Forgets the finished-command of the last run (PendingCommand).
  std::function<void()> clearPendingCommand;
};
DocumentLinks& documentLinks();

// Reloads the settings that belong to the main document (the current file
// when there is none): the base configuration again when settings were
// changed, the -C file, the document's own configuration file beside it,
// and the format and configuration files named in hint lines among its
// first ScanLines lines; a TempDir from the command line stays. Then the last run's messages, the print options
// and the pending command are forgotten.
void ApplyMainFileSettings();

// The file of the choice of the main document that outlives program runs.
inline constexpr const char* kChosenMainFileName = "QUILLBOX.MCH";
// A new session starts with no main document chosen by the user.
void ForgetChosenMain(const std::string& directory);

// The current file names its main document in a root line: unless the
// user chose the main document in this session, that document becomes the
// main document, and its settings are read. True when it did.
bool FollowRootHint();

// Asks for a file (F3), makes it the current file and opens it in the
// configured editor.
void OpenSource();
// Asks for the main document (Shift-F3), preset with the given name, else
// the main document in use, else the TeX mask; the clear button leaves no
// main document. The choice holds against root lines for the session.
void ChooseMain(const std::string& preset = {});
// Makes the file of the front editor window, saved first, the main
// document (Ctrl-F3); without one, the current file.
void MainFromWindow();
// An editor got the focus: its file becomes the current file.
void EditorFocused(const editor::FileEditor* fileEditor);

// The editor asks for the name to save a file under (request 6). A file
// that was the current file or the main document takes the setting with
// it; for the main document the user is asked for it again, with the name
// the file has now. Answers cancel when the user cancelled.
std::uint16_t AskSaveAsName(editor::FileRequest& request);
// The editor asks for the file of a block to read or write (request 13).
std::uint16_t AskBlockFileName(editor::BlockFileRecord& record);

// Adds the rows of the document commands to the command table.
void AddDocumentCommands(config::CommandTable& table);

}  // namespace shell
