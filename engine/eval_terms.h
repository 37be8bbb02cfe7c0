#pragma once
// The evaluation terms of a move, shared by evaluate(), the search and the
// leaf scorer so that the three cannot drift apart. Terms are the mover's
// gain; move_terms turns them to black's point of view.
#include <cstdint>

#include "engine/mchess.h"

namespace mchess_detail {

// Material by piece code or move kind: a king is worth more than everything
// else together; en passant takes a pawn, castling nothing.
inline constexpr int kValue[16] = {99999, 1800, 1000, 610, 590, 200, 99999, 1800, 1000, 610, 590, 200, 0, 200, 150, 0};

// Rows and columns 2..5.
inline bool in_centre_band(int c) { return c >= 2 && c <= 5; }
inline constexpr std::uint64_t kCentreBox = 0x00003C3C3C3C0000ULL;
inline bool in_centre_box(int sq) { return (kCentreBox >> sq) & 1; }

// Towards the centre, for one coordinate changing from p to q.
inline bool towards_centre(int p, int q) {
  if (p <= 2) return q > p || q == 4;
  if (p >= 5) return q < p;
  return q == 3 || q == 4;
}
inline int centre_step(int p, int q) {
  if (p == q) return 0;
  return towards_centre(p, q) ? 10 : -10;
}

// A piece moving onto something worth less than itself.
constexpr int exchange_term(int t, int kind) { return kValue[t] > kValue[kind] ? -15 : 0; }

// top: the pawn belongs to the top side, which moves down the rows.
inline int pawn_terms(bool top, int fy, int fx, int ty, int tx) {
  int v = 0;
  const int a = top ? ty - fy : fy - ty;
  if (a > 0) {
    v += 5;
    if (a > 1) v += (tx == 3 || tx == 4) ? 10 : (tx == 2 || tx == 5) ? 5 : 3;
  }
  v += centre_step(fx, tx);
  if (ty == 0 || ty == 7) v += 610;
  return v;
}

// A bishop or knight entering the centre box from a square outside both
// central bands. The first half depends on the start square alone, so that
// a caller walking one piece's moves can hold it.
inline bool from_outside_bands(int fy, int fx) { return !in_centre_band(fy) && !in_centre_band(fx); }
inline int minor_centre_term(bool fromOutside, int to) { return fromOutside && in_centre_box(to) ? 5 : 0; }

inline int knight_terms(bool top, bool fromOutside, int fy, int to) {
  const int ty = to >> 3, tx = to & 7;
  int v = minor_centre_term(fromOutside, to);
  if (ty >= 1 && tx >= 1 && (top ? ty > fy : ty < fy)) v += 5;
  return v;
}

// n: the number of captures so far in the game.
inline int king_terms(int fy, int fx, int ty, int tx, int n) {
  if (n <= 8) return (ty >= 1 && ty <= 6) ? -15 : 0;
  if (n < 24) return 0;
  return centre_step(fx, tx) + centre_step(fy, ty);
}

// evaluate() for a move of piece t (colour col) from 'from' to 'to', black's
// point of view; n is the number of captures so far in the game.
inline int move_terms(const MChess& e, int t, int col, int from, int to, int kind, int n) {
  const int fy = from >> 3, fx = from & 7, ty = to >> 3, tx = to & 7;
  int v = exchange_term(t, kind);
  const bool top = col == e.m_nTopColor;
  switch (kind_of(t)) {
    case kPawn: v += pawn_terms(top, fy, fx, ty, tx); break;
    case kBishop: v += minor_centre_term(from_outside_bands(fy, fx), to); break;
    case kKnight: v += knight_terms(top, from_outside_bands(fy, fx), fy, to); break;
    case kKing: v += king_terms(fy, fx, ty, tx, n); break;
    default: break;
  }
  return col == kBlack ? v : -v;
}

// Mover's gain of a move of piece t onto a square holding kind, before the
// piece's positional terms: the exchange term plus, at a leaf, the bonus for
// taking a queen, rook, bishop or knight.
struct GainTable {
  int g[16][16];
};
constexpr GainTable build_gains() {
  GainTable G{};
  for (int t = 0; t < 16; ++t) {
    for (int k = 0; k < 16; ++k) {
      int g = exchange_term(t, k);
      // Large when the piece taken is worth more than the taker.
      if (is_piece(k) && kind_of(k) >= kQueen && kind_of(k) <= kKnight) g += kValue[t] < kValue[k] ? 200 : 10;
      G.g[t][k] = g;
    }
  }
  return G;
}
inline constexpr GainTable kGains = build_gains();

// A leaf's score of a move of piece t (whose side is top or not) from `from`
// onto `to` holding kind, from the mover's point of view.
inline int leaf_gain(bool top, int t, int from, int to, int kind, int n) {
  const int fy = from >> 3, fx = from & 7;
  int v = kGains.g[t][kind];
  switch (kind_of(t)) {
    case kPawn: v += pawn_terms(top, fy, fx, to >> 3, to & 7); break;
    case kBishop: v += minor_centre_term(from_outside_bands(fy, fx), to); break;
    case kKnight: v += knight_terms(top, from_outside_bands(fy, fx), fy, to); break;
    case kKing: v += king_terms(fy, fx, to >> 3, to & 7, n); break;
    default: break;
  }
  return v;
}

}  // namespace mchess_detail
