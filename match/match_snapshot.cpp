/*
 * Carries a match between the live state (the engine and the globals) and one MatchSnapshot.
 * Capturing reads the board and engine flags first, then adds clocks, move record and opponent.
 * Restoring goes the other way: the snapshot is checked, the position is written into the engine
 * and checked there, and the globals follow last. Both directions need the engine on the desk, so
 * neither belongs inside a search.
 */
#include "match/match_snapshot.h"
#include "match/engine_hold.h"

#include <cstring>
#include <type_traits>

#include "core/career.h"
#include "core/globals.h"
#include "core/match_mode.h"
#include "core/roster.h"
#include "engine/codes.h"
#include "engine/mchess.h"
#include "engine/position.h"

namespace {
void putInt(std::uint8_t* b, int v) { putSnapshotInt(b, v); }
}  // namespace

SnapshotPosition capturePosition() {
  SnapshotPosition p{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      // The board is static and read without engine(), so this loop would not wait for a search as
      // the lines below it do. Row 6, column 4 lands at index 52.
      const int t = MChess::m_dpan[r][c].m_nType;
      p.board[8 * r + c] = static_cast<std::uint8_t>(is_piece(t) ? t : kEmpty);
    }
  for (int i = 0; i < 6; ++i) p.castle[i] = engine().m_bCastle[i] ? 1 : 0;
  p.passRow = static_cast<std::int8_t>(engine().m_nPassY);
  p.passCol = static_cast<std::int8_t>(engine().m_nPassX);
  p.lastFromRow = static_cast<std::int8_t>(engine().m_nLastFromY);
  p.lastFromCol = static_cast<std::int8_t>(engine().m_nLastFromX);
  p.lastToRow = static_cast<std::int8_t>(engine().m_nLastToY);
  p.lastToCol = static_cast<std::int8_t>(engine().m_nLastToX);
  p.bottomTaken = static_cast<std::uint8_t>(engine().m_nBottomCatch);
  p.topTaken = static_cast<std::uint8_t>(engine().m_nTopCatch);
  p.checkMate = engine().m_bCheckMate ? 1 : 0;
  p.staleMate = engine().m_bStaleMate ? 1 : 0;
  return p;
}

MatchSnapshot captureMatch() {
  MatchSnapshot s{};
  std::memcpy(s.tag, kSnapshotTag, sizeof s.tag);
  s.mode = static_cast<std::uint8_t>(matchMode());
  s.position = capturePosition();
  s.bottomColour = static_cast<std::uint8_t>(m_uStone);
  s.topColour = static_cast<std::uint8_t>(m_eStone);
  s.first = static_cast<std::uint8_t>(m_nFirst);
  s.turn = static_cast<std::uint8_t>(m_curturn);
  s.colourToMove = static_cast<std::uint8_t>(m_curstone);
  s.difficulty = static_cast<std::uint8_t>(m_nDiff);
  s.winner = static_cast<std::uint8_t>(m_nWin);
  for (int i = 0; i < kPieceCodes; ++i) s.caught[i] = static_cast<std::uint8_t>(m_aCatched[i]);
  putInt(s.mainTime, m_nGameTime);
  putInt(s.moveTime, m_nGameSecondTime);
  // The arrays are copied whole, whatever their fill; recordCount says how many entries count.
  std::memcpy(s.recordX, R_GX, sizeof s.recordX);
  std::memcpy(s.recordY, R_GY, sizeof s.recordY);
  std::memcpy(s.recordKind, R_GS, sizeof s.recordKind);
  putInt(s.recordCount, R_GN);
  s.opponent = static_cast<std::uint8_t>(validCharacterId(m_nEnemyChar) ? m_nEnemyChar : 0);
  s.playerSide = humanSecond() ? 1 : 0;
  const bool tournament = s.mode == kModeTournament;
  s.tournament = static_cast<std::uint8_t>(tournament ? m_nTournaCurrent : kNoTournament);
  s.stage = static_cast<std::uint8_t>(tournament ? m_nTournaState : kStageNone);
  return s;
}

// Returns false at two points. A snapshot refused by snapshotValid leaves the engine untouched;
// one refused by check_reachable has already replaced the engine's position, though not the
// globals.
bool restoreMatch(const MatchSnapshot& s, std::string* why) {
  if (!snapshotValid(s, why)) return false;
  const SnapshotPosition& p = s.position;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const int code = p.board[8 * r + c];
      MChess::m_pan[r][c].set(code, is_piece(code) ? colour_of(code) : kEmpty);
    }
  // Both boards must agree: moves are tried on m_pan, while capturePosition reads m_dpan.
  std::memcpy(MChess::m_dpan, MChess::m_pan, sizeof MChess::m_pan);
  for (int i = 0; i < 6; ++i) engine().m_bCastle[i] = p.castle[i];
  engine().m_nPassY = p.passRow;
  engine().m_nPassX = p.passCol;
  engine().m_nLastFromY = p.lastFromRow;
  engine().m_nLastFromX = p.lastFromCol;
  engine().m_nLastToY = p.lastToRow;
  engine().m_nLastToX = p.lastToCol;
  engine().m_nBottomCatch = p.bottomTaken;
  engine().m_nTopCatch = p.topTaken;
  engine().m_nBottomColor = s.bottomColour;
  engine().m_nTopColor = s.topColour;
  // These flags describe a single move and are not in the snapshot. Left over from an earlier
  // game, they would make the next put_after announce a capture or promotion that never happened.
  engine().m_nCatchType = kEmpty;
  engine().m_bCatch = engine().m_bPassCatch = engine().m_bCastling = engine().m_bPromotion = 0;
  engine().m_bCheck = engine().m_bDraw = 0;
  engine().m_bCheckMate = p.checkMate;
  engine().m_bStaleMate = p.staleMate;
  // The engine answers positions no game reaches wrongly (it may take a king).
  // While a game-end notice waits, the turn has not passed: the side mated
  // or stalemated is the one to move on the board.
  const bool ended = p.checkMate || p.staleMate;
  std::string engineWhy;
  // If white has just mated, colourToMove is still white, so the position is checked with black to
  // move.
  if (!check_reachable(engine(), ended ? other_colour(s.colourToMove) : s.colourToMove, &engineWhy)) {
    if (why) *why = engineWhy;
    return false;
  }
  putSnapshotGlobals(s);
  return true;
}
