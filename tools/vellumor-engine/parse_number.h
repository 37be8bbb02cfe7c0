#pragma once
#include <cerrno>
#include <cstdlib>
#include <string>

// A whole decimal number within [lo, hi], or false: options and UCI values alike.
inline bool parse_long(const std::string& s, long lo, long hi, long* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}
