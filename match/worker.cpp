// The computer's search runs here, off the main thread. Ownership of the
// shared engine passes to the worker with a wake-up and comes back through
// m_bAiFinish (release on the worker, acquire on the main thread).
#include "core/globals.h"
#include "core/sound.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/move_record.h"

std::mutex ChessGame::m_SynMutex;
std::condition_variable ChessGame::m_SynCond;
std::atomic<int> ChessGame::m_QuitFalg{0};
std::atomic<bool> ChessGame::m_bAiFinish{false};
bool ChessGame::s_bAiRequest = false;

namespace {
// The worker being stopped. Another match may have started its own worker
// before this one's scene is destroyed; only the addressed one ends.
std::thread::id s_quitTarget;
// The newest match's worker: wake-ups are for it alone, so an older match's
// worker still waiting for its join never searches for a newer match.
std::thread::id s_currentWorker;
// A search is running (guarded by m_SynMutex, like the two below).
bool s_bSearching = false;
// Bumped whenever the main thread takes the engine back for good; a search
// started under an older value finishes into nothing.
unsigned s_generation = 0;
// Asked for and not yet taken (main thread only).
bool s_bThinking = false;
std::atomic<ChessGame::Search> s_search{nullptr};
// Main thread only: taken before the worker may change the engine.
SnapshotPosition s_positionAsked{};

bool quitting() {
  return ChessGame::m_QuitFalg.load(std::memory_order_acquire) == 1 && s_quitTarget == std::this_thread::get_id();
}
}  // namespace

void ChessGame::setSearch(Search search) { s_search.store(search, std::memory_order_release); }

int ChessGame::threadFunc(void*) {
  for (;;) {
    int difficulty = 0;
    unsigned generation = 0;
    {
      std::unique_lock<std::mutex> lock(m_SynMutex);
      m_SynCond.wait(lock,
          [] { return (s_bAiRequest && s_currentWorker == std::this_thread::get_id()) || quitting(); });
      if (quitting()) return 0;
      s_bAiRequest = false;
      // Read under the lock, which orders them after the main thread's writes.
      const bool computerToMove = !m_bPtop && m_curturn == 2;
      if (!computerToMove || m_bAiFinish.load(std::memory_order_acquire)) continue;
      difficulty = m_nDiff;
      generation = s_generation;
      s_bSearching = true;
    }
    if (Search search = s_search.load(std::memory_order_acquire)) search(difficulty);
    else mChess.play_ai(difficulty);
    std::lock_guard<std::mutex> lock(m_SynMutex);
    s_bSearching = false;
    if (generation == s_generation) m_bAiFinish.store(true, std::memory_order_release);
    m_SynCond.notify_all();
  }
}

void ChessGame::makeCurrentWorker(std::thread::id worker) {
  std::lock_guard<std::mutex> lock(m_SynMutex);
  s_currentWorker = worker;
  m_SynCond.notify_all();
}

void ChessGame::settleWorker() {
  {
    std::unique_lock<std::mutex> lock(m_SynMutex);
    m_SynCond.wait(lock, [] { return !s_bSearching; });
    ++s_generation;
    s_bAiRequest = false;
    m_bAiFinish.store(false, std::memory_order_release);
  }
  clearThinking();
}

void ChessGame::wakeWorker() {
  // Once asked, the worker owns the engine; a second call may not read it.
  if (!s_bThinking) s_positionAsked = capturePosition();
  s_bThinking = true;
  std::lock_guard<std::mutex> lock(m_SynMutex);
  s_bAiRequest = true;
  m_SynCond.notify_all();
}

const SnapshotPosition& ChessGame::positionAsked() { return s_positionAsked; }

bool ChessGame::computerThinking() { return s_bThinking; }
bool ChessGame::workerBusy() { return s_bThinking && !m_bAiFinish.load(std::memory_order_acquire); }
void ChessGame::clearThinking() { s_bThinking = false; }

void ChessGame::stopWorker() {
  if (!m_hThread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_SynMutex);
    s_quitTarget = m_hThread.get_id();
    m_QuitFalg.store(1, std::memory_order_release);
    m_SynCond.notify_all();
  }
  // A running search is not interrupted: this waits for it to end.
  m_hThread.join();
  std::lock_guard<std::mutex> lock(m_SynMutex);
  s_quitTarget = std::thread::id();
  m_QuitFalg.store(0, std::memory_order_release);
}

// Main thread, first duty of the offline tick.
void ChessGame::takeComputerMove() {
  if (!m_bAiFinish.load(std::memory_order_acquire)) return;
  m_bAiFinish.store(false, std::memory_order_release);
  clearThinking();
  if (m_bPtop || m_curturn != 2) return;
  recordMove(mChess.m_nLastFromY, mChess.m_nLastFromX, mChess.m_nLastToY, mChess.m_nLastToX);
  setStone();
  put_after();
  playEffect("snd/move.ogg");
  if (m_pThinking) m_pThinking->setVisible(false);
}

void ChessGame::endThinkingIfLast(int liveMatches) {
  // A new match may already be waiting for its own computer's move.
  if (liveMatches == 0) s_bThinking = false;
}
