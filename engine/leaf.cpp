#include "engine/leaf.h"

#include "engine/eval_terms.h"
#include "engine/occupancy.h"
#include "engine/squares.h"

namespace mchess_detail {

int leaf_upper_bound(const MChess& e, int side) {
  // Best cases: a pawn taking a queen towards the centre (215), and the same
  // onto the last row (825). Every other move scores less.
  const int row = side == e.m_nBottomColor ? 1 : 6;
  return ((g_pawns[side] >> (row * 8)) & 0xFF) ? 825 : 215;
}

bool has_any_move(const MChess& e, int side) {
  const MStone* b = &MChess::m_pan[0][0];
  const Tables& T = tables();
  const std::uint64_t own = g_occ[side];
  const int opp = other_colour(side);
  for (std::uint64_t pieces = own; pieces; pieces &= pieces - 1) {
    const int sq = lowest(pieces);
    const int t = b[sq].m_nType;
    if (!is_piece(t)) continue;
    const int piece = kind_of(t);
    switch (piece) {
      case kKing:
        if (T.kingMask[sq] & ~own) return true;
        break;
      case kKnight:
        if (T.knightMask[sq] & ~own) return true;
        break;
      case kQueen:
      case kRook:
      case kBishop: {
        const int d0 = piece == kBishop ? kFirstDiagonal : 0, d1 = piece == kRook ? kFirstDiagonal : kRays;
        for (int d = d0; d < d1; ++d)
          if (T.rayLen[sq][d] && !(own & bit(T.ray[sq][d][0]))) return true;
        break;
      }
      case kPawn: {
        const int fy = row_of(sq), fx = col_of(sq);
        const int f = fy + (side == e.m_nBottomColor ? -1 : 1);
        if (f < 0 || f > 7) break;
        if (b[f * 8 + fx].m_nColor == kEmpty) return true;
        for (int tx = fx - 1; tx <= fx + 1; tx += 2) {
          if (tx < 0 || tx > 7) continue;
          if (b[f * 8 + tx].m_nColor == opp) return true;
          if (b[fy * 8 + tx].m_nColor == opp && e.m_nPassX != -1 && tx == e.m_nPassX && f == e.m_nPassY) return true;
        }
        break;
      }
    }
  }
  return false;
}

namespace {
// Rows towards the other side from row y, without row 0 and column 0: where
// a knight's step forward earns its bonus.
constexpr std::uint64_t kNotEdge = ~(std::uint64_t{0xFF} | 0x0101010101010101ULL);
constexpr std::uint64_t rows_after(int y) { return y >= 7 ? 0 : ~std::uint64_t{0} << ((y + 1) * 8); }
constexpr std::uint64_t rows_before(int y) { return y <= 0 ? 0 : ~std::uint64_t{0} >> ((8 - y) * 8); }
inline std::uint64_t knight_forward(bool top, int fy) { return (top ? rows_after(fy) : rows_before(fy)) & kNotEdge; }
constexpr std::uint64_t kLastRows = 0xFF000000000000FFULL;
}  // namespace

int quiet_best(const MChess& e, int side, int need, bool* decided) {
  const MStone* b = &MChess::m_pan[0][0];
  const Tables& T = tables();
  const bool top = side == e.m_nTopColor;
  const bool bottom = side == e.m_nBottomColor;
  const int n = e.m_nTopCatch + e.m_nBottomCatch;
  const std::uint64_t empty = ~(g_occ[kWhite] | g_occ[kBlack]);
  int best = INT_MIN;
  for (std::uint64_t pieces = g_occ[side]; pieces; pieces &= pieces - 1) {
    const int sq = lowest(pieces);
    const int t = b[sq].m_nType;
    if (!is_piece(t)) continue;
    const int* gain = kGains.g[t];
    const int fy = row_of(sq), fx = col_of(sq);
    int g = INT_MIN;
    switch (kind_of(t)) {
      case kQueen:
        if ((T.rookStep[sq] | T.bishopStep[sq]) & empty) g = gain[kQuiet];
        break;
      case kRook:
        if (T.rookStep[sq] & empty) g = gain[kQuiet];
        break;
      case kBishop: {
        if (!(T.bishopStep[sq] & empty)) break;
        g = gain[kQuiet];
        if (!from_outside_bands(fy, fx)) break;
        for (int d = kFirstDiagonal; d < kRays; ++d) {
          const int stop = first_blocker(sq, d, ~empty);
          const std::uint64_t quiet = T.rayMask[sq][d] & ~(stop < 0 ? 0 : T.rayMask[stop][d] | bit(stop));
          if (quiet & kCentreBox) g = gain[kQuiet] + 5;
        }
        break;
      }
      case kKnight: {
        const std::uint64_t quiet = T.knightMask[sq] & empty;
        if (!quiet) break;
        const std::uint64_t box = from_outside_bands(fy, fx) ? quiet & kCentreBox : 0;
        const std::uint64_t fwd = quiet & knight_forward(top, fy);
        g = gain[kQuiet] + ((box & fwd) ? 10 : (box | fwd) ? 5 : 0);
        break;
      }
      case kKing:
        for (std::uint64_t to = T.kingMask[sq] & empty; to; to &= to - 1) {
          const int v = gain[kQuiet] + king_terms(fy, fx, row_of(lowest(to)), col_of(lowest(to)), n);
          g = v > g ? v : g;
        }
        break;
      case kPawn: {
        // Onto the last row counts with the captures.
        const int dy = bottom ? -8 : 8;
        const int f = fy + (bottom ? -1 : 1);
        if (f <= 0 || f >= 7 || !(empty & bit(sq + dy))) break;
        g = gain[kQuiet] + pawn_terms(top, fy, fx, f, fx);
        if (fy == (bottom ? 6 : 1) && (empty & bit(sq + 2 * dy))) {
          const int v = gain[kQuiet] + pawn_terms(top, fy, fx, f + (bottom ? -1 : 1), fx);
          g = v > g ? v : g;
        }
        break;
      }
    }
    if (g > best) {
      best = g;
      if (g >= need) {
        *decided = true;
        return best;
      }
    }
  }
  return best;
}

int leaf_best(const MChess& e, int side, int need, int low, bool* decided) {
  const MStone* b = &MChess::m_pan[0][0];
  const Tables& T = tables();
  const int opp = other_colour(side);
  const int oppKing = opp + kKing;
  const bool top = side == e.m_nTopColor;
  const bool bottom = side == e.m_nBottomColor;
  const int n = e.m_nTopCatch + e.m_nBottomCatch;
  const std::uint64_t own = g_occ[side], enemy = g_occ[opp], occupied = own | enemy, empty = ~occupied;
  int best = INT_MIN;
  // Quiet moves score little: at most a knight's -5, a pawn's 0 for two
  // squares to a centre file, a late king's +5 (reaching the last row counts
  // with the captures). Where none can settle the leaf, they are left for
  // the end, and then only looked at when one could change its value.
  const int quietMost = n >= 24 ? 5 : 0;
  const bool quietFirst = need <= quietMost || need <= low;
  // A move that takes the king or reaches need settles the leaf at once.
#define LEAF_TAKE(g) \
  do { \
    const int g_ = (g); \
    if (g_ > best) { \
      best = g_; \
      if (g_ >= need) { \
        *decided = true; \
        return best; \
      } \
    } \
  } while (0)
#define LEAF_KING() \
  do { \
    *decided = true; \
    return best; \
  } while (0)
  // Most leaves are settled by any ordinary move, so first everything the
  // sets give at once: every piece's quiet moves and the captures of
  // knights, kings and pawns. The sliders' captures need their rays.
  const std::uint64_t quietTo = quietFirst ? empty : 0;
  // The pawns all at once: their moves score alike but for the column.
  if (const std::uint64_t pawns = g_pawns[side]) {
    const int* gain = kGains.g[side + kPawn];
    const int step = bottom ? -8 : 8;
    auto ahead = [bottom](std::uint64_t m, int shift) { return bottom ? m >> shift : m << shift; };
    auto score = [&](int to, int from, int kind) {
      return gain[kind] + pawn_terms(top, row_of(from), col_of(from), row_of(to), col_of(to));
    };
    const std::uint64_t single = ahead(pawns, 8) & empty;
    if (const std::uint64_t promote = single & kLastRows)
      LEAF_TAKE(score(lowest(promote), lowest(promote) - step, kQuiet));
    if (const std::uint64_t push = single & ~kLastRows & quietTo) {
      LEAF_TAKE(score(lowest(push), lowest(push) - step, kQuiet));
      // Two squares from the first row, best on files d and e, then c and f.
      const std::uint64_t two = ahead(push & (bottom ? 0x0000FF0000000000ULL : 0x0000000000FF0000ULL), 8) & empty;
      static constexpr std::uint64_t kFiles[3] = {0x1818181818181818ULL, 0x2424242424242424ULL, ~0ULL};
      for (const std::uint64_t files : kFiles) {
        if (two & files) {
          LEAF_TAKE(score(lowest(two & files), lowest(two & files) - 2 * step, kQuiet));
          break;
        }
      }
    }
    // Captures towards +x, then -x: the column guards keep a pawn on its side.
    for (int dx = 1; dx >= -1; dx -= 2) {
      const std::uint64_t from = pawns & (dx > 0 ? ~0x8080808080808080ULL : ~0x0101010101010101ULL);
      for (std::uint64_t caps = ahead(from, bottom ? 8 - dx : 8 + dx) & enemy; caps; caps &= caps - 1) {
        const int to = lowest(caps);
        const int k = b[to].m_nType;
        if (k == oppKing) LEAF_KING();
        LEAF_TAKE(score(to, to - step - dx, k));
      }
    }
    const int px = e.m_nPassX, py = e.m_nPassY;
    if (px != -1 && py >= 0 && py < 8) {
      const int to = py * 8 + px, y = py - (bottom ? -1 : 1);
      for (int x = px - 1; x <= px + 1; x += 2) {
        if (x < 0 || x > 7 || y < 0 || y > 7 || !(pawns & bit(y * 8 + x))) continue;
        if (!(enemy & bit(to)) && (enemy & bit(y * 8 + px))) LEAF_TAKE(score(to, y * 8 + x, kEnPassant));
      }
    }
  }
  int sliders[64];
  int nSliders = 0;
  for (std::uint64_t pieces = own & ~g_pawns[side]; pieces; pieces &= pieces - 1) {
    const int sq = lowest(pieces);
    const int t = b[sq].m_nType;
    if (!is_piece(t)) continue;
    const int* gain = kGains.g[t];
    const int fy = row_of(sq), fx = col_of(sq);
    switch (kind_of(t)) {
      case kQueen:
        sliders[nSliders++] = sq;
        if ((T.rookStep[sq] | T.bishopStep[sq]) & quietTo) LEAF_TAKE(gain[kQuiet]);
        break;
      case kRook:
        sliders[nSliders++] = sq;
        if (T.rookStep[sq] & quietTo) LEAF_TAKE(gain[kQuiet]);
        break;
      case kBishop:
        // Entering the centre box from outside earns 5 more: left to the rays.
        sliders[nSliders++] = sq;
        if (T.bishopStep[sq] & quietTo) LEAF_TAKE(gain[kQuiet]);
        break;
      case kKnight: {
        const bool fromOutside = from_outside_bands(fy, fx);
        const std::uint64_t targets = T.knightMask[sq];
        const std::uint64_t quiet = targets & quietTo;
        if (quiet) {
          // The centre term and the forward term, 5 each, on the best square.
          const std::uint64_t box = fromOutside ? quiet & kCentreBox : 0, fwd = quiet & knight_forward(top, fy);
          LEAF_TAKE(gain[kQuiet] + ((box & fwd) ? 10 : (box | fwd) ? 5 : 0));
        }
        for (std::uint64_t caps = targets & enemy; caps; caps &= caps - 1) {
          const int to = lowest(caps);
          const int k = b[to].m_nType;
          if (k == oppKing) LEAF_KING();
          LEAF_TAKE(gain[k] + knight_terms(top, fromOutside, fy, to));
        }
        break;
      }
      case kKing:
        for (std::uint64_t targets = T.kingMask[sq] & (enemy | quietTo); targets; targets &= targets - 1) {
          const int to = lowest(targets);
          const int k = b[to].m_nType;
          if (k == oppKing) LEAF_KING();
          LEAF_TAKE(gain[k] + king_terms(fy, fx, row_of(to), col_of(to), n));
        }
        break;
    }
  }
  for (int i = 0; i < nSliders; ++i) {
    const int sq = sliders[i];
    const int t = b[sq].m_nType;
    const int* gain = kGains.g[t];
    const int piece = kind_of(t);
    const bool fromOutside = piece == kBishop && from_outside_bands(row_of(sq), col_of(sq));
    const int d0 = piece == kBishop ? kFirstDiagonal : 0, d1 = piece == kRook ? kFirstDiagonal : kRays;
    std::uint64_t quiet = 0;
    for (int d = d0; d < d1; ++d) {
      const std::uint64_t ray = T.rayMask[sq][d];
      const std::uint64_t on = ray & occupied;
      if (!on) {
        quiet |= ray;
        continue;
      }
      const int to = ray_descends(d) ? highest(on) : lowest(on);
      quiet |= ray & ~(T.rayMask[to][d] | bit(to));
      if (enemy & bit(to)) {
        const int k = b[to].m_nType;
        if (k == oppKing) LEAF_KING();
        LEAF_TAKE(gain[k] + minor_centre_term(fromOutside, to));
      }
    }
    if (fromOutside && (quiet & kCentreBox & quietTo)) LEAF_TAKE(gain[kQuiet] + 5);
  }
  if (!quietFirst) {
    if (quietMost > (best > low ? best : low)) {
      // A quiet move could still give the leaf its value.
      bool quietDecided = false;
      const int q = quiet_best(e, side, need, &quietDecided);
      if (q > best) best = q;
      if (quietDecided) LEAF_KING();
    } else if (best == INT_MIN && has_any_move(e, side)) {
      // Some move, none above the bound: the leaf returns its bound.
      best = low;
    }
  }
#undef LEAF_TAKE
#undef LEAF_KING
  return best;
}

void SiblingReplies::add(int gain, std::uint64_t path, std::uint64_t target) {
  int j = n_++;
  while (j > 0 && gain_[j - 1] < gain) {
    gain_[j] = gain_[j - 1];
    path_[j] = path_[j - 1];
    target_[j] = target_[j - 1];
    --j;
  }
  gain_[j] = gain;
  path_[j] = path;
  target_[j] = target;
}

void SiblingReplies::build(const MChess& e, int side) {
  const MStone* b = &MChess::m_pan[0][0];
  const Tables& T = tables();
  const bool top = side == e.m_nTopColor;
  const bool bottom = side == e.m_nBottomColor;
  const int n = e.m_nTopCatch + e.m_nBottomCatch;
  const int oppKing = other_colour(side) + kKing;
  const std::uint64_t own = g_occ[side], enemy = g_occ[other_colour(side)], occupied = own | enemy;
  n_ = 0;
  // Each piece's best move only: cheap to find, and another piece's best
  // almost always survives the one move that spoils it.
  for (std::uint64_t pieces = own; pieces; pieces &= pieces - 1) {
    const int sq = lowest(pieces);
    const int t = b[sq].m_nType;
    if (!is_piece(t)) continue;
    const int* gain = kGains.g[t];
    const int fy = row_of(sq), fx = col_of(sq);
    const std::uint64_t at = bit(sq);
    int best = INT_MIN;
    std::uint64_t bestPath = 0, bestTarget = 0;
    auto consider = [&](int g, std::uint64_t path, int to) {
      if (g > best) {
        best = g;
        bestPath = path | bit(to);
        bestTarget = bit(to);
      }
    };
    switch (kind_of(t)) {
      case kKing:
        for (std::uint64_t m = T.kingMask[sq] & ~own; m; m &= m - 1) {
          const int to = lowest(m), k = b[to].m_nType;
          consider(k == oppKing ? INT_MAX : gain[k] + king_terms(fy, fx, row_of(to), col_of(to), n), at, to);
        }
        break;
      case kKnight: {
        const bool fromOutside = from_outside_bands(fy, fx);
        for (std::uint64_t m = T.knightMask[sq] & ~own; m; m &= m - 1) {
          const int to = lowest(m), k = b[to].m_nType;
          consider(k == oppKing ? INT_MAX : gain[k] + knight_terms(top, fromOutside, fy, to), at, to);
        }
        break;
      }
      case kPawn: {
        const int f = fy + (bottom ? -1 : 1);
        if (f < 0 || f > 7) break;
        const int fwd = f * 8 + fx;
        if (!(occupied & bit(fwd))) {
          consider(gain[kQuiet] + pawn_terms(top, fy, fx, f, fx), at, fwd);
          const int two = fwd + (bottom ? -8 : 8);
          if (fy == (bottom ? 6 : 1) && !(occupied & bit(two)))
            consider(gain[kQuiet] + pawn_terms(top, fy, fx, row_of(two), fx), at | bit(fwd), two);
        }
        for (int dx = -1; dx <= 1; dx += 2) {
          const int tx = fx + dx, to = fwd + dx;
          if (tx < 0 || tx > 7 || !(enemy & bit(to))) continue;
          const int k = b[to].m_nType;
          consider(k == oppKing ? INT_MAX : gain[k] + pawn_terms(top, fy, fx, f, tx), at, to);
        }
        break;
      }
      default: {
        const int piece = kind_of(t);
        const bool fromOutside = piece == kBishop && from_outside_bands(fy, fx);
        const int d0 = piece == kBishop ? kFirstDiagonal : 0, d1 = piece == kRook ? kFirstDiagonal : kRays;
        for (int d = d0; d < d1; ++d) {
          const std::uint64_t ray = T.rayMask[sq][d];
          const int stop = first_blocker(sq, d, occupied);
          const std::uint64_t passed = stop < 0 ? ray : ray & ~(T.rayMask[stop][d] | bit(stop));
          if (stop >= 0 && (enemy & bit(stop))) {
            const int k = b[stop].m_nType;
            consider(k == oppKing ? INT_MAX : gain[k] + minor_centre_term(fromOutside, stop), at | passed, stop);
          }
          if (!passed) continue;
          // The nearest quiet square, or for a bishop from outside the
          // bands the nearest inside the centre box, which scores more.
          const std::uint64_t box = fromOutside ? passed & kCentreBox : 0;
          if (box) {
            const int to = ray_descends(d) ? highest(box) : lowest(box);
            consider(gain[kQuiet] + 5, at | (passed & ~(T.rayMask[to][d])), to);
          } else {
            consider(gain[kQuiet], at, T.ray[sq][d][0]);
          }
        }
        break;
      }
    }
    if (best != INT_MIN) add(best, bestPath, bestTarget);
  }
}

}  // namespace mchess_detail
