#include "match/match_snapshot.h"
#include "match/engine_hold.h"

#include <cstring>
#include <type_traits>

#include "core/globals.h"
#include "core/match_mode.h"
#include "engine/codes.h"
#include "engine/mchess.h"
#include "engine/position.h"

static_assert(std::is_trivially_copyable_v<MatchSnapshot> && alignof(MatchSnapshot) == 1);
static_assert(sizeof(SnapshotPosition) == 80);
static_assert(sizeof(MatchSnapshot) == 4 + 1 + 80 + 7 + 12 + 8 + 3 * kGiboMaxMoves + 4);

MatchSnapshot g_leftMatch{};

namespace {

// Longest main time the clock label can show ("99:59:59").
constexpr int kMaxMainTime = 100 * 3600 - 1;
constexpr int kMaxMoveTime = 60;
// Pieces one side can take: all but the king.
constexpr int kMaxTaken = 15;

void putInt(std::uint8_t* b, int v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

int getInt(const std::uint8_t* b) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= std::uint32_t(b[i]) << (8 * i);
  return static_cast<int>(u);
}

bool fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

bool squareOrNone(int row, int col) {
  if (row == -1 && col == -1) return true;
  return row >= 0 && row < 8 && col >= 0 && col < 8;
}

bool colour(int c) { return c == kWhite || c == kBlack; }

}  // namespace

SnapshotPosition capturePosition() {
  SnapshotPosition p{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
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
  std::memcpy(s.recordX, R_GX, sizeof s.recordX);
  std::memcpy(s.recordY, R_GY, sizeof s.recordY);
  std::memcpy(s.recordKind, R_GS, sizeof s.recordKind);
  putInt(s.recordCount, R_GN);
  return s;
}

bool snapshotValid(const MatchSnapshot& s, std::string* why) {
  if (std::memcmp(s.tag, kSnapshotTag, sizeof s.tag) != 0) return fail(why, "no match is kept");
  if (s.mode != kModeTournament && s.mode != kModeVs && s.mode != kModePractice)
    return fail(why, "not an offline mode");
  const SnapshotPosition& p = s.position;
  int kings[2] = {0, 0};
  for (std::uint8_t code : p.board) {
    if (code == kEmpty) continue;
    if (!is_piece(code)) return fail(why, "a square holds no piece code");
    if (kind_of(code) == kKing) ++kings[colour_of(code) / kBlack];
  }
  if (kings[0] != 1 || kings[1] != 1) return fail(why, "not one king per side");
  for (std::uint8_t f : p.castle)
    if (f > 1) return fail(why, "a castling flag is neither set nor clear");
  if (!squareOrNone(p.passRow, p.passCol)) return fail(why, "the en-passant square is off the board");
  if (!squareOrNone(p.lastFromRow, p.lastFromCol) || !squareOrNone(p.lastToRow, p.lastToCol))
    return fail(why, "the last move is off the board");
  if (p.bottomTaken > kMaxTaken || p.topTaken > kMaxTaken) return fail(why, "more captures than pieces");
  if (p.checkMate > 1 || p.staleMate > 1 || (p.checkMate && p.staleMate))
    return fail(why, "the game-end marks do not agree");

  if (!colour(s.bottomColour) || s.topColour != other_colour(s.bottomColour))
    return fail(why, "the sides are not white and black");
  if ((s.first != 1 && s.first != 2) || (s.turn != 1 && s.turn != 2)) return fail(why, "no such side");
  if (s.colourToMove != (s.turn == 1 ? s.bottomColour : s.topColour))
    return fail(why, "the colour to move is not the side to move");
  if (s.difficulty > 4) return fail(why, "no such difficulty");
  if (s.winner > 3) return fail(why, "no such result");
  for (std::uint8_t n : s.caught)
    if (n > kMaxTaken) return fail(why, "more captures than pieces");
  const int mainTime = getInt(s.mainTime), moveTime = getInt(s.moveTime);
  if (mainTime < 0 || mainTime > kMaxMainTime || moveTime < 0 || moveTime > kMaxMoveTime)
    return fail(why, "a clock is out of range");
  const int count = getInt(s.recordCount);
  if (count < 0 || count > kGiboMaxMoves) return fail(why, "the move record is out of range");
  return true;
}

bool snapshotOfThisGame(const MatchSnapshot& s) {
  return std::memcmp(s.tag, kSnapshotTag, sizeof s.tag) == 0 && s.mode == matchMode() &&
         getInt(s.recordCount) == R_GN && std::memcmp(s.recordX, R_GX, sizeof s.recordX) == 0 &&
         std::memcmp(s.recordY, R_GY, sizeof s.recordY) == 0 &&
         std::memcmp(s.recordKind, R_GS, sizeof s.recordKind) == 0;
}

bool restoreMatch(const MatchSnapshot& s, std::string* why) {
  if (!snapshotValid(s, why)) return false;
  const SnapshotPosition& p = s.position;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const int code = p.board[8 * r + c];
      MChess::m_pan[r][c].set(code, is_piece(code) ? colour_of(code) : kEmpty);
    }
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
  engine().m_nCatchType = kEmpty;
  engine().m_bCatch = engine().m_bPassCatch = engine().m_bCastling = engine().m_bPromotion = 0;
  engine().m_bCheck = engine().m_bDraw = 0;
  engine().m_bCheckMate = p.checkMate;
  engine().m_bStaleMate = p.staleMate;
  // The engine answers positions no game reaches wrongly (it may take a king).
  std::string engineWhy;
  if (!check_reachable(engine(), s.colourToMove, &engineWhy)) {
    if (why) *why = engineWhy;
    return false;
  }

  m_uStone = s.bottomColour;
  m_eStone = s.topColour;
  m_nFirst = s.first;
  m_curturn = s.turn;
  m_curstone = s.colourToMove;
  m_bPtop = s.mode == kModeVs;
  m_nDiff = s.difficulty;
  m_nWin = s.winner;
  for (int i = 0; i < kPieceCodes; ++i) m_aCatched[i] = s.caught[i];
  m_nGameTime = getInt(s.mainTime);
  m_nGameSecondTime = getInt(s.moveTime);
  std::memcpy(R_GX, s.recordX, sizeof R_GX);
  std::memcpy(R_GY, s.recordY, sizeof R_GY);
  std::memcpy(R_GS, s.recordKind, sizeof R_GS);
  R_GN = getInt(s.recordCount);
  return true;
}

void clearSnapshot(MatchSnapshot& s) { s = MatchSnapshot{}; }
