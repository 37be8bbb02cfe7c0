#pragma once
// The leaf scorer. A leaf scores its moves without playing them: a move's
// score depends only on the move, the piece and the captures so far, and a
// leaf returns the best of them, so neither the order nor making the move
// matters. Castling is left out: it needs the square beside the king empty,
// and the king's step there always scores at least as well.
#include <climits>

#include "engine/attacks.h"
#include "engine/mchess.h"

namespace mchess_detail {

// The best score of the side's moves at a leaf, from the mover's point of
// view, or INT_MIN without moves. Stops early with *decided set when a move
// takes the other king or scores at least need: the leaf's value is then the
// same extreme either way. When need > low, a best of low or less may come
// back as low: the leaf returns its bound either way.
int leaf_best(const MChess& e, int side, int need, int low, bool* decided);
// The same over quiet moves only (pawns reaching the last row excepted).
int quiet_best(const MChess& e, int side, int need, bool* decided);
// No move of the side can score more than this.
int leaf_upper_bound(const MChess& e, int side);
// Has the side any move at all?
bool has_any_move(const MChess& e, int side);

inline int leaf_node(MChess& e, int side, int ply, int alpha, int beta, int score) {
  const bool black = side == kBlack;
  const int extreme = black ? 99992 + ply : -(99992 + ply);
  // In the mover's terms: a move scoring need or more fails the node; when no
  // move can score more than low, the node returns its bound.
  const int need = black ? beta - score : score - alpha;
  const int low = black ? alpha - score : score - beta;
  // Only in an ordinary window: when it is inverted (need <= low) a move
  // scoring between need and low still fails the node.
  if (need > low && leaf_upper_bound(e, side) <= low) {
    if (attacks_king_in_search(e, side)) return extreme;
    if (!has_any_move(e, side)) return score;
    return black ? alpha : beta;
  }
  bool decided = false;
  const int best = leaf_best(e, side, need, low, &decided);
  if (decided) return extreme;
  if (best == INT_MIN) return score;
  if (black) {
    const int f = score + best;
    return f > alpha ? f : alpha;
  }
  const int f = score - best;
  return f < beta ? f : beta;
}

}  // namespace mchess_detail
