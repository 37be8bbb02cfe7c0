/*
 * Passes one search request at a time from the main thread to a worker loop and reports its end.
 * ask() parks a job under the mutex, and run() moves it out and searches with the mutex free.
 * finished_ then stays set until take() or settle() clears it.
 */
#include "match/search_hand_over.h"

namespace {
std::atomic<SearchHandOver::Search> s_search{nullptr};
}  // namespace

void SearchHandOver::setSearch(Search search) { s_search.store(search, std::memory_order_release); }

void SearchHandOver::ask(int difficulty, bool workerRuns) {
  if (asked_) return;
  asked_ = true;
  if (!workerRuns) return;
  EngineHold hold = EngineDesk::lend();
  std::lock_guard<std::mutex> lock(mutex_);
  job_.emplace(Job{std::move(hold), difficulty});
  cond_.notify_all();
}

bool SearchHandOver::take() {
  if (!finished()) return false;
  finished_.store(false, std::memory_order_relaxed);
  asked_ = false;
  return true;
}

void SearchHandOver::settle() {
  std::unique_lock<std::mutex> lock(mutex_);
  // An unstarted job goes first, because the wait below releases the mutex and the worker could
  // otherwise pick it up.
  job_.reset();
  cond_.wait(lock, [this] { return !searching_; });
  finished_.store(false, std::memory_order_relaxed);
  asked_ = false;
}

void SearchHandOver::quit() {
  std::lock_guard<std::mutex> lock(mutex_);
  quit_ = true;
  job_.reset();
  cond_.notify_all();
}

void SearchHandOver::run() {
  for (;;) {
    std::optional<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      cond_.wait(lock, [this] { return job_.has_value() || quit_; });
      if (quit_) return;
      job.emplace(std::move(*job_));
      job_.reset();
      searching_ = true;
    }
    if (Search search = s_search.load(std::memory_order_acquire)) search(job->difficulty);
    else job->hold->play_ai(job->difficulty);
    // The job's hold is destroyed before finished_ is set, so a main thread that sees the move no
    // longer finds the engine held by this job.
    job.reset();
    std::lock_guard<std::mutex> lock(mutex_);
    searching_ = false;
    finished_.store(true, std::memory_order_release);
    cond_.notify_all();
  }
}
