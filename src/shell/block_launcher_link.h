/*
 * Implements the shell's launcher link by turning each call into a read or write of one or more
 * fields in the launcher's memory, so that no value is cached in the link itself.
 */
#pragma once
// The launcher link over the memory the launcher shares with the shell.

#include "launcher/launcher_block.h"
#include "shell/launcher_link.h"

namespace shell {

class BlockLauncherLink : public LauncherLink {
 public:
  explicit BlockLauncherLink(launcher::LauncherMemory memory) : memory_(memory) {}
  std::string userTail() const override { return memory_.get(launcher::kWholeUserTail); }
  std::string homeDir() const override { return memory_.get(launcher::kWholeHomeDir); }
  // The path is kept in two fields that have to change together; tempDirPath reads back only the
  // whole one.
  void setTempDirPath(const std::string& path) override {
    memory_.set(launcher::kTempDirPath, path);
    memory_.set(launcher::kWholeTempDirPath, path);
  }
  std::string tempDirPath() const override { return memory_.get(launcher::kWholeTempDirPath); }
  std::uint16_t pendingCommand() const override { return memory_.get(launcher::kPendingCommand); }
  void setPendingCommand(std::uint16_t c) override { memory_.set(launcher::kPendingCommand, c); }
  std::string savedDirectory() const override { return memory_.get(launcher::kRestoreDirectory); }
  ui::Point mousePos() const override {
    return {memory_.get(launcher::kMouseColumn), memory_.get(launcher::kMouseLine)};
  }
  // Column and line are stored as 16-bit unsigned numbers, so a coordinate of -1 would be read
  // back as 65535.
  void setMousePos(ui::Point p) override {
    memory_.set(launcher::kMouseColumn, static_cast<std::uint16_t>(p.x));
    memory_.set(launcher::kMouseLine, static_cast<std::uint16_t>(p.y));
  }
  bool firstUse() const override { return memory_.get(launcher::kFirstUse) != 0; }
  // Why the launcher could not start the last program (empty: it ran).
  std::string launchError() const { return memory_.get(launcher::kLaunchError); }
  launcher::LauncherMemory& memory() { return memory_; }

 private:
  // Being mutable, it lets the const getters call get on it whether or not get is const.
  mutable launcher::LauncherMemory memory_;
};

}  // namespace shell
