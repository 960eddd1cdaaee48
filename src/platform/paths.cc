/*
 * Works on path text alone; the disk is not consulted, except that the one-argument FullPath asks
 * for the current directory. FullPath first joins a relative path to its base, then walks the
 * components with a stack and rebuilds the text from what remains.
 */
#include "platform/paths.h"

#include <vector>

#include "platform/current_directory.h"

namespace platform {

PathParts SplitPath(std::string_view path) {
  std::size_t nameStart = path.rfind('/');
  nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
  std::string_view fileName = path.substr(nameStart);
  std::size_t dot = fileName.rfind('.');
  bool directoryLink = fileName == "." || fileName == "..";
  // With dot at the end of the name the extension comes out empty. "a.tar.gz" splits into "a.tar"
  // and ".gz"; ".." needs the directoryLink test, as its last dot is at index 1 and would pass for
  // an extension.
  if (dot == std::string_view::npos || dot == 0 || directoryLink) dot = fileName.size();
  return PathParts{std::string(path.substr(0, nameStart)), std::string(fileName.substr(0, dot)),
                   std::string(fileName.substr(dot))};
}

std::string FullPath(std::string_view path, std::string_view base) {
  std::string joined = (!path.empty() && path.front() == '/') ? std::string(path) : JoinPath(base, path);
  // The views point into joined, which must stay unchanged until result is built.
  std::vector<std::string_view> components;
  std::string_view rest = joined;
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view component = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(component);
  }
  std::string result;
  for (std::string_view component : components) {
    result += '/';
    result += component;
  }
  // Asks path and not joined, because joining an empty path to "/w" gives "/w/", yet the answer
  // must be "/w".
  bool trailingSlash = !path.empty() && path.back() == '/';
  if (result.empty() || trailingSlash) result += '/';
  return result;
}

std::string FullPath(std::string_view path) { return FullPath(path, CurrentDirectory()); }

std::string JoinPath(std::string_view directory, std::string_view name) {
  if (directory.empty() || (!name.empty() && name.front() == '/')) return std::string(name);
  std::string result(directory);
  if (result.back() != '/') result += '/';
  result += name;
  return result;
}

bool IsUsablePath(std::string_view path) {
  return !path.empty() && path.find('\0') == std::string_view::npos;
}

}  // namespace platform
