#include "match/engine_hold.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

// The one place in the match that names the engine: it starts on the desk.
extern MChess mChess;

namespace {
std::mutex s_mutex;
std::condition_variable s_back;
MChess* s_onDesk = &mChess;  // guarded by s_mutex
// Set with release when the hold comes back, so that a main thread seeing
// it also sees everything the search wrote.
std::atomic<bool> s_home{true};

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "vellumor: %s\n", what);
  std::abort();
}
}  // namespace

EngineHold::~EngineHold() {
  if (engine_) EngineDesk::giveBack(engine_);
}

MChess& EngineDesk::engine() {
  if (!s_home.load(std::memory_order_acquire)) waitBack();
  return mChess;
}

bool EngineDesk::home() { return s_home.load(std::memory_order_acquire); }

EngineHold EngineDesk::lend() {
  std::lock_guard<std::mutex> lock(s_mutex);
  if (!s_onDesk) fault("the engine was lent twice");
  MChess* e = s_onDesk;
  s_onDesk = nullptr;
  s_home.store(false, std::memory_order_relaxed);
  return EngineHold(e);
}

void EngineDesk::waitBack() {
  std::unique_lock<std::mutex> lock(s_mutex);
  s_back.wait(lock, [] { return s_onDesk != nullptr; });
}

void EngineDesk::giveBack(MChess* engine) {
  std::lock_guard<std::mutex> lock(s_mutex);
  s_onDesk = engine;
  s_home.store(true, std::memory_order_release);
  s_back.notify_all();
}
