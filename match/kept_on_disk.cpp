// The offline match kept on disk while it is played, so that a run that dies
// (killed in the background, a crash, lost power) can be carried on in the next.
#include "core/match_mode.h"
#include "match/chess_game.h"
#include "match/match_snapshot.h"

void ChessGame::keepThisMatch() {
  // Online, the peer's device holds the other half: nothing could carry on.
  if (isOnline()) return;
  // The engine is the worker's while it searches; the file already holds the
  // position it was asked about, and the clocks stand still meanwhile.
  if (m_handOver.asked()) return;
  keepMatch(captureMatch());
}

void ChessGame::forgetThisMatch() {
  if (isOnline()) return;
  dropKeptMatch();
}
