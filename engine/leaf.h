#pragma once
// The leaf scorer. A leaf scores its moves without playing them: a move's
// score depends only on the move, the piece and the captures so far, and a
// leaf returns the best of them, so neither the order nor making the move
// matters. Castling is left out: it needs the square beside the king empty,
// and the king's step there always scores at least as well.
#include <climits>
#include <cstdint>

#include "engine/attacks.h"
#include "engine/mchess.h"
#include "engine/squares.h"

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
// The same for the pawns of a side at the bottom or not, given its squares
// and the other side's.
inline std::uint64_t before_last_row(bool bottom) { return bottom ? 0x000000000000FF00ULL : 0x00FF000000000000ULL; }
inline int leaf_upper_bound(bool bottom, std::uint64_t pawns, std::uint64_t own, std::uint64_t enemy) {
  // Best cases: a pawn taking a queen towards the centre (215), a step onto
  // the last row (600), and a capture onto it (825). Every other move scores
  // less.
  const std::uint64_t last = pawns & before_last_row(bottom);
  if (!last) return 215;
  const std::uint64_t notLeft = ~0x0101010101010101ULL, notRight = ~0x8080808080808080ULL;
  const std::uint64_t takes = bottom ? ((last & notRight) >> 7) | ((last & notLeft) >> 9)
                                     : ((last & notRight) << 9) | ((last & notLeft) << 7);
  if (takes & enemy) return 825;
  return ((bottom ? last >> 8 : last << 8) & ~(own | enemy)) ? 600 : 215;
}
// Has the side any move at all?
bool has_any_move(const MChess& e, int side);

// The replying side's moves at a node whose children are leaves, found once
// in the node's own position, as far as the needs met so far ask. A
// sibling's move that leaves one of them as it was (its piece, its target
// and the squares on its way untouched) leaves that reply its score, so the
// leaf scores at least as well; where that settles the leaf, the sibling's
// move need not be played at all.
class SiblingReplies {
public:
  // Makes the replies at hand answer for a leaf's need, on the working board
  // as it stands; side: the side that replies. True when it found more.
  bool prepare(const MChess& e, int side, int need) {
    const int n = e.m_nTopCatch + e.m_nBottomCatch;
    // Quiet moves score at most this (a pawn reaching the last row
    // excepted), and every move at least the other.
    const int quietMost = n >= 24 ? 5 : 0, least = n <= 8 ? -30 : n < 24 ? -15 : -35;
    if (need <= least) {
      if (anyMove_ || quietBest_) return false;
      add_any_move(e, side);
      return anyMove_ = true;
    }
    bool more = false;
    if (!tactical_) {
      add_tactical(e, side);
      tactical_ = more = true;
    }
    if (need <= quietMost && !quietBest_) {
      add_quiet_best(e, side);
      quietBest_ = more = true;
    }
    return more;
  }
  // The squares that a move from `from` must not reach for a reply that
  // takes the king or scores need or more to survive it: all of them when no
  // reply does. A move elsewhere (neither en passant nor castling, which
  // change other squares) settles the leaf.
  std::uint64_t spoilers(int from, int need) const {
    std::uint64_t spoil = ~std::uint64_t{0};
    const std::uint64_t f = bit(from);
    for (int i = 0; i < n_ && gain_[i] >= need; ++i)
      if (!(target_[i] & f)) spoil &= path_[i];
    return spoil;
  }

private:
  // Every capture and every step onto the last row.
  void add_tactical(const MChess& e, int side);
  // One move of each piece, whichever is nearest to hand, scored as the
  // least any move scores.
  void add_any_move(const MChess& e, int side);
  // Each piece's best quiet move.
  void add_quiet_best(const MChess& e, int side);
  // Best first; the lowest give way when full, which only loses settles.
  void add(int gain, std::uint64_t path, std::uint64_t target);

  static constexpr int kKept = 48;
  int n_ = 0;
  bool tactical_ = false, anyMove_ = false, quietBest_ = false;
  int gain_[kKept];
  std::uint64_t path_[kKept];    // the piece's square, the squares passed, the target
  std::uint64_t target_[kKept];  // the target alone: a piece taken there may move away
};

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
