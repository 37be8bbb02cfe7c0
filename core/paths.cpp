#include "core/paths.h"

namespace {
std::string& folder() {
  static std::string dir;
  return dir;
}
}  // namespace

void setWritablePath(const std::string& dir) {
  folder() = dir;
  if (!folder().empty() && folder().back() != '/') folder() += '/';
}

const std::string& writablePath() { return folder(); }

std::string writableFile(const char* name) {
  if (folder().empty()) return {};
  return folder() + name;
}
