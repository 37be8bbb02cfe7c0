#include "engine/leaf.h"

#include "engine/eval_terms.h"
#include "engine/occupancy.h"
#include "engine/squares.h"

namespace mchess_detail {

int leaf_upper_bound(const MChess& e, int side) {
  // Best cases: a pawn taking a queen towards the centre (215), and the same
  // onto the last row (825). Every other move scores less.
  const int row = side == e.m_nBottomColor ? 1 : 6;
  const MStone* r = MChess::m_pan[row];
  const int pawn = side + kPawn;
  for (int x = 0; x < 8; ++x)
    if (r[x].m_nType == pawn && r[x].m_nColor == side) return 825;
  return 215;
}

bool has_any_move(const MChess& e, int side) {
  const MStone* b = &MChess::m_pan[0][0];
  const Tables& T = tables();
  const int opp = other_colour(side);
  for (std::uint64_t pieces = g_occ[side]; pieces; pieces &= pieces - 1) {
    const int sq = __builtin_ctzll(pieces);
    const int t = b[sq].m_nType;
    if (!is_piece(t)) continue;
    const int piece = kind_of(t);
    switch (piece) {
      case kKing:
        for (int i = 0; i < T.kingLen[sq]; ++i)
          if (b[T.king[sq][i]].m_nColor != side) return true;
        break;
      case kKnight:
        for (int i = 0; i < T.knightLen[sq]; ++i)
          if (b[T.knight[sq][i]].m_nColor != side) return true;
        break;
      case kQueen:
      case kRook:
      case kBishop: {
        const int d0 = piece == kBishop ? kFirstDiagonal : 0, d1 = piece == kRook ? kFirstDiagonal : kRays;
        for (int d = d0; d < d1; ++d)
          if (T.rayLen[sq][d] && b[T.ray[sq][d][0]].m_nColor != side) return true;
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

int leaf_best(const MChess& e, int side, int need, bool* decided) {
  const MStone* b = &MChess::m_pan[0][0];
  const Tables& T = tables();
  const int opp = other_colour(side);
  const bool top = side == e.m_nTopColor;
  const int n = e.m_nTopCatch + e.m_nBottomCatch;
  int best = INT_MIN;
  bool failed = false;
  auto take = [&](int g) {
    if (g > best) {
      best = g;
      if (g >= need) failed = true;
    }
  };
  for (std::uint64_t pieces = g_occ[side]; pieces; pieces &= pieces - 1) {
    if (failed) {
      *decided = true;
      return best;
    }
    const int sq = __builtin_ctzll(pieces);
    const int t = b[sq].m_nType;
    if (!is_piece(t)) continue;
    const int* gain = kGains.g[t];
    const int piece = kind_of(t);
    const int fy = row_of(sq), fx = col_of(sq);
    switch (piece) {
      case kQueen:
      case kRook:
      case kBishop: {
        // Quiet moves of a queen or rook all score the exchange term alone;
        // a bishop's also earn the centre term.
        const bool fromOutside = piece == kBishop && from_outside_bands(fy, fx);
        bool quiet = false;
        const int d0 = piece == kBishop ? kFirstDiagonal : 0, d1 = piece == kRook ? kFirstDiagonal : kRays;
        for (int d = d0; d < d1; ++d) {
          const std::int8_t* r = T.ray[sq][d];
          const int len = T.rayLen[sq][d];
          for (int i = 0; i < len; ++i) {
            const int to = r[i];
            const int c = b[to].m_nColor;
            const int bonus = minor_centre_term(fromOutside, to);
            if (c == kEmpty) {
              if (bonus) take(gain[kQuiet] + bonus);
              else quiet = true;
              continue;
            }
            if (c != side) {
              const int k = b[to].m_nType;
              if (k == opp + kKing) {
                *decided = true;
                return best;
              }
              take(gain[k] + bonus);
            }
            break;
          }
        }
        if (quiet) take(gain[kQuiet]);
        break;
      }
      case kKnight: {
        const bool fromOutside = from_outside_bands(fy, fx);
        for (int i = 0; i < T.knightLen[sq]; ++i) {
          const int to = T.knight[sq][i];
          const int c = b[to].m_nColor;
          if (c == side) continue;
          const int k = b[to].m_nType;
          if (k == opp + kKing) {
            *decided = true;
            return best;
          }
          take(gain[k] + knight_terms(top, fromOutside, fy, to));
        }
        break;
      }
      case kKing: {
        for (int i = 0; i < T.kingLen[sq]; ++i) {
          const int to = T.king[sq][i];
          const int c = b[to].m_nColor;
          if (c == side) continue;
          const int k = b[to].m_nType;
          if (k == opp + kKing) {
            *decided = true;
            return best;
          }
          take(gain[k] + king_terms(fy, fx, row_of(to), col_of(to), n));
        }
        break;
      }
      case kPawn: {
        const bool bottom = side == e.m_nBottomColor;
        const int dy = bottom ? -1 : 1;
        const int f = fy + dy;
        if (f < 0 || f > 7) break;
        auto pawn = [&](int ty, int tx, int k) { take(gain[k] + pawn_terms(top, fy, fx, ty, tx)); };
        const int fwd = f * 8 + fx;
        if (b[fwd].m_nColor == kEmpty) {
          pawn(f, fx, kQuiet);
          if (fy == (bottom ? 6 : 1) && b[fwd + dy * 8].m_nColor == kEmpty) pawn(f + dy, fx, kQuiet);
        }
        for (int dx = 1; dx >= -1; dx -= 2) {
          const int tx = fx + dx;
          if (tx < 0 || tx > 7) continue;
          const int to = f * 8 + tx;
          if (b[to].m_nColor == opp) {
            const int k = b[to].m_nType;
            if (k == opp + kKing) {
              *decided = true;
              return best;
            }
            pawn(f, tx, k);
          } else if (b[fy * 8 + tx].m_nColor == opp && e.m_nPassX != -1 && tx == e.m_nPassX && f == e.m_nPassY) {
            pawn(f, tx, kEnPassant);
          }
        }
        break;
      }
    }
  }
  if (failed) *decided = true;
  return best;
}

}  // namespace mchess_detail
