#pragma once
// Engine internals shared by the engine's own files: square tables, the move
// generator (one template for every kind of move list), make/unmake, the
// evaluation terms and the leaf scorer, which walks the same moves without
// listing them. Squares are y * 8 + x.
#include <climits>
#include <cstdint>

#include "engine/mchess.h"

namespace mchess_detail {

inline bool on_board(int y, int x) { return y >= 0 && y < 8 && x >= 0 && x < 8; }

inline constexpr int kValue[16] = {99999, 1800, 1000, 610, 590, 200, 99999, 1800, 1000, 610, 590, 200, 0, 200, 150, 0};

struct Tables {
  // Rays: 0 left, 1 right, 2 up, 3 down, 4 up-left, 5 down-left, 6 up-right, 7 down-right.
  std::int8_t ray[64][8][7];
  std::int8_t rayLen[64][8];
  std::int8_t knight[64][8];
  std::int8_t knightLen[64];
  std::int8_t king[64][8];
  std::int8_t kingLen[64];
  std::int8_t line[64][64];  // ray from the first square through the second, or -1
};
const Tables& tables();

inline void emptied(MStone& s) {
  s.m_nType = 12;
  s.m_nColor = 12;
}

// The board part of do_move.
inline void make_move(MStone board[8][8], const MMove& mv) {
  MStone* row = board[mv.m_nFromY];
  board[mv.m_nToY][mv.m_nToX] = row[mv.m_nFromX];
  emptied(row[mv.m_nFromX]);
  if (mv.m_nKind == 13) {
    emptied(row[mv.m_nToX]);
  } else if (mv.m_nKind == 14) {
    if (mv.m_nFromX < mv.m_nToX) {
      row[mv.m_nToX - 1] = row[7];
      emptied(row[7]);
    } else {
      row[mv.m_nToX + 1] = row[0];
      emptied(row[0]);
    }
  }
}

// The board part of undo_move.
inline void unmake_move(MStone board[8][8], const MMove& mv) {
  MStone* row = board[mv.m_nFromY];
  MStone& to = board[mv.m_nToY][mv.m_nToX];
  row[mv.m_nFromX] = to;
  const int k = mv.m_nKind;
  if (k == 13) {
    emptied(to);
    if (row[mv.m_nFromX].m_nColor == 6)
      row[mv.m_nToX].set(5, 0);
    else
      row[mv.m_nToX].set(11, 6);
  } else if (k == 14) {
    emptied(to);
    if (mv.m_nFromX < mv.m_nToX) {
      row[7] = row[mv.m_nToX - 1];
      emptied(row[mv.m_nToX - 1]);
    } else {
      row[0] = row[mv.m_nToX + 1];
      emptied(row[mv.m_nToX + 1]);
    }
  } else {
    to.m_nType = k;
    to.m_nColor = k == 12 ? 12 : (k < 6 ? 0 : 6);
  }
}

// En-passant square and castling flags after a move is on the board.
inline void bookkeep(MChess& e, MStone board[8][8], const MMove& mv) {
  if (e.m_nPassX != -1) {
    e.m_nPassX = -1;
    e.m_nPassY = -1;
  }
  const int t = board[mv.m_nToY][mv.m_nToX].m_nType;
  if (t == 5 || t == 11) {
    if (mv.m_nToY == mv.m_nFromY + 2) {
      e.m_nPassX = mv.m_nFromX;
      e.m_nPassY = mv.m_nToY - 1;
    } else if (mv.m_nFromY == mv.m_nToY + 2) {
      e.m_nPassX = mv.m_nFromX;
      e.m_nPassY = mv.m_nToY + 1;
    }
  }
  unsigned char* f = e.m_bCastle;
  const bool edgeRowFrom = mv.m_nFromY == 0 || mv.m_nFromY == 7;
  if (t == 0) {
    if (!f[0]) f[0] = f[1] = f[2] = 1;
  } else if (t == 6) {
    if (!f[3]) f[3] = f[4] = f[5] = 1;
  } else if (t == 2 || t == 8) {
    const int base = t == 2 ? 0 : 3;
    if (!f[base] && edgeRowFrom) {
      if (!f[base + 1] && mv.m_nFromX == 0) f[base + 1] = 1;
      if (!f[base + 2] && mv.m_nFromX == 7) f[base + 2] = 1;
    }
  }
  const int k = mv.m_nKind;
  if ((k == 2 || k == 8) && (mv.m_nToY == 0 || mv.m_nToY == 7)) {
    const int base = k == 2 ? 0 : 3;
    if (!f[base]) {
      if (mv.m_nToX == 0 && !f[base + 1]) f[base + 1] = 1;
      if (mv.m_nToX == 7 && !f[base + 2]) f[base + 2] = 1;
    }
  }
  if (f[1] && f[2]) f[0] = 1;
  if (f[4] && f[5]) f[3] = 1;
}

// Squares of the working board holding each colour (indexes 0 and 6), kept
// only while the search runs: rebuilt when it starts, updated by its own
// make and unmake.
extern std::uint64_t g_occ[7];
void occ_rebuild();
inline void occ_refresh(int sq) {
  const std::uint64_t m = std::uint64_t{1} << sq;
  g_occ[0] &= ~m;
  g_occ[6] &= ~m;
  const int c = MChess::m_pan[sq >> 3][sq & 7].m_nColor;
  if (c == 0 || c == 6) g_occ[c] |= m;
}
// The squares a move changes, after it is made or taken back.
inline void occ_refresh_move(const MMove& mv) {
  occ_refresh(mv.m_nFromY * 8 + mv.m_nFromX);
  occ_refresh(mv.m_nToY * 8 + mv.m_nToX);
  if (mv.m_nKind == 13) {
    occ_refresh(mv.m_nFromY * 8 + mv.m_nToX);
  } else if (mv.m_nKind == 14) {
    occ_refresh(mv.m_nFromY * 8 + (mv.m_nFromX < mv.m_nToX ? 7 : 0));
    occ_refresh(mv.m_nFromY * 8 + (mv.m_nFromX < mv.m_nToX ? mv.m_nToX - 1 : mv.m_nToX + 1));
  }
}

// Does colour c attack the king of the other colour on the working board?
// Looks outward from that king instead of scanning every piece of c.
bool attacks_king(MChess& e, int c);
// Does a slider of colour c attack square k along ray d of k?
bool ray_attacks(int c, int k, int d);

// Towards the centre, for one coordinate changing from p to q.
inline bool towards_centre(int p, int q) {
  if (p <= 2) return q > p || q == 4;
  if (p >= 5) return q < p;
  return q == 3 || q == 4;
}

// evaluate() for a move of piece t (colour col) from 'from' to 'to', black's
// point of view; n is the number of captures so far in the game.
inline int move_terms(const MChess& e, int t, int col, int from, int to, int kind, int n) {
  const int fy = from >> 3, fx = from & 7, ty = to >> 3, tx = to & 7;
  int v = 0;
  if (kValue[t] > kValue[kind]) v -= 15;
  const int piece = t >= 6 ? t - 6 : t;
  const bool top = col == e.m_nTopColor;
  switch (piece) {
    case 5: {
      const int a = top ? ty - fy : fy - ty;
      if (a > 0) {
        v += 5;
        if (a > 1) v += (tx == 3 || tx == 4) ? 10 : (tx == 2 || tx == 5) ? 5 : 3;
      }
      if (fx != tx) v += towards_centre(fx, tx) ? 10 : -10;
      if (ty == 0 || ty == 7) v += 610;
      break;
    }
    case 3:
    case 4: {
      auto in25 = [](int c) { return c >= 2 && c <= 5; };
      if (in25(ty) && in25(tx) && !in25(fy) && !in25(fx)) v += 5;
      if (piece == 4 && ty >= 1 && tx >= 1 && (top ? ty > fy : ty < fy)) v += 5;
      break;
    }
    case 0:
      if (n <= 8) {
        if (ty >= 1 && ty <= 6) v -= 15;
      } else if (n >= 24) {
        if (fx != tx) v += towards_centre(fx, tx) ? 10 : -10;
        if (fy != ty) v += towards_centre(fy, ty) ? 10 : -10;
      }
      break;
    default:
      break;
  }
  return col == 6 ? v : -v;
}

// Moves of the piece on sq in the fixed generation order, handed to
// sink.emit(from, to, kind).
template <class Sink>
inline void gen_piece(MChess& e, const MStone* b, int sq, Sink& sink) {
  const Tables& T = tables();
  const int type = b[sq].m_nType;
  const int col = b[sq].m_nColor;
  if (type > 11) return;
  const int piece = type >= 6 ? type - 6 : type;
  auto slide = [&](int d) {
    const std::int8_t* r = T.ray[sq][d];
    const int len = T.rayLen[sq][d];
    for (int i = 0; i < len; ++i) {
      const int t = r[i];
      const int c = b[t].m_nColor;
      if (c == 12) {
        sink.emit(sq, t, b[t].m_nType);
        continue;
      }
      if (c != col) sink.emit(sq, t, b[t].m_nType);
      break;
    }
  };
  switch (piece) {
    case 0: {
      for (int i = 0; i < T.kingLen[sq]; ++i) {
        const int t = T.king[sq][i];
        if (b[t].m_nColor != col) sink.emit(sq, t, b[t].m_nType);
      }
      const int base = col == 0 ? 0 : 3;
      const unsigned char* f = e.m_bCastle;
      if (f[base]) break;
      const int y = sq >> 3, x = sq & 7;
      const MStone* row = b + y * 8;
      // Flags and empty squares first; the check test only when a castling
      // is otherwise possible. The target never lies on the corner squares or
      // off the board: castling onto the rook's square cannot be taken back.
      bool left = !f[base + 1] && x >= 3;
      for (int i = 1; left && i < x; ++i) left = row[i].m_nColor == 12;
      bool right = !f[base + 2] && x <= 4;
      for (int i = x + 1; right && i <= 6; ++i) right = row[i].m_nColor == 12;
      if (!left && !right) break;
      if (attacks_king(e, 6 - col)) break;
      if (left) sink.emit(sq, sq - 2, 14);
      if (right) sink.emit(sq, sq + 2, 14);
      break;
    }
    case 1:
      for (int d = 0; d < 8; ++d) slide(d);
      break;
    case 2:
      for (int d = 0; d < 4; ++d) slide(d);
      break;
    case 3:
      for (int d = 4; d < 8; ++d) slide(d);
      break;
    case 4:
      for (int i = 0; i < T.knightLen[sq]; ++i) {
        const int t = T.knight[sq][i];
        if (b[t].m_nColor != col) sink.emit(sq, t, b[t].m_nType);
      }
      break;
    case 5: {
      const bool bottom = col == e.m_nBottomColor;
      const int dy = bottom ? -1 : 1;
      const int y = sq >> 3, x = sq & 7;
      const int f = y + dy;
      if (f < 0 || f > 7) break;  // on its last row: no moves
      const int fwd = f * 8 + x;
      if (b[fwd].m_nColor == 12) {
        sink.emit(sq, fwd, 12);
        if (y == (bottom ? 6 : 1) && b[fwd + dy * 8].m_nColor == 12) sink.emit(sq, fwd + dy * 8, 12);
      }
      const int opp = 6 - col;
      for (int dx = 1; dx >= -1; dx -= 2) {
        const int tx = x + dx;
        if (tx < 0 || tx > 7) continue;
        const int t = f * 8 + tx;
        if (b[t].m_nColor == opp) {
          sink.emit(sq, t, b[t].m_nType);
        } else if (b[y * 8 + tx].m_nColor == opp && e.m_nPassX != -1 && tx == e.m_nPassX && f == e.m_nPassY) {
          sink.emit(sq, t, 13);
        }
      }
      break;
    }
  }
}

// Mover's gain of a move of piece t onto a square holding kind, before the
// piece's positional terms: the exchange term plus, at a leaf, the bonus for
// taking a queen, rook, bishop or knight.
struct GainTable {
  int g[16][16];
};
const GainTable& gains();

// The best score of the side's moves at a leaf, from the mover's point of
// view, or INT_MIN without moves. Stops early with *decided set when a move
// takes the other king or scores at least need: the leaf's value is then the
// same extreme either way.
// A leaf scores its moves without playing them: a move's score depends only on
// the move, the piece and the captures so far, and a leaf returns the best of
// them, so neither the order nor making the move matters. Castling is left
// out: it needs the square beside the king empty, and the king's step there
// always scores at least as well.
int leaf_best(const MChess& e, int side, int need, bool* decided);
// No move of the side can score more than this.
int leaf_upper_bound(const MChess& e, int side);
// Has the side any move at all?
bool has_any_move(const MChess& e, int side);

inline int leaf_node(MChess& e, int side, int ply, int alpha, int beta, int score) {
  const bool black = side == 6;
  const int extreme = black ? 99992 + ply : -(99992 + ply);
  // In the mover's terms: a move scoring need or more fails the node; when no
  // move can score more than low, the node returns its bound.
  const int need = black ? beta - score : score - alpha;
  const int low = black ? alpha - score : score - beta;
  // Only in an ordinary window: when it is inverted (need <= low) a move
  // scoring between need and low still fails the node.
  if (need > low && leaf_upper_bound(e, side) <= low) {
    if (attacks_king(e, side)) return extreme;
    if (!has_any_move(e, side)) return score;
    return black ? alpha : beta;
  }
  bool decided = false;
  const int best = leaf_best(e, side, need, &decided);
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
