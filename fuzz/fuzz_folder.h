#pragma once
// One scratch writable folder per fuzzing process; inputs become files in it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "core/globals.h"
#include "core/paths.h"
#include "fuzz_check.h"

// Under $TMPDIR, which scripts/fuzz.sh points at a memory folder: the saves
// sync their files, and a disk would make syncing most of the run. Removed
// when the fuzzer exits.
inline const std::string& fuzzFolder() {
  // Never destroyed: the handler that removes it runs after static
  // destructors would have.
  static const std::string* dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    auto* path = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/vellumor-fuzz-XXXXXX");
    if (!mkdtemp(path->data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(fuzzFolder(), ec);
    });
    return path;
  }();
  return *dir;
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
