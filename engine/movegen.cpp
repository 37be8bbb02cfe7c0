/*
 * Answers the search's questions about the working board: whether a king is attacked, whether a
 * side can move, and the best score a leaf can reach. Tables built once at start-up give the rays,
 * leaps and exchange terms. The leaf methods walk the piece bits in g_occ and read types from the
 * board, so the two must agree before they run; occ_rebuild is the full reset. Sides are the codes
 * 0 and 6, a type is its side plus 0 to 5, and 12 is empty.
 */
#include "engine/movegen.h"

namespace mchess_detail {

namespace {
Tables build_tables() {
  Tables T{};
  // Directions 0 to 3 are straight and 4 to 7 diagonal. Other code here tells rook lines from
  // bishop lines by d < 4, so this order must stay.
  static const int kRayDx[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
  static const int kRayDy[8] = {0, 0, -1, 1, -1, 1, -1, 1};
  static const int kKnightDx[8] = {-1, 1, -1, 1, -2, -2, 2, 2};
  static const int kKnightDy[8] = {-2, -2, 2, 2, -1, 1, -1, 1};
  static const int kKingDx[8] = {0, 0, 1, -1, 1, -1, -1, 1};
  static const int kKingDy[8] = {-1, 1, 0, 0, 1, -1, 1, -1};
  for (int sq = 0; sq < 64; ++sq) {
    const int y = sq >> 3, x = sq & 7;
    for (int d = 0; d < 8; ++d) {
      int n = 0;
      for (int ty = y + kRayDy[d], tx = x + kRayDx[d]; on_board(ty, tx); ty += kRayDy[d], tx += kRayDx[d])
        T.ray[sq][d][n++] = static_cast<std::int8_t>(ty * 8 + tx);
      T.rayLen[sq][d] = static_cast<std::int8_t>(n);
    }
    int n = 0;
    for (int i = 0; i < 8; ++i)
      if (on_board(y + kKnightDy[i], x + kKnightDx[i]))
        T.knight[sq][n++] = static_cast<std::int8_t>((y + kKnightDy[i]) * 8 + x + kKnightDx[i]);
    T.knightLen[sq] = static_cast<std::int8_t>(n);
    n = 0;
    for (int i = 0; i < 8; ++i)
      if (on_board(y + kKingDy[i], x + kKingDx[i]))
        T.king[sq][n++] = static_cast<std::int8_t>((y + kKingDy[i]) * 8 + x + kKingDx[i]);
    T.kingLen[sq] = static_cast<std::int8_t>(n);
  }
  for (int a = 0; a < 64; ++a) {
    // line holds the direction from a to b, or -1 when no straight or diagonal line joins them.
    for (int b = 0; b < 64; ++b) T.line[a][b] = -1;
    for (int d = 0; d < 8; ++d)
      for (int i = 0; i < T.rayLen[a][d]; ++i) T.line[a][T.ray[a][d][i]] = static_cast<std::int8_t>(d);
  }
  return T;
}

const Tables g_tables = build_tables();

// Last known square of each king; checked before use, so boards written
// directly by callers are still read correctly.
int g_kingSq[7] = {60, 0, 0, 0, 0, 0, 4};
}  // namespace

const Tables& tables() { return g_tables; }

// One bit per square for each side, indexed by its code 0 or 6. A missing bit would hide that
// piece from the leaf methods.
std::uint64_t g_occ[7] = {};

void occ_rebuild() {
  g_occ[0] = g_occ[6] = 0;
  for (int sq = 0; sq < 64; ++sq) occ_refresh(sq);
}

// Looks outward from k: the first piece met decides, and it must be a queen of c, or its rook on a
// straight line or bishop on a diagonal.
bool ray_attacks(int c, int k, int d) {
  const MStone* b = &MChess::m_pan[0][0];
  const int slider = d < 4 ? c + 2 : c + 3;
  const std::int8_t* r = g_tables.ray[k][d];
  for (int i = 0; i < g_tables.rayLen[k][d]; ++i) {
    const int t = b[r[i]].m_nType;
    if (t == 12) continue;
    return t == slider || t == c + 1;
  }
  return false;
}

// Looks outward from the king that c plays against, instead of generating every move of c. Without
// that king, or with another code for c, the answer is false.
bool attacks_king(MChess& e, int c) {
  if (c != 0 && c != 6) return false;
  const int o = 6 - c;
  const MStone* b = &MChess::m_pan[0][0];
  int k = g_kingSq[o];
  if (b[k].m_nType != o) {
    k = -1;
    for (int sq = 0; sq < 64; ++sq) {
      if (b[sq].m_nType == o) {
        k = sq;
        break;
      }
    }
    if (k < 0) return false;
    g_kingSq[o] = k;
  }
  const Tables& T = g_tables;
  const int knight = c + 4, king = c, queen = c + 1;
  for (int i = 0; i < T.knightLen[k]; ++i)
    if (b[T.knight[k][i]].m_nType == knight) return true;
  // A pawn of c attacks the two squares diagonally ahead of it.
  const int py = (k >> 3) - (c == e.m_nBottomColor ? -1 : 1);
  // py is the row an attacking pawn would stand on. Bottom pawns move towards row 0, so for a king
  // on square 4 it is 0 + 1 = 1, and squares 11 and 13 are tested. A row of -1 or 8 holds no pawn.
  if (py >= 0 && py < 8) {
    const int kx = k & 7;
    if (kx > 0 && b[py * 8 + kx - 1].m_nType == c + 5) return true;
    if (kx < 7 && b[py * 8 + kx + 1].m_nType == c + 5) return true;
  }
  // The first square of each ray is also where the other king would stand.
  for (int d = 0; d < 8; ++d) {
    const int len = T.rayLen[k][d];
    // An empty ray has only zeroed entries, so r[0] would wrongly read square 0.
    if (!len) continue;
    const int slider = d < 4 ? c + 2 : c + 3;
    const std::int8_t* r = T.ray[k][d];
    int t = b[r[0]].m_nType;
    if (t == king || t == slider || t == queen) return true;
    // Goes on only while the squares are empty, so the first piece met ends the ray.
    for (int i = 1; t == 12 && i < len; ++i) {
      t = b[r[i]].m_nType;
      if (t == slider || t == queen) return true;
    }
  }
  return false;
}

}  // namespace mchess_detail

namespace mchess_detail {

namespace {
GainTable build_gains() {
  GainTable G{};
  for (int t = 0; t < 16; ++t) {
    for (int k = 0; k < 16; ++k) {
      // A mover worth more than what it takes loses 15. Taking a queen, rook, bishop or knight
      // adds 200 for a cheaper mover and 10 otherwise: knight takes knight gives 10, and a dearer
      // piece taking a knight gives -15 + 10 = -5.
      int g = kValue[t] > kValue[k] ? -15 : 0;
      // The test k < 12 is needed because 13 % 6 is 1, so en passant would otherwise count as
      // taking a queen.
      if (k < 12 && k % 6 >= 1 && k % 6 <= 4) g += kValue[t] < kValue[k] ? 200 : 10;
      G.g[t][k] = g;
    }
  }
  return G;
}
const GainTable g_gains = build_gains();

inline bool in25(int c) { return c >= 2 && c <= 5; }
constexpr std::uint64_t kBox = 0x00003C3C3C3C0000ULL;  // rows and columns 2..5

// Mover's king terms.
inline int king_terms(int fy, int fx, int ty, int tx, int n) {
  // Up to 8 captures a king loses 15 for landing between the edge rows. From 24 on, each axis it
  // moves along counts 10 either way, so a diagonal step inward gives 20.
  if (n <= 8) return (ty >= 1 && ty <= 6) ? -15 : 0;
  if (n < 24) return 0;
  int v = 0;
  if (fx != tx) v += towards_centre(fx, tx) ? 10 : -10;
  if (fy != ty) v += towards_centre(fy, ty) ? 10 : -10;
  return v;
}
}  // namespace

const GainTable& gains() { return g_gains; }

int leaf_upper_bound(const MChess& e, int side) {
  // Best cases: a pawn taking a queen towards the centre (215), and the same
  // onto the last row (825). Every other move scores less.
  const int row = side == e.m_nBottomColor ? 1 : 6;
  const MStone* r = MChess::m_pan[row];
  const int pawn = side + 5;
  // Whether the pawn can move isn't tested. A bound too high only sends leaf_node on to leaf_best,
  // while one too low would hide a better move.
  for (int x = 0; x < 8; ++x)
    if (r[x].m_nType == pawn && r[x].m_nColor == side) return 825;
  return 215;
}

// Stops at the first move found, even one that exposes the king. A slider needs only the first
// square of each ray, and a pawn's double step needs no test because its single step must be free
// too.
bool has_any_move(const MChess& e, int side) {
  const MStone* b = &MChess::m_pan[0][0];
  const Tables& T = g_tables;
  const int opp = 6 - side;
  for (std::uint64_t pieces = g_occ[side]; pieces; pieces &= pieces - 1) {
    const int sq = __builtin_ctzll(pieces);
    const int t = b[sq].m_nType;
    if (t > 11) continue;
    switch (t >= 6 ? t - 6 : t) {
      case 0:
        for (int i = 0; i < T.kingLen[sq]; ++i)
          if (b[T.king[sq][i]].m_nColor != side) return true;
        break;
      case 4:
        for (int i = 0; i < T.knightLen[sq]; ++i)
          if (b[T.knight[sq][i]].m_nColor != side) return true;
        break;
      case 1:
      case 2:
      case 3: {
        const int d0 = t % 6 == 3 ? 4 : 0, d1 = t % 6 == 2 ? 4 : 8;
        for (int d = d0; d < d1; ++d)
          if (T.rayLen[sq][d] && b[T.ray[sq][d][0]].m_nColor != side) return true;
        break;
      }
      case 5: {
        const int fy = sq >> 3, fx = sq & 7;
        const int f = fy + (side == e.m_nBottomColor ? -1 : 1);
        if (f < 0 || f > 7) break;
        if (b[f * 8 + fx].m_nColor == 12) return true;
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

// Taking the king returns at once, while a score of need or more is noticed only before the next
// piece, so best may still rise within one piece. decided is set but not cleared here, so the
// caller starts it at false.
int leaf_best(const MChess& e, int side, int need, bool* decided) {
  const MStone* b = &MChess::m_pan[0][0];
  const Tables& T = g_tables;
  const int opp = 6 - side;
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
    if (t > 11) continue;
    const int* gain = g_gains.g[t];
    const int piece = t >= 6 ? t - 6 : t;
    const int fy = sq >> 3, fx = sq & 7;
    switch (piece) {
      case 1:
      case 2:
      case 3: {
        // Quiet moves of a queen or rook all score the exchange term alone;
        // a bishop's also earn the centre term.
        const bool bishop = piece == 3;
        // The centre term is for a bishop that starts with both row and column outside 2 to 5; it
        // is paid on landing inside the box.
        const int centre = (bishop && !in25(fy) && !in25(fx)) ? 5 : 0;
        bool quiet = false;
        const int d0 = piece == 3 ? 4 : 0, d1 = piece == 2 ? 4 : 8;
        for (int d = d0; d < d1; ++d) {
          const std::int8_t* r = T.ray[sq][d];
          const int len = T.rayLen[sq][d];
          for (int i = 0; i < len; ++i) {
            const int to = r[i];
            const int c = b[to].m_nColor;
            const int bonus = (centre && ((kBox >> to) & 1)) ? 5 : 0;
            if (c == 12) {
              if (bonus)
                take(gain[12] + 5);
              else
                quiet = true;
              continue;
            }
            if (c != side) {
              const int k = b[to].m_nType;
              if (k == opp) {
                *decided = true;
                return best;
              }
              take(gain[k] + bonus);
            }
            break;
          }
        }
        if (quiet) take(gain[12]);
        break;
      }
      case 4: {
        const int centre = (!in25(fy) && !in25(fx)) ? 5 : 0;
        for (int i = 0; i < T.knightLen[sq]; ++i) {
          const int to = T.knight[sq][i];
          const int c = b[to].m_nColor;
          if (c == side) continue;
          const int k = b[to].m_nType;
          if (k == opp) {
            *decided = true;
            return best;
          }
          const int ty = to >> 3, tx = to & 7;
          int g = gain[k];
          if (centre && ((kBox >> to) & 1)) g += 5;
          // For the bottom side, a knight going from square 57 to 42 (row 7 to 5, column 1 to 2)
          // earns this and the centre term, 10 in all.
          if (ty >= 1 && tx >= 1 && (top ? ty > fy : ty < fy)) g += 5;
          take(g);
        }
        break;
      }
      case 0: {
        for (int i = 0; i < T.kingLen[sq]; ++i) {
          const int to = T.king[sq][i];
          const int c = b[to].m_nColor;
          if (c == side) continue;
          const int k = b[to].m_nType;
          if (k == opp) {
            *decided = true;
            return best;
          }
          take(gain[k] + king_terms(fy, fx, to >> 3, to & 7, n));
        }
        break;
      }
      case 5: {
        const bool bottom = side == e.m_nBottomColor;
        const int dy = bottom ? -1 : 1;
        const int f = fy + dy;
        if (f < 0 || f > 7) break;
        auto pawn = [&](int ty, int tx, int k) {
          const int a = top ? ty - fy : fy - ty;
          // a is the number of rows gained. A pawn taking a queen towards the centre gets 200 + 5
          // + 10 = 215, and with the 610 for the last row 825, the figures leaf_upper_bound relies
          // on.
          int g = gain[k];
          if (a > 0) {
            g += 5;
            if (a > 1) g += (tx == 3 || tx == 4) ? 10 : (tx == 2 || tx == 5) ? 5 : 3;
          }
          if (fx != tx) g += towards_centre(fx, tx) ? 10 : -10;
          if (ty == 0 || ty == 7) g += 610;
          take(g);
        };
        const int fwd = f * 8 + fx;
        if (b[fwd].m_nColor == 12) {
          pawn(f, fx, 12);
          // The start row keeps the square two ahead on the board, and the outer test has found
          // the first one empty.
          if (fy == (bottom ? 6 : 1) && b[fwd + dy * 8].m_nColor == 12) pawn(f + dy, fx, 12);
        }
        for (int dx = 1; dx >= -1; dx -= 2) {
          const int tx = fx + dx;
          if (tx < 0 || tx > 7) continue;
          const int to = f * 8 + tx;
          if (b[to].m_nColor == opp) {
            const int k = b[to].m_nType;
            if (k == opp) {
              *decided = true;
              return best;
            }
            pawn(f, tx, k);
          } else if (b[fy * 8 + tx].m_nColor == opp && e.m_nPassX != -1 && tx == e.m_nPassX && f == e.m_nPassY) {
            // The pawn taken stands beside the mover and the target is empty, so the kind can't be
            // read off the target.
            pawn(f, tx, 13);
          }
        }
        break;
      }
    }
  }
  // The loop tests failed only before a further piece, so the last piece's result is caught here.
  if (failed) *decided = true;
  return best;
}

}  // namespace mchess_detail
