#include "bridge/game_thread.h"

#include "bridge/host_callbacks.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/director.h"

namespace {
std::mutex g_mutex;
std::thread::id g_gameThread;  // default: not known yet
bool g_closed = false;
std::vector<std::function<void()>> g_queue;
// After closing, work from several host threads still must not overlap;
// recursive because work may hand over more.
std::recursive_mutex g_closedRun;
}  // namespace

void markGameThread() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_gameThread = std::this_thread::get_id();
  g_closed = false;
}

void runOnGameThread(std::function<void()> work) {
  bool closed, queued = false;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    closed = g_closed;
    if (!closed && g_gameThread != std::thread::id() && g_gameThread != std::this_thread::get_id()) {
      g_queue.push_back(std::move(work));
      queued = true;
    }
  }
  if (queued) {
    vp::wakeWindowLoop();  // a loop asleep until its next timer would leave it waiting
    return;
  }
  if (!closed) return work();
  std::lock_guard<std::recursive_mutex> run(g_closedRun);
  work();
}

void runHandedOverWork() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    batch.swap(g_queue);
  }
  for (auto& work : batch) work();
  // The next host message, once the scenes have taken the last one.
  pumpHostMessages();
}

void closeGameThread() {
  std::lock_guard<std::recursive_mutex> run(g_closedRun);
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    batch.swap(g_queue);
    g_closed = true;
    g_gameThread = std::thread::id();
  }
  for (auto& work : batch) work();
}
