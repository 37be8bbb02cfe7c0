// The end of a game: the result's statistics and the entry points the
// result popup and the tournament outcome build on.
#include "core/globals.h"
#include "core/random.h"
#include "engine/codes.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/match_mode.h"
#include "records/gibo.h"

namespace {
// Queens, rooks, bishops, knights and pawns of `colour` taken.
int takenOf(int colour) {
  int n = 0;
  for (int k = kQueen; k <= kPawn; ++k) n += m_aCatched[colour + k];
  return n;
}
}  // namespace

void ChessGame::setResult(int result) {
  if (result == 1) {
    if (takenOf(m_eStone == kBlack ? kBlack : kWhite) == 15) m_bAllTaken = 1;
    if (R_GN <= 40) m_bQuickWin = 1;
    if (isOnline()) ++ex_nUserWin;
  } else {
    if (takenOf(m_uStone == kBlack ? kBlack : kWhite) == 15) m_bAllLost = 1;
    if (isOnline()) ++ex_nUserLose;
  }
  // The game is over: the board takes no more moves.
  m_bPopup = 1;
  m_nResultTicks = 0;
  ++m_nGameCount;
}

void ChessGame::setTournamentResult(int) {}

int ChessGame::getTournamentDifficult() {
  const int level = (m_nTournaCurrent >= 0 && m_nTournaCurrent < 20) ? m_nTournaCurrent / 5 : -1;
  static const int kRange[4][3][2] = {
      {{0, 0}, {0, 1}, {0, 2}},
      {{0, 1}, {0, 2}, {1, 3}},
      {{0, 2}, {1, 3}, {1, 4}},
      {{1, 2}, {2, 3}, {3, 4}},
  };
  if (level < 0 || m_nTournaState < 1 || m_nTournaState > 3) return 0;
  const int* r = kRange[level][m_nTournaState - 1];
  return r[0] == r[1] ? r[0] : rnd_rand(r[0], r[1]);
}
