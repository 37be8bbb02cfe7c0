/*
 * Scores the moves open to one side at a leaf straight from square sets, one bit per square,
 * without building a move list. leaf_best looks for the highest gain and stops once a king can be
 * taken or the wanted score is reached; where it puts quiet moves off, it ends with quiet_best or
 * has_any_move if their answer can matter. The SiblingReplies methods gather replies, with the
 * squares they depend on, into one list ordered by gain. The scoring code reads g_pieces and g_occ
 * beside the board m_pan, so these must describe the same position. Gains are from the mover's
 * point of view.
 */
#include "engine/leaf.h"

#include "engine/eval_terms.h"
#include "engine/occupancy.h"
#include "engine/squares.h"

namespace mchess_detail {

int leaf_upper_bound(const MChess& e, int side) {
  const bool bottom = side == e.m_nBottomColor;
  const std::uint64_t pawns = g_pieces[side + kPawn];
  // 215 is the ceiling without a step onto the last row: a pawn taking a dearer piece earns 200
  // from kGains, 5 for going forward and 10 for nearing the centre. A knight gets at most 200 + 5
  // + 5. The 610 for the last row is not in it, hence the test on the pawns first.
  if (!(pawns & before_last_row(bottom))) return 215;
  return leaf_upper_bound(bottom, pawns, g_occ[side], g_occ[other_colour(side)]);
}

// Follows the generator's rules, so a move that leaves the own king attacked counts too. Castling
// needs no test: the generator wants the square beside the king empty, and then the king's plain
// step has already been found.
bool has_any_move(const MChess& e, int side) {
  const Tables& T = tables();
  const std::uint64_t own = g_occ[side], enemy = g_occ[other_colour(side)], empty = ~(own | enemy);
  // The king first: it nearly always has a square to go to.
  for (std::uint64_t m = g_pieces[side + kKing]; m; m &= m - 1)
    if (T.kingMask[lowest(m)] & ~own) return true;
  for (std::uint64_t m = g_pieces[side + kKnight]; m; m &= m - 1)
    if (T.knightMask[lowest(m)] & ~own) return true;
  // A slider can move exactly when a neighbouring square on one of its lines is not held by its
  // own side, so the first steps are enough and no ray is walked.
  for (std::uint64_t m = g_pieces[side + kQueen] | g_pieces[side + kRook]; m; m &= m - 1)
    if (T.rookStep[lowest(m)] & ~own) return true;
  for (std::uint64_t m = g_pieces[side + kQueen] | g_pieces[side + kBishop]; m; m &= m - 1)
    if (T.bishopStep[lowest(m)] & ~own) return true;
  const std::uint64_t pawns = g_pieces[side + kPawn];
  if (!pawns) return false;
  const bool bottom = side == e.m_nBottomColor;
  auto ahead = [bottom](std::uint64_t m, int shift) { return bottom ? m >> shift : m << shift; };
  // The step of two squares needs the first one empty, so the single step answers for both. Pawns
  // on their last row are shifted off the board and yield nothing.
  if (ahead(pawns, 8) & empty) return true;
  const std::uint64_t notLeft = ~0x0101010101010101ULL, notRight = ~0x8080808080808080ULL;
  // A bottom pawn on 52 reaches 45 by >> 7 (column + 1) and 43 by >> 9 (column - 1); for the top
  // side 9 and 7 swap roles. Without the column masks a pawn on 55 would land on 48, at the far
  // edge of its own row.
  if ((ahead(pawns & notRight, bottom ? 7 : 9) | ahead(pawns & notLeft, bottom ? 9 : 7)) & enemy) return true;
  // En passant: onto the empty square behind a pawn of the other side.
  const int px = e.m_nPassX, py = e.m_nPassY;
  if (px == -1 || py < 0 || py > 7) return false;
  // The row the capturing pawn stands on, which is also that of the pawn it takes: for the bottom
  // side py = 2 gives y = 3, and the captor must be on column px - 1 or px + 1.
  const int y = py - (bottom ? -1 : 1);
  if (y < 0 || y > 7 || (enemy & bit(py * 8 + px)) || !(enemy & bit(y * 8 + px))) return false;
  return ((px > 0 && (pawns & bit(y * 8 + px - 1))) || (px < 7 && (pawns & bit(y * 8 + px + 1))));
}

namespace {
// Rows towards the other side from row y, without row 0 and column 0: where
// a knight's step forward earns its bonus.
constexpr std::uint64_t kNotEdge = ~(std::uint64_t{0xFF} | 0x0101010101010101ULL);
// Row 7 needs its own case because the shift would be by 64, which is undefined for a 64-bit
// value; row 0 is the same case in rows_before. rows_after(4) keeps the bits from 40 up.
constexpr std::uint64_t rows_after(int y) { return y >= 7 ? 0 : ~std::uint64_t{0} << ((y + 1) * 8); }
constexpr std::uint64_t rows_before(int y) { return y <= 0 ? 0 : ~std::uint64_t{0} >> ((8 - y) * 8); }
// Has to select the same squares as the forward test in knight_terms, or the set-based scores
// would differ from leaf_gain.
inline std::uint64_t knight_forward(bool top, int fy) { return (top ? rows_after(fy) : rows_before(fy)) & kNotEdge; }
// One mask serves both sides, since a single step forward reaches row 0 only for the bottom side
// and row 7 only for the top side.
constexpr std::uint64_t kLastRows = 0xFF000000000000FFULL;
}  // namespace

// Returns the highest gain among the quiet moves, or INT_MIN if there are none. On reaching need
// it sets *decided and returns at once, so the result may then be below the true maximum. *decided
// is not cleared here: the caller must start it at false.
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
          // The empty squares before the first blocker: the ray less the blocker and all beyond
          // it. For a bishop on 9 with a piece on 27, the ray 18, 27, 36 and on shrinks to 18,
          // which lies in the centre box and lifts the gain from -15 to -10.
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
        // 10 is due only when one and the same square earns both terms; two squares earning one
        // each still give 5.
        g = gain[kQuiet] + ((box & fwd) ? 10 : (box | fwd) ? 5 : 0);
        break;
      }
      // Castling is left out without loss: its gain is never above that of the king's step to the
      // first square it crosses, which must be empty for castling.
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
        // Leaving here when the first square is taken also rules out the double step below, which
        // has to pass over it.
        if (f <= 0 || f >= 7 || !(empty & bit(sq + dy))) break;
        g = gain[kQuiet] + pawn_terms(top, fy, fx, f, fx);
        // A single step is worth -15 + 5 = -10. Two squares add 10 on columns 3 and 4, 5 on
        // columns 2 and 5, and 3 elsewhere, giving 0, -5 or -7.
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
  // Quiet moves are also scored up front when need <= low, because returning low at the end would
  // then reach need without setting *decided.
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
// Taking a king ends the search of the leaf whatever best holds, even INT_MIN.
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
  if (const std::uint64_t pawns = g_pieces[side + kPawn]) {
    const int* gain = kGains.g[side + kPawn];
    const int step = bottom ? -8 : 8;
    auto ahead = [bottom](std::uint64_t m, int shift) { return bottom ? m >> shift : m << shift; };
    auto score = [&](int to, int from, int kind) {
      return gain[kind] + pawn_terms(top, row_of(from), col_of(from), row_of(to), col_of(to));
    };
    const std::uint64_t single = ahead(pawns, 8) & empty;
    // Not masked by quietTo, since the last row lifts the score to -15 + 5 + 610 = 600. The column
    // does not change, so one such pawn stands for all of them.
    if (const std::uint64_t promote = single & kLastRows)
      LEAF_TAKE(score(lowest(promote), lowest(promote) - step, kQuiet));
    if (const std::uint64_t push = single & ~kLastRows & quietTo) {
      // Every single step is worth the same -10, so the lowest one is enough.
      LEAF_TAKE(score(lowest(push), lowest(push) - step, kQuiet));
      // Two squares from the first row, best on files d and e, then c and f.
      const std::uint64_t two = ahead(push & (bottom ? 0x0000FF0000000000ULL : 0x0000000000FF0000ULL), 8) & empty;
      // The groups run from best to worst, 0, -5 and -7, so the first one with a square in it
      // settles the double steps.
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
        // Must come before the scoring: kGains has no bonus for a king, so a pawn taking one would
        // look like a pawn taking a pawn.
        if (k == oppKing) LEAF_KING();
        LEAF_TAKE(score(to, to - step - dx, k));
      }
    }
    const int px = e.m_nPassX, py = e.m_nPassY;
    if (px != -1 && py >= 0 && py < 8) {
      const int to = py * 8 + px, y = py - (bottom ? -1 : 1);
      for (int x = px - 1; x <= px + 1; x += 2) {
        if (x < 0 || x > 7 || y < 0 || y > 7 || !(pawns & bit(y * 8 + x))) continue;
        // An enemy piece on the target makes it an ordinary capture, already scored above. The
        // pawn taken is worth as much as the taker, so kGains gives 0 and the result is 5 plus or
        // minus 10: 15 towards the centre, -5 away from it.
        if (!(enemy & bit(to)) && (enemy & bit(y * 8 + px))) LEAF_TAKE(score(to, y * 8 + x, kEnPassant));
      }
    }
  }
  if (!quietFirst && squares_in(enemy) <= 6) {
    // Captures only, and few pieces to take: seen from each of them.
    const std::uint64_t knights = g_pieces[side + kKnight], king = g_pieces[side + kKing];
    // Queens are in both sets; joining the line masks with | below still yields each attacker once
    // per target.
    const std::uint64_t straight = g_pieces[side + kQueen] | g_pieces[side + kRook];
    const std::uint64_t diagonal = g_pieces[side + kQueen] | g_pieces[side + kBishop];
    for (std::uint64_t targets = enemy; targets; targets &= targets - 1) {
      const int to = lowest(targets);
      const int k = b[to].m_nType;
      for (std::uint64_t m = T.knightMask[to] & knights; m; m &= m - 1) {
        if (k == oppKing) LEAF_KING();
        const int from = lowest(m);
        LEAF_TAKE(kGains.g[b[from].m_nType][k] +
                  knight_terms(top, from_outside_bands(row_of(from), col_of(from)), row_of(from), to));
      }
      for (std::uint64_t m = T.kingMask[to] & king; m; m &= m - 1) {
        if (k == oppKing) LEAF_KING();
        const int from = lowest(m);
        LEAF_TAKE(kGains.g[b[from].m_nType][k] + king_terms(row_of(from), col_of(from), row_of(to), col_of(to), n));
      }
      for (std::uint64_t m = (T.rookLines[to] & straight) | (T.bishopLines[to] & diagonal); m; m &= m - 1) {
        const int from = lowest(m);
        // The line masks ignore what stands between, so the slider takes the target only if it is
        // the first piece met when looking back from it.
        if (first_blocker(to, T.line[to][from], occupied) != from) continue;
        if (k == oppKing) LEAF_KING();
        const int t = b[from].m_nType;
        LEAF_TAKE(kGains.g[t][k] +
                  minor_centre_term(kind_of(t) == kBishop && from_outside_bands(row_of(from), col_of(from)), to));
      }
    }
  } else {
    // Sliders are set aside so that their rays are walked only if no cheaper move has settled the
    // leaf.
    int sliders[64];
    int nSliders = 0;
    for (std::uint64_t pieces = own & ~g_pieces[side + kPawn]; pieces; pieces &= pieces - 1) {
      const int sq = lowest(pieces);
      const int t = b[sq].m_nType;
      if (!is_piece(t)) continue;
      const int* gain = kGains.g[t];
      const int fy = row_of(sq), fx = col_of(sq);
      switch (kind_of(t)) {
        case kQueen:
          sliders[nSliders++] = sq;
          // Quiet queen and rook moves all score the same -15, so it is enough to know that one
          // exists.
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
            // On an empty square the type is kEmpty, the same value as kQuiet, so gain[k] is right
            // for quiet steps and captures alike.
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
      // Straight directions come before kFirstDiagonal and diagonals from it on, so a queen takes
      // the whole range.
      const int d0 = piece == kBishop ? kFirstDiagonal : 0, d1 = piece == kRook ? kFirstDiagonal : kRays;
      std::uint64_t quiet = 0;
      for (int d = d0; d < d1; ++d) {
        const std::uint64_t ray = T.rayMask[sq][d];
        const std::uint64_t on = ray & occupied;
        if (!on) {
          quiet |= ray;
          continue;
        }
        // The nearest piece is the highest bit on a ray whose square numbers fall, the lowest on
        // one where they rise.
        const int to = ray_descends(d) ? highest(on) : lowest(on);
        quiet |= ray & ~(T.rayMask[to][d] | bit(to));
        if (enemy & bit(to)) {
          const int k = b[to].m_nType;
          if (k == oppKing) LEAF_KING();
          LEAF_TAKE(gain[k] + minor_centre_term(fromOutside, to));
        }
      }
      // Has an effect only with quiet moves scored up front; otherwise quietTo is empty and the
      // set comes out as 0.
      if (fromOutside && (quiet & kCentreBox & quietTo)) LEAF_TAKE(gain[kQuiet] + 5);
    }
  }
  if (!quietFirst) {
    // Once best or low is at quietMost, no quiet move can raise the result, and all that is left
    // to learn is whether a move exists. With n = 10, low = 20 and no capture, 0 > 20 fails and a
    // side that can move returns 20, while INT_MIN is kept for one that cannot.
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

// Keeps the kKept highest gains in falling order. When the list is full, a gain no better than the
// last is dropped, otherwise the last entry gives way. The strict comparison in the loop puts a
// new entry behind earlier ones of equal gain. The three arrays must move together.
void SiblingReplies::add(int gain, std::uint64_t path, std::uint64_t target) {
  if (n_ == kKept) {
    if (gain <= gain_[kKept - 1]) return;
    --n_;
  }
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

// Adds captures and steps onto the last row. Both branches test the same attacks, from the
// attacker or from the target, whichever side of it has fewer squares to visit.
void SiblingReplies::add_tactical(const MChess& e, int side) {
  const MStone* b = &MChess::m_pan[0][0];
  const Tables& T = tables();
  const bool top = side == e.m_nTopColor;
  const bool bottom = side == e.m_nBottomColor;
  const int n = e.m_nTopCatch + e.m_nBottomCatch;
  const int opp = other_colour(side);
  const std::uint64_t own = g_occ[side], occupied = own | g_occ[opp];
  const std::uint64_t pawns = g_pieces[side + kPawn];
  const std::uint64_t straight = g_pieces[side + kQueen] | g_pieces[side + kRook];
  const std::uint64_t diagonal = g_pieces[side + kQueen] | g_pieces[side + kBishop];
  // passed holds the squares a slider crosses, and it may include either end, since both ends are
  // added anyway. INT_MAX puts the taking of a king ahead of all other replies.
  auto take = [&](int from, int to, std::uint64_t passed) {
    const int k = b[to].m_nType;
    add(k == opp + kKing ? INT_MAX : leaf_gain(top, b[from].m_nType, from, to, k, n), passed | bit(from) | bit(to),
        bit(to));
  };
  // Against many pieces, seen from each of ours.
  if (__builtin_popcountll(g_occ[opp]) > 6) {
    const std::uint64_t enemy = g_occ[opp];
    for (int dx = 1; dx >= -1; dx -= 2) {
      const std::uint64_t from = pawns & (dx > 0 ? ~0x8080808080808080ULL : ~0x0101010101010101ULL);
      const int shift = bottom ? 8 - dx : 8 + dx;
      for (std::uint64_t caps = (bottom ? from >> shift : from << shift) & enemy; caps; caps &= caps - 1) {
        const int to = lowest(caps);
        take(bottom ? to + shift : to - shift, to, 0);
      }
    }
    for (std::uint64_t p = g_pieces[side + kKnight]; p; p &= p - 1)
      for (std::uint64_t to = T.knightMask[lowest(p)] & enemy; to; to &= to - 1) take(lowest(p), lowest(to), 0);
    for (std::uint64_t p = g_pieces[side + kKing]; p; p &= p - 1)
      for (std::uint64_t to = T.kingMask[lowest(p)] & enemy; to; to &= to - 1) take(lowest(p), lowest(to), 0);
    for (std::uint64_t p = straight | diagonal; p; p &= p - 1) {
      const int sq = lowest(p);
      // A queen is in both sets and gets all directions, a rook stops at kFirstDiagonal and a
      // bishop starts there.
      const int d0 = (straight & bit(sq)) ? 0 : kFirstDiagonal, d1 = (diagonal & bit(sq)) ? kRays : kFirstDiagonal;
      for (int d = d0; d < d1; ++d) {
        // Besides saving work, this guarantees that first_blocker finds a piece: its result is
        // negative on an empty ray, and bit(to) needs a real square.
        if (!(T.rayMask[sq][d] & enemy)) continue;
        const int to = first_blocker(sq, d, occupied);
        if (enemy & bit(to)) take(sq, to, T.rayMask[sq][d] & ~T.rayMask[to][d]);
      }
    }
  } else {
    // Against a few, seen from each of theirs: who takes it.
    const int behind = bottom ? 1 : -1;  // rows from a target back to the pawns that take it
    for (std::uint64_t targets = g_occ[opp]; targets; targets &= targets - 1) {
      const int to = lowest(targets);
      // The pawns that can take on a square are its king neighbours in the row behind it, less the
      // one in the same column. For the bottom side and target 27 the row is 4, and of 34, 35 and
      // 36 the squares 34 and 36 remain.
      const int py = row_of(to) + behind;
      std::uint64_t near = T.knightMask[to] & g_pieces[side + kKnight];
      near |= T.kingMask[to] & g_pieces[side + kKing];
      if (py >= 0 && py < 8)
        near |= T.kingMask[to] & (std::uint64_t{0xFF} << (py * 8)) & ~(0x0101010101010101ULL << col_of(to)) & pawns;
      for (; near; near &= near - 1) take(lowest(near), to, 0);
      for (std::uint64_t far = (T.rookLines[to] & straight) | (T.bishopLines[to] & diagonal); far; far &= far - 1) {
        const int from = lowest(far);
        const int d = T.line[to][from];
        if (first_blocker(to, d, occupied) != from) continue;
        take(from, to, T.rayMask[to][d] & ~T.rayMask[from][d]);
      }
    }
  }
  // Steps onto the last row.
  const std::uint64_t last = bottom ? 0xFFULL : 0xFF00000000000000ULL;
  for (std::uint64_t steps = (bottom ? pawns >> 8 : pawns << 8) & last & ~occupied; steps; steps &= steps - 1) {
    const int to = lowest(steps), from = to - (bottom ? -8 : 8);
    add(leaf_gain(top, side + kPawn, from, to, kQuiet, n), bit(from) | bit(to), bit(to));
  }
}

// Adds one move for each piece that has one, at a gain no real move of the side falls below, so
// the entry never promises too much.
void SiblingReplies::add_any_move(const MChess& e, int side) {
  const MStone* b = &MChess::m_pan[0][0];
  const Tables& T = tables();
  const bool bottom = side == e.m_nBottomColor;
  const int n = e.m_nTopCatch + e.m_nBottomCatch;
  // The king sets these floors: -15 for the exchange term, then -15 more for a step to rows 1..6
  // while n <= 8, nothing more up to 23, and from 24 on as much as -10 for each coordinate.
  const int least = n <= 8 ? -30 : n < 24 ? -15 : -35;
  const std::uint64_t own = g_occ[side], enemy = g_occ[other_colour(side)], empty = ~(own | enemy);
  for (std::uint64_t pieces = own; pieces; pieces &= pieces - 1) {
    const int sq = lowest(pieces);
    const int t = b[sq].m_nType;
    if (!is_piece(t)) continue;
    std::uint64_t to;
    switch (kind_of(t)) {
      case kKing: to = T.kingMask[sq] & ~own; break;
      case kKnight: to = T.knightMask[sq] & ~own; break;
      case kQueen: to = (T.rookStep[sq] | T.bishopStep[sq]) & ~own; break;
      case kRook: to = T.rookStep[sq] & ~own; break;
      case kBishop: to = T.bishopStep[sq] & ~own; break;
      default: {
        const int f = row_of(sq) + (bottom ? -1 : 1);
        if (f < 0 || f > 7) continue;
        const int fx = col_of(sq), fwd = f * 8 + fx;
        to = (bit(fwd) & empty) | (enemy & ((fx < 7 ? bit(fwd + 1) : 0) | (fx > 0 ? bit(fwd - 1) : 0)));
        break;
      }
    }
    // An empty square first: a piece taken there may move away.
    if (to & empty) to &= empty;
    if (to) {
      // Isolates the lowest set bit. Sliders are entered with a neighbouring square, so no square
      // in between has to be part of the path.
      const std::uint64_t target = to & (~to + 1);
      add(least, bit(sq) | target, target);
    }
  }
}

// Scores like quiet_best but without stopping early: it adds the best quiet move of every piece
// that has one, together with the squares that must stay as they are for it.
void SiblingReplies::add_quiet_best(const MChess& e, int side) {
  const MStone* b = &MChess::m_pan[0][0];
  const Tables& T = tables();
  const bool top = side == e.m_nTopColor;
  const bool bottom = side == e.m_nBottomColor;
  const int n = e.m_nTopCatch + e.m_nBottomCatch;
  const std::uint64_t empty = ~(g_occ[kWhite] | g_occ[kBlack]);
  for (std::uint64_t pieces = g_occ[side]; pieces; pieces &= pieces - 1) {
    const int sq = lowest(pieces);
    const int t = b[sq].m_nType;
    if (!is_piece(t)) continue;
    const int quiet = kGains.g[t][kQuiet];
    const int fy = row_of(sq), fx = col_of(sq);
    const std::uint64_t at = bit(sq);
    int best = INT_MIN;
    std::uint64_t path = 0;
    switch (kind_of(t)) {
      case kQueen:
      case kRook:
      case kBishop: {
        const int piece = kind_of(t);
        const std::uint64_t steps = (piece == kBishop    ? T.bishopStep[sq]
                                        : piece == kRook ? T.rookStep[sq]
                                                         : T.rookStep[sq] | T.bishopStep[sq]) &
                                    empty;
        if (!steps) break;
        best = quiet;
        // The steps all score alike, and a neighbouring square gives the shortest path.
        path = at | (steps & (~steps + 1));
        if (piece != kBishop || !from_outside_bands(fy, fx)) break;
        // From outside the bands, a bishop's step into the centre box scores 5 more.
        for (int d = kFirstDiagonal; d < kRays; ++d) {
          const int stop = first_blocker(sq, d, ~empty);
          const std::uint64_t passed = T.rayMask[sq][d] & ~(stop < 0 ? 0 : T.rayMask[stop][d] | bit(stop));
          if (const std::uint64_t box = passed & kCentreBox) {
            const int to = ray_descends(d) ? highest(box) : lowest(box);
            best = quiet + 5;
            // The path ends at the nearest box square, since going further earns nothing more. A
            // bishop on 0 with its diagonal open gets 0, 9 and 18.
            path = at | (passed & ~T.rayMask[to][d]);
            break;
          }
        }
        break;
      }
      case kKnight: {
        const std::uint64_t to = T.knightMask[sq] & empty;
        if (!to) break;
        const std::uint64_t box = from_outside_bands(fy, fx) ? to & kCentreBox : 0;
        const std::uint64_t fwd = to &
                                  (top ? (fy >= 7 ? 0 : ~std::uint64_t{0} << ((fy + 1) * 8))
                                       : (fy <= 0 ? 0 : ~std::uint64_t{0} >> ((8 - fy) * 8))) &
                                  ~(std::uint64_t{0xFF} | 0x0101010101010101ULL);
        // A square with both terms comes first, then one with either, then whatever is free, so
        // that the square recorded matches the gain computed next.
        const std::uint64_t pick = (box & fwd) ? box & fwd : box ? box : fwd ? fwd : to;
        best = quiet + ((box & fwd) ? 10 : (box | fwd) ? 5 : 0);
        path = at | (pick & (~pick + 1));
        break;
      }
      case kKing:
        for (std::uint64_t to = T.kingMask[sq] & empty; to; to &= to - 1) {
          const int v = quiet + king_terms(fy, fx, row_of(lowest(to)), col_of(lowest(to)), n);
          if (v > best) {
            best = v;
            path = at | bit(lowest(to));
          }
        }
        break;
      case kPawn: {
        // Onto the last row is among the captures and steps found already.
        const int dy = bottom ? -8 : 8;
        const int f = fy + (bottom ? -1 : 1);
        if (f <= 0 || f >= 7 || !(empty & bit(sq + dy))) break;
        best = quiet + pawn_terms(top, fy, fx, f, fx);
        path = at | bit(sq + dy);
        if (fy == (bottom ? 6 : 1) && (empty & bit(sq + 2 * dy))) {
          const int v = quiet + pawn_terms(top, fy, fx, f + (bottom ? -1 : 1), fx);
          if (v > best) {
            best = v;
            // The square passed over belongs to the path too, as a piece standing there would stop
            // the double step.
            path = at | bit(sq + dy) | bit(sq + 2 * dy);
          }
        }
        break;
      }
    }
    // A quiet move's target is empty: no piece can move away from it.
    if (best != INT_MIN) add(best, path, 0);
  }
}

}  // namespace mchess_detail
