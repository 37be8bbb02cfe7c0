#include "core/safe_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
SaveStepHook g_hook = nullptr;
constexpr char kTempMark[] = ".tmp.";
constexpr std::size_t kTempRandom = 6;

std::mutex g_heldMutex;
std::set<std::string> g_held;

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

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

void syncFolderOf(const std::string& path) {
  int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename itself already happened
  ::close(fd);
}

// The file a chain of symbolic links ends at (which may not exist yet), or
// "" for a loop. Replacing that file keeps the links pointing at it.
std::string followLinks(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return {};
    std::string target(buf, static_cast<std::size_t>(n));
    if (target[0] != '/') target = folderOf(p) + target;
    p = std::move(target);
  }
  return {};
}

// Not the game's random numbers: taking from those would change what the
// computer plays after a save.
std::string tempName(const std::string& target) {
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t x = static_cast<std::uint64_t>(::getpid()) << 32 ^
                    static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 29;
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = target + kTempMark;
  for (std::size_t i = 0; i < kTempRandom; ++i) {
    name += kChars[x % 62];
    x /= 62;
  }
  return name;
}

// A new temporary file with the permissions the replaced file should keep.
int createTemp(const std::string& target, std::string* tmp) {
  struct stat st {};
  const bool replacing = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tmp = tempName(target);
    // 0666 lets the umask (and a default ACL) decide for a new file.
    int fd = ::open(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (replacing && ::fchmod(fd, st.st_mode & 07777) != 0) {
      ::close(fd);
      ::unlink(tmp->c_str());
      return -1;
    }
    return fd;
  }
  return -1;
}

void hold(const std::string& path, const char* why) {
  bool first;
  {
    std::lock_guard<std::mutex> lock(g_heldMutex);
    first = g_held.insert(path).second;
  }
  if (first)
    std::fprintf(stderr, "vellumor: cannot read %s (%s); playing on defaults, and it will not be saved over\n",
        path.c_str(), why);
}
}  // namespace

void setSaveStepHook(SaveStepHook hook) { g_hook = hook; }

bool isFileHeld(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_heldMutex);
  return g_held.count(path) != 0;
}

void forgetHeldFiles() {
  std::lock_guard<std::mutex> lock(g_heldMutex);
  g_held.clear();
}

FileRead readPlayerFile(const std::string& path, void* buf, std::size_t max) {
  if (path.empty()) return {FileState::Missing, 0};
  // Non-blocking open so that a FIFO in the file's place cannot hang start-up.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {FileState::Missing, 0};
    hold(path, std::strerror(errno));
    return {FileState::Unreadable, 0};
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const char* why = S_ISDIR(st.st_mode) ? "a folder" : "not a regular file";
    ::close(fd);
    hold(path, why);
    return {FileState::Unreadable, 0};
  }
  auto* p = static_cast<unsigned char*>(buf);
  std::size_t got = 0;
  while (got < max) {
    ssize_t r = ::read(fd, p + got, max - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      const char* why = std::strerror(errno);
      ::close(fd);
      hold(path, why);
      return {FileState::Unreadable, 0};
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  return {FileState::Read, static_cast<long>(got)};
}

long readFilePrefix(const std::string& path, void* buf, std::size_t max) {
  const FileRead r = readPlayerFile(path, buf, max);
  return r.state == FileState::Read ? r.size : -1;
}

bool writeFileAtomic(const std::string& path, const void* data, std::size_t size) {
  if (path.empty() || isFileHeld(path)) return false;
  const std::string target = followLinks(path);
  if (target.empty()) return false;
  std::string tmp;
  int fd = createTemp(target, &tmp);
  if (fd < 0) return false;

  bool ok = stepAllowed(path, SaveStep::WriteData) && writeAll(fd, static_cast<const unsigned char*>(data), size) &&
            ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  if (!stepAllowed(path, SaveStep::Rename)) return false;  // as if the process died here
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  syncFolderOf(target);
  return true;
}

void removeStaleTempFiles(const std::string& path) {
  if (path.empty()) return;
  const std::string target = followLinks(path);
  if (target.empty()) return;
  const auto slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
  const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + kTempMark;
  const std::size_t nameLen = prefix.size() + kTempRandom;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() == nameLen && name.compare(0, prefix.size(), prefix) == 0) ::unlink((dir + "/" + name).c_str());
  }
  ::closedir(d);
}
