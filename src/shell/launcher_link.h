#pragma once
// What the shell reads from and leaves for its launcher across a restart.

#include <cstdint>
#include <string>

#include "ui/geometry.h"

namespace shell {

class LauncherLink {
 public:
  virtual ~LauncherLink() = default;
  // The user's start-up parameters (first start).
  virtual std::string userTail() const = 0;
  // The directory of the main configuration file, ending in "/".
  virtual std::string homeDir() const = 0;
  virtual void setTempDirPath(const std::string& path) = 0;
  virtual std::string tempDirPath() const = 0;
  virtual std::uint16_t pendingCommand() const = 0;
  virtual void setPendingCommand(std::uint16_t command) = 0;
  // The directory that was current before the run.
  virtual std::string savedDirectory() const = 0;
  virtual ui::Point mousePos() const = 0;
  virtual void setMousePos(ui::Point p) = 0;
  // Whether this is the user's first start of all (the launcher has just
  // made the configuration), which the banner greets.
  virtual bool firstUse() const = 0;
};

// A link without a launcher, for tests and for a shell started alone.
class LocalLauncherLink : public LauncherLink {
 public:
  std::string userTail() const override { return tail; }
  std::string homeDir() const override { return home; }
  void setTempDirPath(const std::string& p) override { temp = p; }
  std::string tempDirPath() const override { return temp; }
  std::uint16_t pendingCommand() const override { return pending; }
  void setPendingCommand(std::uint16_t c) override { pending = c; }
  std::string savedDirectory() const override { return savedDir; }
  ui::Point mousePos() const override { return mouse; }
  void setMousePos(ui::Point p) override { mouse = p; }
  bool firstUse() const override { return first; }

  std::string tail, home, temp, savedDir;
  std::uint16_t pending = 0;
  ui::Point mouse;
  bool first = true;
};

}  // namespace shell
