/*
 * Keeps names in a vector for their order and in a hash map for lookup, changed together so that
 * indices agree, and holds the process's one scan state.
 */
#include "logscan/log_messages.h"

namespace logscan {

int SourceFileList::insertOrReplace(const std::string& name) {
  auto known = indices_.find(name);
  if (known != indices_.end()) return known->second;
  // Taken before the push: with two names held, the third gets index 2.
  int index = size();
  names_.push_back(name);
  indices_.emplace(name, index);
  return index;
}

int SourceFileList::indexOf(std::string_view name) const {
  auto known = indices_.find(std::string(name));
  return known == indices_.end() ? -1 : known->second;
}

const std::string& SourceFileList::at(int i) const {
  // Static, so that the returned reference outlives the call.
  static const std::string kNone;
  return i >= 0 && i < size() ? names_[static_cast<std::size_t>(i)] : kNone;
}

void SourceFileList::clear() {
  names_.clear();
  indices_.clear();
}

LogState& logState() {
  static LogState state;
  return state;
}

void ClearMessages(LogState& state) {
  state.SourceFiles.clear();
  state.MessageList.clear();
  state.CurrentMessage = -1;
  state.ShownMessage = -1;
  state.ShownLine = -1;
  state.LogScanned = false;
  state.EditRequested = false;
  // An index into the names cleared above, so it must go with them.
  state.LogFileIndex = -1;
}

}  // namespace logscan
