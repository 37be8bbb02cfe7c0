/*
 * Turns relative resource names into paths under one root folder and settles which folder holds
 * the player's files. The shared instance picks both folders when it is first asked for; the
 * writable one is merely named then, and setWritablePath is what creates a folder. A failed lookup
 * returns an empty string and leaves its name in a list that callers can read and clear.
 */
#include "platform/file_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef VELLUMOR_RES_DIR
#define VELLUMOR_RES_DIR ""
#endif

namespace vp {

namespace fs = std::filesystem;

namespace {
bool isDir(const std::string& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

// Resource names are relative paths inside the resource folder.
bool safeName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return false;
  // Whole path components are compared, so "a..b" passes while "a/../b" is refused even though it
  // would stay inside.
  for (const auto& part : fs::path(name))
    if (part == "..") return false;
  return true;
}
}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

FileUtils::FileUtils() {
  const std::string exeRes = executableDir().empty() ? "" : executableDir() + "/res";
  if (isDir(exeRes)) resRoot_ = exeRes;
  else resRoot_ = VELLUMOR_RES_DIR;
  writable_ = defaultWritablePath();
}

void FileUtils::setResourceRoot(const std::string& dir) { resRoot_ = dir; }

std::string FileUtils::fullPathForFilename(const std::string& name) {
  if (isFileExist(name)) return resRoot_ + "/" + name;
  // A name looked up twice in vain is listed twice.
  missing_.push_back(name);
  return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
  if (!safeName(name)) return false;
  std::error_code ec;
  return fs::is_regular_file(fs::path(resRoot_) / name, ec);
}

std::string FileUtils::getWritablePath() const {
  if (writable_.empty() || writable_.back() == '/') return writable_;
  return writable_ + "/";
}

bool FileUtils::setWritablePath(const std::string& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  if (!isDir(dir)) {
    // The folder holds the player's files alone: private from the start.
    fs::path p = fs::path(dir).lexically_normal();
    // "/a/b/" has an empty last component; dropping it gives "/a/b", so "/a" is made with default
    // permissions and mkdir makes "b" itself.
    if (!p.has_filename()) p = p.parent_path();  // a trailing slash
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    ::mkdir(p.c_str(), 0700);
  }
  // This second look decides, not mkdir's result; on failure writable_ keeps its old value.
  if (!isDir(dir)) return false;
  writable_ = dir;
  return true;
}

std::string FileUtils::defaultWritablePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/vellumor";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/vellumor";
  return "./vellumor-data";
}

std::string FileUtils::executableDir() {
  char buf[PATH_MAX];
  // readlink adds no terminator, hence the byte kept back for it.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = '\0';
  return fs::path(buf).parent_path().string();
}

}  // namespace vp
