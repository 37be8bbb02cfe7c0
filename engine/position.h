#pragma once
// Positions from and to FEN on the engine's own board, move text and perft,
// for the engine's command line, its tests and its benchmarks.
#include <cstdint>
#include <string>

#include "engine/mchess.h"

// Loads the position onto both boards of e with bottomColor (0 or 6) at the
// bottom. Castling flags start all set and the FEN letters clear them; the
// capture counts become max(0, 16 - pieces of the other colour); last-move
// fields -1, m_nCatchType kEmpty, report bytes 0. On failure returns false, sets
// *error and leaves e unchanged. Hand-made positions the rules cannot reach
// load too: check_reachable tells them apart.
bool load_fen(MChess& e, const std::string& fen, int bottomColor, int* sideToMove, std::string* error);

// Is the position on the working board one a game can reach, with side to
// move? Refuses a board without exactly one king per side, kings side by
// side, the side not to move in check, pawns on the first or last rank,
// castling rights without their king and rook in place, and an en-passant
// square that no pawn has just passed. The engine would answer such
// positions wrongly (take a king, or play a capture as en passant).
bool check_reachable(MChess& e, int side, std::string* error);

// Moves of color that do not leave its own king in check.
int legal_move_count(MChess& e, int color);
// The same moves, in generation order; out holds 256.
int legal_moves(MChess& e, int color, MMove* out);

// The working board as FEN, with the given side to move.
std::string to_fen(const MChess& e, int sideToMove);

// "e2" for a square of the engine's board in its current orientation.
std::string square_name(const MChess& e, int y, int x);
// "e2e4"; castling is the king's move.
std::string move_text(const MChess& e, const MMove& m);

// Move sequences of the given depth (1..7) with the engine's own rules,
// color to move.
std::uint64_t perft(MChess& e, int depth, int color);

// Loads the position with its side to move at the top, where the computer
// plays.
bool load_fen_computer_to_move(MChess& e, const std::string& fen, std::string* error);

// The en-passant square and castling flags of e, kept aside while a line
// played outside the search reuses the engine's save slots.
struct Rights {
  int passX, passY;
  unsigned char castle[6];
  static Rights save(const MChess& e) {
    Rights r{e.m_nPassX, e.m_nPassY, {}};
    for (int i = 0; i < 6; ++i) r.castle[i] = e.m_bCastle[i];
    return r;
  }
  void restore(MChess& e) const {
    e.m_nPassX = passX;
    e.m_nPassY = passY;
    for (int i = 0; i < 6; ++i) e.m_bCastle[i] = castle[i];
  }
};
