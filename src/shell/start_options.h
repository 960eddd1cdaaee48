#pragma once
// The shell's start-up parameters: -E, -N, -C file, -T directory and up to
// two document names.

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// StartMode bits.
enum StartModeBit : unsigned {
  kRestoreDesktop = 0x01,
  kFirstStart = 0x40,
  kShowBanner = 0x80,
};

struct StartOptions {
  unsigned startMode = kRestoreDesktop | kFirstStart | kShowBanner;
  std::string extraConfigFile;  // -C, made a full path
  bool hasTempDir = false;
  std::string tempDir;          // -T
  std::string currentFile;
  std::string mainFile;
  int names = 0;                // document names seen so far
};

// What one parameter was.
enum class StartParameter { kIgnored, kOption, kExtraConfigFile, kTempDir, kName };

// Applies one parameter to options. Names and the values of -C and -T are
// kept whole, since a cut name would be another file's. Letters of
// options are taken in either case; names keep their case. The caller
// reads an extra configuration file and sets the temporary directory at
// once, so that later parameters and files override earlier ones.
StartParameter ApplyStartParameter(std::string word, const std::string& currentDirectory, StartOptions& options);

// Applies the parameters (already split into words) one by one.
StartOptions ParseStartOptions(const std::vector<std::string>& words, const std::string& currentDirectory);

// Adds extension to a name whose file name has no "." among its last four
// characters (a dot in a directory name is no extension); an empty name
// stays empty.
std::string WithDefaultExtension(const std::string& name, std::string_view extension);
// The same with ".tex", for document names.
std::string WithTeXExtension(const std::string& name);

}  // namespace shell
