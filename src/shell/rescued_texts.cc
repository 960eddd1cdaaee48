/*
 * Hands file names from one run of the shell to the next through a plain text list:
 * RememberRescuedTexts appends to it, TakeRescuedTexts reads it once and deletes it. Both read
 * through ReadList, which gives an empty string for a list that fails the ownership check or
 * cannot be read.
 */
#include "shell/rescued_texts.h"

#include "platform/file_info.h"
#include "platform/file_operations.h"
#include "platform/ownership.h"
#include "platform/read_stream.h"
#include "platform/safe_write.h"

namespace shell {

namespace {

std::string ReadList(const std::string& path) {
  std::string content;
  if (!platform::CheckOwnFile(path) || !platform::ReadWholeFile(path, content)) return {};
  if (content.size() > kMaxRescueListBytes) content.resize(kMaxRescueListBytes);
  return content;
}

}  // namespace

void RememberRescuedTexts(const std::string& directory, const std::vector<editor::RescuedText>& rescued) {
  if (rescued.empty()) return;
  const std::string path = directory + kRescueListName;
  std::string list = ReadList(path);
  for (const editor::RescuedText& text : rescued) {
    // The 1 is for the newline: with 16380 bytes listed a name of 3 bytes still fits, one of 4
    // ends the loop.
    if (list.size() + text.copy.size() + 1 > kMaxRescueListBytes) break;
    list += text.copy + '\n';
  }
  platform::SafeWritePrivateFile(path, list);
}

std::vector<std::string> TakeRescuedTexts(const std::string& directory) {
  const std::string path = directory + kRescueListName;
  if (!platform::FileExists(path) || !platform::CheckOwnFile(path)) return {};
  const std::string list = ReadList(path);
  platform::DeleteRegularFile(path);
  std::vector<std::string> copies;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find('\n', start);
    // A last line without a newline still counts; start then passes the end and the loop stops.
    if (end == std::string::npos) end = list.size();
    std::string name = list.substr(start, end - start);
    start = end + 1;
    if (!name.empty() && platform::FileExists(name)) copies.push_back(name);
  }
  return copies;
}

}  // namespace shell
