/*
 * Reads and writes the one line that holds the window's place. The launch loads it before the
 * window opens, and its placement handler saves it only when it has changed. An empty path means
 * there is no file to use.
 */
#include "app/window_file.h"

#include <cstdio>
#include <string>

#include "core/paths.h"
#include "core/safe_file.h"

namespace {
constexpr const char* kWindowFile = "window.txt";
constexpr std::size_t kMaxBytes = 128;  // the line is under 64
}  // namespace

std::optional<vp::WindowPlacement> loadWindowPlacement() {
  const std::string path = writableFile(kWindowFile);
  if (path.empty()) return std::nullopt;
  char buf[kMaxBytes];
  const long n = readFilePrefix(path, buf, sizeof buf);
  // A filled buffer may hold only part of a longer file, so 128 bytes are refused and 127 still
  // parsed.
  if (n <= 0 || std::size_t(n) >= sizeof buf) return std::nullopt;
  return vp::parseWindowPlacement(std::string(buf, std::size_t(n)));
}

bool saveWindowPlacement(const vp::WindowPlacement& placement) {
  const std::string path = writableFile(kWindowFile);
  if (path.empty()) return false;
  const std::string line = vp::formatWindowPlacement(placement);
  if (writeFileAtomic(path, line.data(), line.size())) return true;
  std::fprintf(stderr, "vellumor: cannot save the window's place in %s\n", path.c_str());
  return false;
}
