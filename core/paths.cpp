#include "core/paths.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string& folder() {
  static std::string dir;
  return dir;
}
std::string& refusal() {
  static std::string why;
  return why;
}

// Why the game must not play on the open folder `fd`, or "" when it may.
// Checked on the folder it opened, not on its name.
std::string unsafeFolder(int fd, const std::string& dir) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  if (st.st_uid != ::geteuid()) return "the folder " + dir + " belongs to another user; play on a folder of your own";
  if (st.st_mode & (S_IWGRP | S_IWOTH))
    return "others can write to the folder " + dir + "; make it yours alone (chmod go-w) or play on another";
  // A link naming the folder must be the player's too (or the system's).
  std::string name = dir;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid != ::geteuid() && st.st_uid != 0)
    return "the folder " + dir + " is reached through another user's link; play on a folder of your own";
  return {};
}
}  // namespace

const std::string& folderRefusal() { return refusal(); }

void setWritablePath(const std::string& dir) {
  folder() = dir;
  if (!folder().empty() && folder().back() != '/') folder() += '/';
}

const std::string& writablePath() { return folder(); }

std::string writableFile(const char* name) {
  if (folder().empty()) return {};
  return folder() + name;
}

FolderLock lockWritableFolder() {
  static int held = -1;
  static std::string heldDir;
  if (held >= 0 && heldDir == folder()) return FolderLock::Held;
  if (held >= 0) {
    ::close(held);
    held = -1;
  }
  if (folder().empty()) return FolderLock::Unavailable;
  // The folder itself is locked, so nothing is added to it.
  const int fd = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FolderLock::Unavailable;
  refusal() = unsafeFolder(fd, folder());
  if (!refusal().empty()) {
    ::close(fd);
    return FolderLock::Refused;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? FolderLock::Busy : FolderLock::Unavailable;
  }
  held = fd;
  heldDir = folder();
  return FolderLock::Held;
}
