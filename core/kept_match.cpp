/*
 * Checks, stores and restores an offline match held as a block of bytes. keepMatch frames a
 * snapshot with a head and a checksum and replaces the file; readKeptMatch reads it back and hands
 * the snapshot out once decodeKeptMatch and snapshotFitsCareer both accept it. takeKeptMatch
 * repeats the checks, fills the match globals and leaves the snapshot in g_leftMatch for the match
 * scene. A zeroed snapshot counts as no match, since its tag differs from kSnapshotTag. Checks
 * report their first fault through why, which may be null.
 */
#include "core/kept_match.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "core/career.h"
#include "core/globals.h"
#include "core/match_mode.h"
#include "core/paths.h"
#include "core/record_codes.h"
#include "core/roster.h"
#include "core/safe_file.h"
#include "core/save_failure.h"
#include "engine/codes.h"

// The snapshot goes into and out of the file bytes by memcpy, which needs a trivially copyable
// type; alignment 1 rules out padding between the fields.
static_assert(std::is_trivially_copyable_v<MatchSnapshot> && alignof(MatchSnapshot) == 1);
static_assert(sizeof(SnapshotPosition) == 80);
// The terms follow the fields in order: tag, mode, position, seven single bytes, caught, two
// clocks, three record arrays, count, four career bytes. That is 120 plus 3 * kGiboMaxMoves. After
// a change of size, decodeKeptMatch refuses files written before it.
static_assert(sizeof(MatchSnapshot) == 4 + 1 + 80 + 7 + 12 + 8 + 3 * kGiboMaxMoves + 4 + 4);

MatchSnapshot g_leftMatch{};

namespace {

// Longest main time the clock label can show ("99:59:59").
constexpr int kMaxMainTime = 100 * 3600 - 1;
constexpr int kMaxMoveTime = 60;
// Pieces one side can take: all but the king.
constexpr int kMaxTaken = 15;

void putInt(std::uint8_t* b, int v) { putSnapshotInt(b, v); }
int getInt(const std::uint8_t* b) { return snapshotInt(b); }

bool fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

// Both halves must be -1 to mean no square: (-1, -1) passes, (-1, 3) fails.
bool squareOrNone(int row, int col) {
  if (row == -1 && col == -1) return true;
  return row >= 0 && row < 8 && col >= 0 && col < 8;
}

bool colour(int c) { return c == kWhite || c == kBlack; }

}  // namespace

// Going through unsigned gives negative values a defined bit pattern to shift. 300 becomes the
// bytes 44, 1, 0, 0.
void putSnapshotInt(std::uint8_t* b, int v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

int snapshotInt(const std::uint8_t* b) {
  std::uint32_t u = 0;
  // Widened before the shift, because a byte of 128 or more shifted by 24 would not fit a signed
  // int.
  for (int i = 0; i < 4; ++i) u |= std::uint32_t(b[i]) << (8 * i);
  return static_cast<int>(u);
}

// Earlier checks guard later ones: a code is known to be a piece before its colour indexes kings,
// and the record count is bounded before the loop uses it as its limit.
bool snapshotValid(const MatchSnapshot& s, std::string* why) {
  if (std::memcmp(s.tag, kSnapshotTag, sizeof s.tag) != 0) return fail(why, "no match is kept");
  if (s.mode != kModeTournament && s.mode != kModeVs && s.mode != kModePractice)
    return fail(why, "not an offline mode");
  const SnapshotPosition& p = s.position;
  int kings[2] = {0, 0};
  for (std::uint8_t code : p.board) {
    if (code == kEmpty) continue;
    if (!is_piece(code)) return fail(why, "a square holds no piece code");
    // White is 0 and black 6, so dividing by kBlack gives index 0 or 1.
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
  // A rebuild from the record walks its entries onto the board.
  auto squares = [](std::int8_t v) { return v >= 0 && v / 10 <= 7 && v % 10 <= 7; };
  // A square is stored as two decimal digits, each 0 to 7: 75 passes, 78 fails on the units and 80
  // on the tens. Entries past count are not looked at.
  for (int i = 0; i < count; ++i)
    if (!squares(s.recordX[i]) || !squares(s.recordY[i]) || !validRecordKind(s.recordKind[i]))
      return fail(why, "a move of the record is off the board");

  // A match of each mode starts its sides one way: white moves first, and
  // only the player against the computer may take black.
  if (s.first != (s.bottomColour == kWhite ? 1 : 2)) return fail(why, "the side that moved first is not white");
  if (!validCharacterId(s.opponent)) return fail(why, "no such opponent");
  if (s.playerSide > 1) return fail(why, "no such side for the player");
  // VS fixes white at the bottom and side 0; in the other modes playerSide 1 and a black bottom
  // must come together.
  if (s.mode == kModeVs ? s.playerSide != 0 || s.bottomColour != kWhite
                        : (s.playerSide == 1) != (s.bottomColour == kBlack))
    return fail(why, "the player's side is not the side at the bottom");
  // Bounds alone are tested here; snapshotFitsCareer compares the round with the career globals.
  if (s.mode == kModeTournament) {
    if (s.tournament > kNoTournament || s.stage > kStageFinal) return fail(why, "no such tournament round");
  } else if (s.tournament != kNoTournament || s.stage != kStageNone) {
    return fail(why, "a tournament round outside a tournament match");
  }
  return true;
}

// The record arrays are compared in full, past the count as well. putSnapshotGlobals also copies
// them in full, so leftovers there still match after a restore.
bool snapshotOfThisGame(const MatchSnapshot& s) {
  return std::memcmp(s.tag, kSnapshotTag, sizeof s.tag) == 0 && s.mode == matchMode() &&
         getInt(s.recordCount) == R_GN && std::memcmp(s.recordX, R_GX, sizeof s.recordX) == 0 &&
         std::memcmp(s.recordY, R_GY, sizeof s.recordY) == 0 &&
         std::memcmp(s.recordKind, R_GS, sizeof s.recordKind) == 0;
}

void putSnapshotGlobals(const MatchSnapshot& s) {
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
  m_nEnemyChar = s.opponent;
  // VS has no side to choose; the practice screen keeps the one last chosen.
  if (s.mode != kModeVs) m_nSelectedStone = s.playerSide;
}

void clearSnapshot(MatchSnapshot& s) { s = MatchSnapshot{}; }

// ---- The kept match ----

namespace {

constexpr std::size_t kFrameHead = 8 + 2 + 2;

// Bitwise CRC-32, low bit first. 0u - (c & 1u) is all ones when the low bit is set and 0
// otherwise, so the polynomial is applied without a branch.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

int getShort(const std::uint8_t* b) { return b[0] | b[1] << 8; }

// A failed write is said once, not at every move, until one succeeds.
bool g_keepFailed = false;

}  // namespace

std::vector<std::uint8_t> encodeKeptMatch(const MatchSnapshot& s) {
  std::vector<std::uint8_t> out(kKeptMatchFileSize);
  std::memcpy(out.data(), kKeptMatchMagic, 8);
  out[8] = static_cast<std::uint8_t>(kKeptMatchVersion);
  out[9] = static_cast<std::uint8_t>(kKeptMatchVersion >> 8);
  out[10] = static_cast<std::uint8_t>(sizeof s);
  out[11] = static_cast<std::uint8_t>(sizeof s >> 8);
  std::memcpy(out.data() + kFrameHead, &s, sizeof s);
  // Must come last: the checksum covers head and body, which have to be filled in by now.
  putInt(out.data() + kFrameHead + sizeof s, static_cast<int>(crc32(out.data(), kFrameHead + sizeof s)));
  return out;
}

// The size is tested before the head is read, and the version before the length, so a file of
// another version gets that reason even when its size differs too.
bool decodeKeptMatch(const void* data, std::size_t size, MatchSnapshot* out, std::string* why) {
  const auto* b = static_cast<const std::uint8_t*>(data);
  if (size < kFrameHead || std::memcmp(b, kKeptMatchMagic, 8) != 0) return fail(why, "not a kept match");
  if (getShort(b + 8) != kKeptMatchVersion) return fail(why, "kept by another version of the game");
  if (getShort(b + 10) != static_cast<int>(sizeof(MatchSnapshot)) || size != kKeptMatchFileSize)
    return fail(why, "cut short or too long");
  const std::size_t body = kFrameHead + sizeof(MatchSnapshot);
  if (static_cast<std::uint32_t>(getInt(b + body)) != crc32(b, body)) return fail(why, "the checksum does not match");
  // Decoded into a local so that out stays untouched when the snapshot is refused.
  MatchSnapshot s;
  std::memcpy(&s, b + kFrameHead, sizeof s);
  if (!snapshotValid(s, why)) return false;
  *out = s;
  return true;
}

// Needs m_nTournaCurrent and m_nTournaState to hold the player's career already; modes other than
// the tournament pass without a look at them.
bool snapshotFitsCareer(const MatchSnapshot& s, std::string* why) {
  if (s.mode != kModeTournament) return true;
  if (s.tournament >= kTournamentCount || s.stage == kStageNone) return fail(why, "no tournament was under way");
  if (m_nTournaCurrent != s.tournament || m_nTournaState != s.stage)
    return fail(why, "the tournament has moved on since");
  return true;
}

std::string keptMatchPath() { return writableFile("match.dat"); }

bool keepMatch(const MatchSnapshot& s) {
  const std::string path = keptMatchPath();
  if (path.empty()) return false;
  const std::vector<std::uint8_t> bytes = encodeKeptMatch(s);
  // Cleared so that the report does not carry an error left by an earlier call.
  errno = 0;
  if (writeFileAtomic(path, bytes.data(), bytes.size())) {
    g_keepFailed = false;
    return true;
  }
  if (!g_keepFailed) reportSaveFailure(path, errno);
  g_keepFailed = true;
  return false;
}

void dropKeptMatch() {
  const std::string path = keptMatchPath();
  if (!path.empty()) removePlayerFile(path);
}

KeptMatch readKeptMatch(MatchSnapshot* out, std::string* why) {
  // The spare byte lets an overlong file show a size other than kKeptMatchFileSize instead of
  // passing as a whole one.
  std::uint8_t buf[kKeptMatchFileSize + 1];
  const FileRead r = readPlayerFile(keptMatchPath(), buf, sizeof buf);
  if (r.state == FileState::Missing) return KeptMatch::None;
  if (r.state == FileState::Unreadable) return KeptMatch::Held;
  MatchSnapshot s;
  if (!decodeKeptMatch(buf, static_cast<std::size_t>(r.size), &s, why) || !snapshotFitsCareer(s, why))
    return KeptMatch::Refused;
  *out = s;
  return KeptMatch::Found;
}

bool takeKeptMatch(const MatchSnapshot& s, std::string* why) {
  // Both checks come before the first write, so a refusal leaves the globals and g_leftMatch as
  // they were.
  if (!snapshotValid(s, why) || !snapshotFitsCareer(s, why)) return false;
  m_nSelectedMenu = s.mode;
  putSnapshotGlobals(s);
  if (s.mode == kModePractice) m_nPracticeDiff = s.difficulty;
  if (s.mode == kModeTournament) m_nTrophyCursor = s.tournament;
  // The match scene takes it as the game it comes back to, and puts the
  // engine's part back (or, refused there, rebuilds the game from its record).
  g_leftMatch = s;
  ex_bInitGame = 0;
  return true;
}
