/*
 * Reports a failed write twice: as text on standard error, then as a SaveFailure kind to the
 * installed handler, if there is one.
 */
#include "core/save_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "core/safe_file.h"

namespace {
std::mutex g_mutex;
std::function<void(SaveFailure)> g_handler;
}  // namespace

SaveFailure saveFailureOf(int err) {
  return err == ENOSPC || err == EDQUOT ? SaveFailure::DiskFull : SaveFailure::Other;
}

void reportSaveFailure(const std::string& path, int err) {
  // A file held since it could not be read fails without an errno of its own.
  const char* why = err != 0           ? std::strerror(err)
                    : isFileHeld(path) ? "it could not be read in this run, so it is not written over"
                                       : "unknown reason";
  std::fprintf(stderr, "vellumor: could not save %s: %s\n", path.c_str(), why);
  // The handler is copied under the lock and called after its release, so a handler that itself
  // calls setSaveFailureHandler does not deadlock on the non-recursive g_mutex.
  std::function<void(SaveFailure)> handler;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    handler = g_handler;
  }
  if (handler) handler(saveFailureOf(err));
}

void setSaveFailureHandler(std::function<void(SaveFailure)> handler) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_handler = std::move(handler);
}
