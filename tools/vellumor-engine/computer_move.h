#pragma once
// The game's computer player on a position given as FEN: the one search that
// both the analyse command and the UCI engine run, so that they agree.
#include <string>
#include <utility>
#include <vector>

struct ComputerMove {
  std::string move;  // "e2e4", "e7e8q" with the promotion the computer picks
  int leafPly = 0;
  unsigned long long nodes = 0;
  int score = 0;                                   // the chosen move's, positive good for black
  std::vector<std::pair<std::string, int>> roots;  // every root move searched, with its score
};

// Searches for the side to move at difficulty 0..4, with the random draws
// fixed by seed (-1: the clock, as in the game); captures, when given, are
// the counts of the side to move and of the other side, else they follow
// from the pieces left. Fails, with the reason, for a position no game can
// reach or one whose side to move has no legal move.
bool computer_move(const std::string& fen, int difficulty, long seed, const int* captures, ComputerMove* out,
    std::string* error);
