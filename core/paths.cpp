#include "core/paths.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
