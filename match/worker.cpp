// The computer's search runs on the match's worker thread, off the main
// thread; the engine goes there and back with its hold (search_hand_over.h).
#include "core/globals.h"
#include "core/sound.h"
#include "match/chess_game.h"
#include "match/engine_hold.h"
#include "match/move_record.h"

ChessGame* ChessGame::s_newest = nullptr;
const ChessGame::SearchFinished ChessGame::m_bAiFinish{};

bool ChessGame::SearchFinished::load(std::memory_order) const { return s_newest && s_newest->m_handOver.finished(); }

void ChessGame::setSearch(Search search) { SearchHandOver::setSearch(search); }

bool ChessGame::computerThinking() { return s_newest && s_newest->m_handOver.asked(); }
bool ChessGame::workerBusy() { return s_newest && s_newest->m_handOver.busy(); }

void ChessGame::wakeWorker() {
  // Once asked, the worker has the engine; a second call may not read it.
  if (!m_handOver.asked()) m_positionAsked = capturePosition();
  m_handOver.ask(m_nDiff, m_hThread.joinable());
}

void ChessGame::settleWorker() { m_handOver.settle(); }

void ChessGame::stopWorker() {
  if (!m_hThread.joinable()) return;
  // A running search is not interrupted: this waits for it to end.
  m_handOver.quit();
  m_hThread.join();
}

// Main thread, first duty of the offline tick.
void ChessGame::takeComputerMove() {
  if (!m_handOver.take()) return;
  if (m_bPtop || m_curturn != 2) return;
  recordMove(engine().m_nLastFromY, engine().m_nLastFromX, engine().m_nLastToY, engine().m_nLastToX);
  setStone();
  put_after();
  playEffect("snd/move.ogg");
  if (m_pThinking) m_pThinking->setVisible(false);
}
