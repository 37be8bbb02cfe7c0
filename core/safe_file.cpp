#include "core/safe_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
SaveStepHook g_hook = nullptr;
constexpr char kTempMark[] = ".tmp.";
constexpr std::size_t kTempRandom = 6;
constexpr int kMaxLinks = 40;

std::mutex g_heldMutex;
std::set<std::string> g_held;

bool stepAllowed(const std::string& path, SaveStep step) { return !g_hook || g_hook(path, step); }

class Fd {
public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_;
};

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
std::string nameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Links are followed only when the player made them; the system's own
// (root's) are trusted as every program trusts them.
bool linkTrusted(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

// Where a player file really is: an open folder and a name in it that is
// not a link. Every link on the way is resolved through descriptors, so
// nothing can be swapped between a check and its use.
struct Place {
  Fd dir;
  std::string name;
  bool viaLink = false;
};
enum class Walk { Found, Missing, Refused };  // Missing: a folder on the way is not there

Walk refuse(std::string* why, const char* reason) {
  *why = reason ? reason : std::strerror(errno);
  return Walk::Refused;
}

Walk walk(int from, const std::string& rel, Place* out, int* links, std::string* why);

// The link whose descriptor is `fd`, found in folder `in`: checked, read and
// walked to the entry it ends at.
Walk followLink(int in, int fd, const struct stat& st, Place* out, int* links, std::string* why) {
  if (++*links > kMaxLinks) return refuse(why, "a loop of links");
  if (!linkTrusted(st)) return refuse(why, "a link another user made");
  char buf[4096];
  const ssize_t n = ::readlinkat(fd, "", buf, sizeof buf);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return refuse(why, "a link that cannot be read");
  out->viaLink = true;
  return walk(in, std::string(buf, static_cast<std::size_t>(n)), out, links, why);
}

// Walks `rel` (absolute, or relative to folder `from`) to its last entry.
Walk walk(int from, const std::string& rel, Place* out, int* links, std::string* why) {
  if (rel.empty()) return refuse(why, "a folder");
  Fd cur(rel[0] == '/' ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                       : ::openat(from, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!cur.ok()) return refuse(why, nullptr);
  std::size_t at = 0;
  while (true) {
    const std::size_t slash = rel.find('/', at);
    const bool last = slash == std::string::npos;
    const std::string part = rel.substr(at, last ? std::string::npos : slash - at);
    at = last ? rel.size() : slash + 1;
    if (last && (part.empty() || part == "." || part == "..")) return refuse(why, "a folder");
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = Fd(::openat(cur.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!cur.ok()) return refuse(why, nullptr);
      continue;
    }
    Fd fd(::openat(cur.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd.ok() && errno == ENOENT) {
      out->dir = std::move(cur);
      out->name = part;
      return last ? Walk::Found : Walk::Missing;  // Found: a new file of that name
    }
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return refuse(why, nullptr);
    if (S_ISLNK(st.st_mode)) {
      Place next;
      const Walk w = followLink(cur.get(), fd.get(), st, &next, links, why);
      out->viaLink = true;
      if (last || w != Walk::Found) {
        out->dir = std::move(next.dir);
        out->name = std::move(next.name);
        return w;
      }
      cur = Fd(::openat(next.dir.get(), next.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!cur.ok()) return errno == ENOENT ? Walk::Missing : refuse(why, nullptr);
      continue;
    }
    if (last) {
      out->dir = std::move(cur);
      out->name = part;
      return Walk::Found;
    }
    if (!S_ISDIR(st.st_mode)) return refuse(why, "a file where a folder should be");
    cur = std::move(fd);
  }
}

Walk locate(const std::string& path, Place* out, std::string* why) {
  // The player's folder itself is taken as named: the game refuses to start
  // on one that is not the player's own.
  Fd dir(::open(folderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) return errno == ENOENT ? Walk::Missing : refuse(why, nullptr);
  int links = 0;
  return walk(dir.get(), nameOf(path), out, &links, why);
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

void hold(const std::string& path, const std::string& why) {
  bool first;
  {
    std::lock_guard<std::mutex> lock(g_heldMutex);
    first = g_held.insert(path).second;
  }
  if (first)
    std::fprintf(stderr, "vellumor: cannot read %s (%s); playing on defaults, and it will not be saved over\n",
        path.c_str(), why.c_str());
}

// Why the entry `name` in `dir` may not be read or replaced, or "" when it
// may: only a regular file is, and one reached through a link must be the
// player's. `st` gets what is there; st_mode 0 when nothing is.
std::string refusalOf(int dir, const std::string& name, bool viaLink, struct stat* st) {
  *st = {};
  if (::fstatat(dir, name.c_str(), st, AT_SYMLINK_NOFOLLOW) != 0) {
    *st = {};
    return errno == ENOENT ? "" : std::strerror(errno);
  }
  if (S_ISDIR(st->st_mode)) return "a folder";
  if (!S_ISREG(st->st_mode)) return "not a regular file";
  if (viaLink && st->st_uid != ::geteuid()) return "a link to another user's file";
  return "";
}

FileRead readAt(const Place& at, const std::string& key, void* buf, std::size_t max) {
  // Non-blocking open so that a FIFO in the file's place cannot hang start-up.
  Fd fd(::openat(at.dir.get(), at.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.ok()) {
    if (errno == ENOENT) return {FileState::Missing, 0};
    hold(key, errno == ELOOP ? "a link in its place" : std::strerror(errno));
    return {FileState::Unreadable, 0};
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    hold(key, S_ISDIR(st.st_mode) ? "a folder" : "not a regular file");
    return {FileState::Unreadable, 0};
  }
  if (at.viaLink && st.st_uid != ::geteuid()) {
    hold(key, "a link to another user's file");
    return {FileState::Unreadable, 0};
  }
  auto* p = static_cast<unsigned char*>(buf);
  std::size_t got = 0;
  while (got < max) {
    ssize_t r = ::read(fd.get(), p + got, max - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      hold(key, std::strerror(errno));
      return {FileState::Unreadable, 0};
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return {FileState::Read, static_cast<long>(got)};
}

void syncFolder(int dir) {
  Fd fd(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.ok()) ::fsync(fd.get());  // best effort: the rename itself already happened
}

// Replaces `name` in `dir` through a temporary file.
bool replaceAt(int dir, const std::string& name, bool viaLink, const std::string& key, const void* data,
    std::size_t size) {
  struct stat st {};
  const std::string refusal = refusalOf(dir, name, viaLink, &st);
  if (!refusal.empty()) {
    hold(key, refusal);
    return false;
  }
  const bool replacing = st.st_mode != 0;
  std::string tmp;
  Fd fd;
  for (int attempt = 0; attempt < 100 && !fd.ok(); ++attempt) {
    tmp = tempName(name);
    // 0666 lets the umask (and a default ACL) decide for a new file.
    fd = Fd(::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, replacing ? 0600 : 0666));
    if (!fd.ok() && errno != EEXIST) return false;
  }
  if (!fd.ok()) return false;
  bool ok = (!replacing || ::fchmod(fd.get(), st.st_mode & 07777) == 0) && stepAllowed(key, SaveStep::WriteData) &&
            writeAll(fd.get(), static_cast<const unsigned char*>(data), size) && ::fsync(fd.get()) == 0;
  if (::close(fd.release()) != 0) ok = false;
  if (!ok) {
    ::unlinkat(dir, tmp.c_str(), 0);
    return false;
  }
  if (!stepAllowed(key, SaveStep::Rename)) return false;  // as if the process died here
  if (::renameat(dir, tmp.c_str(), dir, name.c_str()) != 0) {
    ::unlinkat(dir, tmp.c_str(), 0);
    return false;
  }
  syncFolder(dir);
  return true;
}

void removeTempsAt(int dir, const std::string& name) {
  const std::string prefix = name + kTempMark;
  const std::size_t nameLen = prefix.size() + kTempRandom;
  const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* d = ::fdopendir(listed);
  if (!d) {
    ::close(listed);
    return;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string entry = e->d_name;
    if (entry.size() == nameLen && entry.compare(0, prefix.size(), prefix) == 0) ::unlinkat(dir, entry.c_str(), 0);
  }
  ::closedir(d);
}

// ---- Files saved together ----
constexpr char kStaged[] = ".next";
constexpr char kMarkWord[] = "commit";

std::string stagedKey(const std::string& member) { return member + kStaged; }

// What of a member's staged file is there: nothing, a regular file the game
// can read, or something it may not touch (held).
enum class Staged { None, Readable, Held };
Staged stagedAt(int dir, const std::string& name, const std::string& key) {
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) return Staged::None;
  Fd fd(::openat(dir, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.ok()) {
    hold(key, errno == ELOOP ? "a link in its place" : std::strerror(errno));
    return Staged::Held;
  }
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    hold(key, S_ISDIR(st.st_mode) ? "a folder" : "not a regular file");
    return Staged::Held;
  }
  return Staged::Readable;
}

// A member found where its writes go, or false when it cannot be.
bool placeOf(const std::string& member, Place* at) {
  std::string why;
  return !member.empty() && locate(member, at, &why) == Walk::Found;
}

// The file itself may be replaced by its staged copy.
bool replaceable(const Place& at, const std::string& member) {
  if (isFileHeld(member)) return false;
  struct stat st {};
  const std::string refusal = refusalOf(at.dir.get(), at.name, at.viaLink, &st);
  if (refusal.empty()) return true;
  hold(member, refusal);
  return false;
}

// Removes the readable staged files of the members: with no mark they
// belong to no committed save.
void dropStaged(const FileGroup& group) {
  for (std::size_t i = 0; i < group.members.size(); ++i) {
    Place at;
    if (!placeOf(group.members[i], &at)) continue;
    const std::string name = at.name + kStaged;
    if (stagedAt(at.dir.get(), name, stagedKey(group.members[i])) == Staged::Readable)
      ::unlinkat(at.dir.get(), name.c_str(), 0);
    removeTempsAt(at.dir.get(), name);
  }
}

// The members a mark names; empty for a mark that does not parse.
std::vector<std::size_t> parseMark(const char* text, long size, std::size_t members) {
  std::vector<std::size_t> named;
  const std::string s(text, static_cast<std::size_t>(size));
  const std::size_t word = sizeof kMarkWord - 1;
  if (s.compare(0, word, kMarkWord) != 0 || s.empty() || s.back() != '\n') return {};
  std::size_t at = word;
  while (at < s.size() && s[at] == ' ') {
    std::size_t v = 0, digits = 0;
    for (++at; at < s.size() && s[at] >= '0' && s[at] <= '9' && digits < 4; ++at, ++digits) v = v * 10 + (s[at] - '0');
    if (digits == 0 || v >= members) return {};
    for (std::size_t n : named)
      if (n == v) return {};
    named.push_back(v);
  }
  if (at != s.size() - 1) return {};
  return named;
}

// Renames each named member's staged file into place, then removes the mark.
// False when something stopped it; what is done stays done.
bool finishMarked(const FileGroup& group, const std::vector<std::size_t>& named) {
  std::vector<Place> places(named.size());
  for (std::size_t k = 0; k < named.size(); ++k) {
    const std::string& member = group.members[named[k]];
    Place& at = places[k];
    if (!placeOf(member, &at)) return false;
    const std::string name = at.name + kStaged;
    const Staged staged = stagedAt(at.dir.get(), name, stagedKey(member));
    if (staged == Staged::Held) return false;
    if (staged == Staged::None) continue;  // renamed before
    if (!replaceable(at, member) || !stepAllowed(member, SaveStep::Finish)) return false;
    if (::renameat(at.dir.get(), name.c_str(), at.dir.get(), at.name.c_str()) != 0) return false;
  }
  // The renames must be on disk before the mark that could redo them goes.
  for (const Place& at : places)
    if (at.dir.ok()) syncFolder(at.dir.get());
  if (!stepAllowed(group.mark, SaveStep::Finish)) return false;
  return ::unlink(group.mark.c_str()) == 0 || errno == ENOENT;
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
  Place at;
  std::string why;
  switch (locate(path, &at, &why)) {
    case Walk::Found: return readAt(at, path, buf, max);
    case Walk::Missing: return {FileState::Missing, 0};
    case Walk::Refused: break;
  }
  hold(path, why);
  return {FileState::Unreadable, 0};
}

long readFilePrefix(const std::string& path, void* buf, std::size_t max) {
  const FileRead r = readPlayerFile(path, buf, max);
  return r.state == FileState::Read ? r.size : -1;
}

bool writeFileAtomic(const std::string& path, const void* data, std::size_t size) {
  if (path.empty() || isFileHeld(path)) return false;
  Place at;
  std::string why;
  switch (locate(path, &at, &why)) {
    case Walk::Found: return replaceAt(at.dir.get(), at.name, at.viaLink, path, data, size);
    case Walk::Missing: return false;
    case Walk::Refused: break;
  }
  hold(path, why);
  return false;
}

bool removePlayerFile(const std::string& path) {
  if (path.empty() || isFileHeld(path)) return false;
  Place at;
  std::string why;
  switch (locate(path, &at, &why)) {
    case Walk::Found: break;
    case Walk::Missing: return true;
    case Walk::Refused: hold(path, why); return false;
  }
  struct stat st {};
  const std::string refusal = refusalOf(at.dir.get(), at.name, at.viaLink, &st);
  if (!refusal.empty()) {
    hold(path, refusal);
    return false;
  }
  if (st.st_mode == 0) return true;
  if (::unlinkat(at.dir.get(), at.name.c_str(), 0) != 0) return errno == ENOENT;
  syncFolder(at.dir.get());
  return true;
}

void removeStaleTempFiles(const std::string& path) {
  if (path.empty()) return;
  Place at;
  std::string why;
  if (locate(path, &at, &why) == Walk::Found) removeTempsAt(at.dir.get(), at.name);
}

std::vector<std::size_t> settleFileGroup(const FileGroup& group) {
  std::vector<std::size_t> all(group.members.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  if (group.mark.empty()) return all;
  char text[64];
  const FileRead mark = readPlayerFile(group.mark, text, sizeof text);
  if (mark.state == FileState::Unreadable) return all;
  if (mark.state == FileState::Read) {
    const std::vector<std::size_t> named = parseMark(text, mark.size, group.members.size());
    if (named.empty()) {
      hold(group.mark, "not a save's mark");
      return all;
    }
    if (!finishMarked(group, named)) {
      std::fprintf(stderr, "vellumor: a save cut short could not be finished (%s); its files are left as they are\n",
          group.mark.c_str());
      return named;
    }
  }
  dropStaged(group);
  removeStaleTempFiles(group.mark);
  return {};
}

bool writeFilesTogether(const FileGroup& group, const std::vector<StagedBytes>& files) {
  if (files.empty() || !settleFileGroup(group).empty() || isFileHeld(group.mark)) return false;
  std::vector<Place> places(files.size());
  std::size_t staged = 0;
  auto undo = [&] {
    for (std::size_t k = 0; k < staged; ++k) ::unlinkat(places[k].dir.get(), (places[k].name + kStaged).c_str(), 0);
    return false;
  };
  std::string text = kMarkWord;
  for (const StagedBytes& f : files) {
    if (f.member >= group.members.size()) return undo();
    const std::string& member = group.members[f.member];
    Place& at = places[staged];
    if (!placeOf(member, &at) || !replaceable(at, member) || isFileHeld(stagedKey(member))) return undo();
    if (!replaceAt(at.dir.get(), at.name + kStaged, false, stagedKey(member), f.data, f.size)) return undo();
    ++staged;
    text += ' ' + std::to_string(f.member);
  }
  text += '\n';
  if (parseMark(text.data(), static_cast<long>(text.size()), group.members.size()).size() != files.size() ||
      !writeFileAtomic(group.mark, text.data(), text.size()))
    return undo();
  // Committed: whatever stops the renames now, settling finishes them.
  std::vector<std::size_t> named;
  for (const StagedBytes& f : files) named.push_back(f.member);
  finishMarked(group, named);
  return true;
}
