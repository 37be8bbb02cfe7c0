#pragma once
// The move generator: one template for every kind of move list.
#include "engine/attacks.h"
#include "engine/bookkeeping.h"
#include "engine/mchess.h"
#include "engine/squares.h"

namespace mchess_detail {

// Moves of the piece on sq in the fixed generation order, handed to
// sink.emit(from, to, kind).
template <class Sink>
inline void gen_piece(MChess& e, const MStone* b, int sq, Sink& sink) {
  const Tables& T = tables();
  const int type = b[sq].m_nType;
  const int col = b[sq].m_nColor;
  if (!is_piece(type)) return;
  auto slide = [&](int d) {
    const std::int8_t* r = T.ray[sq][d];
    const int len = T.rayLen[sq][d];
    for (int i = 0; i < len; ++i) {
      const int t = r[i];
      const int c = b[t].m_nColor;
      if (c == kEmpty) {
        sink.emit(sq, t, b[t].m_nType);
        continue;
      }
      if (c != col) sink.emit(sq, t, b[t].m_nType);
      break;
    }
  };
  switch (kind_of(type)) {
    case kKing: {
      for (int i = 0; i < T.kingLen[sq]; ++i) {
        const int t = T.king[sq][i];
        if (b[t].m_nColor != col) sink.emit(sq, t, b[t].m_nType);
      }
      const int base = castle_base(col);
      const unsigned char* f = e.m_bCastle;
      if (f[base + kKingMoved]) break;
      const int y = row_of(sq), x = col_of(sq);
      const MStone* row = b + y * 8;
      // Flags and empty squares first; the check test only when a castling
      // is otherwise possible. The target never lies on the corner squares or
      // off the board: castling onto the rook's square cannot be taken back.
      bool left = !f[base + kRook0Moved] && x >= 3;
      for (int i = 1; left && i < x; ++i) left = row[i].m_nColor == kEmpty;
      bool right = !f[base + kRook7Moved] && x <= 4;
      for (int i = x + 1; right && i <= 6; ++i) right = row[i].m_nColor == kEmpty;
      if (!left && !right) break;
      if (attacks_king(e, other_colour(col))) break;
      if (left) sink.emit(sq, sq - 2, kCastling);
      if (right) sink.emit(sq, sq + 2, kCastling);
      break;
    }
    case kQueen:
      for (int d = 0; d < kRays; ++d) slide(d);
      break;
    case kRook:
      for (int d = 0; d < kFirstDiagonal; ++d) slide(d);
      break;
    case kBishop:
      for (int d = kFirstDiagonal; d < kRays; ++d) slide(d);
      break;
    case kKnight:
      for (int i = 0; i < T.knightLen[sq]; ++i) {
        const int t = T.knight[sq][i];
        if (b[t].m_nColor != col) sink.emit(sq, t, b[t].m_nType);
      }
      break;
    case kPawn: {
      const bool bottom = col == e.m_nBottomColor;
      const int dy = bottom ? -1 : 1;
      const int y = row_of(sq), x = col_of(sq);
      const int f = y + dy;
      if (f < 0 || f > 7) break;  // on its last row: no moves
      const int fwd = f * 8 + x;
      if (b[fwd].m_nColor == kEmpty) {
        sink.emit(sq, fwd, kQuiet);
        if (y == (bottom ? 6 : 1) && b[fwd + dy * 8].m_nColor == kEmpty) sink.emit(sq, fwd + dy * 8, kQuiet);
      }
      const int opp = other_colour(col);
      for (int dx = 1; dx >= -1; dx -= 2) {
        const int tx = x + dx;
        if (tx < 0 || tx > 7) continue;
        const int t = f * 8 + tx;
        if (b[t].m_nColor == opp) {
          sink.emit(sq, t, b[t].m_nType);
        } else if (b[y * 8 + tx].m_nColor == opp && e.m_nPassX != -1 && tx == e.m_nPassX && f == e.m_nPassY) {
          sink.emit(sq, t, kEnPassant);
        }
      }
      break;
    }
  }
}

}  // namespace mchess_detail
