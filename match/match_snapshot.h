#pragma once
// A running offline match as plain bytes: everything a new match scene needs
// to carry on exactly where the player left it for help, settings or the
// shop, however long the game (the move record stops at 202 entries, so it
// cannot rebuild a longer one). Every field is a byte or an array of bytes,
// so the layout has no padding and the struct can be stored as it is.
#include <cstdint>
#include <string>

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
};

inline constexpr std::uint8_t kSnapshotTag[4] = {'V', 'M', 'S', 1};

// The match left for help, settings or the shop, until its scene comes back.
extern MatchSnapshot g_leftMatch;

// The engine's position and the match as they stand. Main thread, with the
// computer's worker idle.
SnapshotPosition capturePosition();
MatchSnapshot captureMatch();

// Whether the bytes hold a match this game could have left: every field in
// its range, one king per side, the side to move matching the turn. `why`
// gets the first fault. restoreMatch adds the engine's own check of the
// position (no pawn on an end row, no castling right without its king and
// rook at home, no en-passant square without the pawn that passed it, the
// side not to move not in check).
bool snapshotValid(const MatchSnapshot& s, std::string* why = nullptr);

// The snapshot was taken of the game whose mode and record are in memory.
bool snapshotOfThisGame(const MatchSnapshot& s);

// Puts the match back: engine, match globals and move record. False when
// the snapshot is refused; the match globals and the record are then as
// they were, but the engine must be set up afresh.
bool restoreMatch(const MatchSnapshot& s, std::string* why = nullptr);

void clearSnapshot(MatchSnapshot& s);
