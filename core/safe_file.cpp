#include "core/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
SaveStepHook g_hook = nullptr;
constexpr char kTempSuffix[] = ".tmp.XXXXXX";

bool stepAllowed(const std::string& path, SaveStep step) { return !g_hook || g_hook(path, step); }

bool writeAll(int fd, const unsigned char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

void syncFolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename itself already happened
  ::close(fd);
}
}  // namespace

void setSaveStepHook(SaveStepHook hook) { g_hook = hook; }

long readFilePrefix(const std::string& path, void* buf, std::size_t max) {
  if (path.empty()) return -1;
  // Non-blocking open so that a FIFO in the file's place cannot hang start-up.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  auto* p = static_cast<unsigned char*>(buf);
  std::size_t got = 0;
  while (got < max) {
    ssize_t r = ::read(fd, p + got, max - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return -1;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  return static_cast<long>(got);
}

bool writeFileAtomic(const std::string& path, const void* data, std::size_t size) {
  if (path.empty()) return false;
  std::vector<char> tmpl(path.begin(), path.end());
  tmpl.insert(tmpl.end(), kTempSuffix, kTempSuffix + sizeof kTempSuffix);  // includes the NUL
  int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const std::string tmp(tmpl.data());

  bool ok = stepAllowed(path, SaveStep::WriteData) &&
            writeAll(fd, static_cast<const unsigned char*>(data), size) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  if (!stepAllowed(path, SaveStep::Rename)) return false;  // as if the process died here
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  syncFolderOf(path);
  return true;
}

void removeStaleTempFiles(const std::string& path) {
  if (path.empty()) return;
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string prefix =
      (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp.";
  const std::size_t nameLen = prefix.size() + 6;  // mkostemp's six characters
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() == nameLen && name.compare(0, prefix.size(), prefix) == 0)
      ::unlink((dir + "/" + name).c_str());
  }
  ::closedir(d);
}
