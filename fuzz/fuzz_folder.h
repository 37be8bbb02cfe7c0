#pragma once
// One scratch writable folder per fuzzing process; inputs become files in it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "core/globals.h"
#include "core/paths.h"

inline const std::string& fuzzFolder() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/vellumor-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    return std::string(tmpl);
  }();
  return dir;
}

inline void putFile(const char* name, const uint8_t* data, size_t size) {
  const std::string p = fuzzFolder() + "/" + name;
  FILE* f = std::fopen(p.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

inline void startFresh() {
  initGlobals();
  setWritablePath(fuzzFolder());
}

#define FUZZ_CHECK(cond) \
  do {                   \
    if (!(cond)) {       \
      std::fprintf(stderr, "invariant failed: %s\n", #cond); \
      std::abort();      \
    }                    \
  } while (0)
