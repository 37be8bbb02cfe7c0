#include "bridge/game_thread.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {
std::mutex g_mutex;
std::thread::id g_gameThread;  // default: not known yet
std::vector<std::function<void()>> g_queue;
}  // namespace

void markGameThread() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_gameThread = std::this_thread::get_id();
}

void runOnGameThread(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_gameThread != std::thread::id() && g_gameThread != std::this_thread::get_id()) {
      g_queue.push_back(std::move(work));
      return;
    }
  }
  work();
}

void runHandedOverWork() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    batch.swap(g_queue);
  }
  for (auto& work : batch) work();
}
