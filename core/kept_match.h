#pragma once
// A running offline match as plain bytes: everything a new match scene needs
// to carry on exactly where the player left it, for help, settings or the
// shop, or in a later run of the game after this one died, however long the
// game (the move record stops at 202 entries, so it cannot rebuild a longer
// one). Every field is a byte or an array of bytes, so the layout has no
// padding and the struct can be stored as it is. The match takes and puts
// back its engine part (match/match_snapshot.h); this is what the title
// reads too, below every scene.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/gibo.h"

// What the computer's search changes: the board and what the engine keeps of
// the game besides it.
struct SnapshotPosition {
  std::uint8_t board[64];                                      // row by row from the top: piece code, 12 empty
  std::uint8_t castle[6];                                      // the engine's castling flags, 1 = right gone
  std::int8_t passRow, passCol;                                // square a pawn has just passed, or -1
  std::int8_t lastFromRow, lastFromCol, lastToRow, lastToCol;  // the last move, or -1
  std::uint8_t bottomTaken, topTaken;                          // captures per side; they steer the search depth
  std::uint8_t checkMate, staleMate;                           // a game-end notice waits for its tap
};

struct MatchSnapshot {
  std::uint8_t tag[4];  // kSnapshotTag; anything else means no match is kept
  std::uint8_t mode;    // 1 tournament, 2 VS, 3 practice
  SnapshotPosition position;
  std::uint8_t bottomColour, topColour;  // 0 white, 6 black
  std::uint8_t first;                    // 1 the bottom side moved first, 2 the top side
  std::uint8_t turn;                     // side to move: 1 bottom, 2 top
  std::uint8_t colourToMove;
  std::uint8_t difficulty;                // of the computer, 0..4
  std::uint8_t winner;                    // 0 none yet, 1 bottom won, 2 lost, 3 drawn
  std::uint8_t caught[12];                // captured pieces per piece code
  std::uint8_t mainTime[4], moveTime[4];  // seconds left, little-endian
  std::int8_t recordX[kGiboMaxMoves], recordY[kGiboMaxMoves], recordKind[kGiboMaxMoves];
  std::uint8_t recordCount[4];  // little-endian
  // Who the match is against and where it stands in the career, for a run
  // that starts with none of it in memory.
  std::uint8_t opponent;    // character id of the computer or of the second player
  std::uint8_t playerSide;  // 1: the player took black (practice, tournament)
  std::uint8_t tournament;  // m_nTournaCurrent in a tournament match, else kNoTournament
  std::uint8_t stage;       // m_nTournaState in a tournament match, else kStageNone
};

inline constexpr std::uint8_t kSnapshotTag[4] = {'V', 'M', 'S', 2};

// The match left for help, settings or the shop, or taken from the disk,
// until its scene comes back.
extern MatchSnapshot g_leftMatch;

// Whether the bytes hold a match this game could have left: every field in
// its range, one king per side, the side to move matching the turn, the
// sides as each mode sets them up. `why` gets the first fault. The match's
// restoreMatch adds the engine's own check of the position (no pawn on an
// end row, no castling right without its king and rook at home, no
// en-passant square without the pawn that passed it, the side not to move
// not in check).
bool snapshotValid(const MatchSnapshot& s, std::string* why = nullptr);

// The snapshot was taken of the game whose mode and record are in memory.
bool snapshotOfThisGame(const MatchSnapshot& s);

// The match globals and the move record as the snapshot has them (the
// engine apart). The snapshot must be valid.
void putSnapshotGlobals(const MatchSnapshot& s);

void clearSnapshot(MatchSnapshot& s);

// Little-endian fields of the snapshot.
void putSnapshotInt(std::uint8_t* b, int v);
int snapshotInt(const std::uint8_t* b);

// ---- The match kept on disk while it is played ----
// After every move the match is written to the data folder, so that the
// next run can carry on with it if this one dies. The file is the snapshot
// framed by a magic, a version and a CRC-32 of everything before it.
inline constexpr char kKeptMatchMagic[8] = {'V', 'L', 'M', 'R', 'M', 'T', 'C', 'H'};
inline constexpr int kKeptMatchVersion = 1;
inline constexpr std::size_t kKeptMatchFileSize = 8 + 2 + 2 + sizeof(MatchSnapshot) + 4;

std::vector<std::uint8_t> encodeKeptMatch(const MatchSnapshot& s);
// The snapshot in the bytes of a kept-match file, refused (with the first
// fault in `why`) unless the frame is whole and the snapshot valid.
bool decodeKeptMatch(const void* data, std::size_t size, MatchSnapshot* out, std::string* why = nullptr);

// A tournament match belongs to the round the profile has under way; one of
// another tournament or round was overtaken (its result was saved) and
// cannot be played again.
bool snapshotFitsCareer(const MatchSnapshot& s, std::string* why = nullptr);

// "match.dat" in the data folder; empty while there is none.
std::string keptMatchPath();
// Replaces the kept match. A failed write is reported once, until one succeeds.
bool keepMatch(const MatchSnapshot& s);
// The match ended: the file goes (unless it could not be read in this run).
void dropKeptMatch();

enum class KeptMatch {
  None,     // no file: no match was left
  Held,     // there but not readable (or not a regular file): left alone for this run
  Refused,  // damaged, of another version, or overtaken by the career
  Found,
};
KeptMatch readKeptMatch(MatchSnapshot* out, std::string* why = nullptr);

// Hands the kept match in `s` to the match scene built next: the mode,
// opponent, sides, clocks and record in the globals, the snapshot in
// g_leftMatch for the engine's part. False when it is not a match to carry on.
bool takeKeptMatch(const MatchSnapshot& s, std::string* why = nullptr);
