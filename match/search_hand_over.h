#pragma once
// One match's hand-over with its worker thread. The main thread asks for
// the computer's move by lending the engine's hold; the worker searches
// with it and, the move played on the board, gives it back to the desk; the
// main thread then takes the move. Nothing here is shared between matches:
// an older match's worker can neither be woken for a newer match nor
// finish into it.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "match/engine_hold.h"

class SearchHandOver {
public:
  // The search run with the hold in hand; tests put a scripted one in the
  // engine's place (nullptr restores the engine's own).
  using Search = void (*)(int difficulty);
  static void setSearch(Search search);

  // Main thread. A second ask before the move is taken changes nothing.
  // Without a worker (`workerRuns` false) the request stands unanswered and
  // the engine stays on the desk.
  void ask(int difficulty, bool workerRuns);
  // Asked, and the move not yet taken.
  bool asked() const { return asked_; }
  // The worker's move is on the board and not yet taken.
  bool finished() const { return finished_.load(std::memory_order_acquire); }
  // Asked, and the search not finished.
  bool busy() const { return asked_ && !finished(); }
  // The finished move, once: true when there was one to take.
  bool take();
  // Waits out a running search and drops its move, and a request the worker
  // has not started, so that the position may change under the main thread.
  void settle();
  // The worker's loop ends once a running search is over.
  void quit();

  // The worker thread's loop.
  void run();

private:
  struct Job {
    EngineHold hold;
    int difficulty;
  };
  std::mutex mutex_;
  std::condition_variable cond_;
  std::optional<Job> job_;  // lent, not yet started (guarded, like the two below)
  bool searching_ = false;
  bool quit_ = false;
  std::atomic<bool> finished_{false};
  bool asked_ = false;  // main thread only
};
