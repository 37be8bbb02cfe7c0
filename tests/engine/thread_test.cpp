#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/random.h"
#include "engine/mchess.h"
#include "engine/position.h"

namespace {
std::time_t fixed_clock() { return 4242; }

std::string played_move() {
  const MMove& m = mChess.m_curMove;
  return std::to_string(m.m_nFromY) + std::to_string(m.m_nFromX) + std::to_string(m.m_nToY) + std::to_string(m.m_nToX);
}
}  // namespace

// The computer's move on a worker thread, handed over and back the way the
// match does, while the main thread keeps drawing numbers and reading its own
// state: same move as on one thread, and nothing shared behind the engine's back.
TEST(EngineThread, SearchOnAWorkerThread) {
  rnd_set_clock(&fixed_clock);
  const char* fen = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
  ASSERT_TRUE(load_fen_computer_to_move(mChess, fen, nullptr));
  mChess.play_ai(3);
  const std::string alone = played_move();

  std::mutex mutex;
  std::condition_variable cond;
  bool go = false;
  // A fast build can finish a search before the main thread is scheduled,
  // so the worker searches again (a bounded number of times) until numbers
  // were drawn during one of its searches.
  std::atomic<bool> searching{false}, finished{false};
  std::atomic<long> drawsDuringSearch{0};
  std::vector<std::string> moves;
  std::thread worker([&] {
    std::unique_lock<std::mutex> lock(mutex);
    cond.wait(lock, [&] { return go; });
    lock.unlock();
    for (int i = 0; i < 200 && drawsDuringSearch.load() == 0; ++i) {
      if (!load_fen_computer_to_move(mChess, fen, nullptr)) break;
      searching.store(true);
      mChess.play_ai(3);
      searching.store(false);
      moves.push_back(played_move());
    }
    finished.store(true, std::memory_order_release);
  });
  {
    std::lock_guard<std::mutex> lock(mutex);
    go = true;
  }
  cond.notify_one();
  while (!finished.load(std::memory_order_acquire)) {
    const bool during = searching.load();
    const bool drew = rnd_rand(1, 16) > 0;  // the random numbers keep no shared state
    if (drew && during && searching.load()) ++drawsDuringSearch;
    std::this_thread::yield();
  }
  worker.join();
  EXPECT_GT(drawsDuringSearch.load(), 0);
  ASSERT_FALSE(moves.empty());
  for (const std::string& m : moves) EXPECT_EQ(m, alone);
  rnd_set_clock(nullptr);
}
