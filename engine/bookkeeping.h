#pragma once
// The en-passant square and the castling flags after a move.
#include "engine/mchess.h"

namespace mchess_detail {

// Indexes of m_bCastle, per colour from castle_base(): the king moved, the
// rook of column 0 moved or was taken, the rook of column 7.
enum CastleFlag { kKingMoved, kRook0Moved, kRook7Moved };
inline int castle_base(int colour) { return colour == kWhite ? 0 : 3; }

// En-passant square and castling flags after a move is on the board.
inline void bookkeep(MChess& e, MStone board[8][8], const MMove& mv) {
  if (e.m_nPassX != -1) {
    e.m_nPassX = -1;
    e.m_nPassY = -1;
  }
  const int t = board[mv.m_nToY][mv.m_nToX].m_nType;
  if (t == kWhite + kPawn || t == kBlack + kPawn) {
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
  if (t == kWhite + kKing || t == kBlack + kKing) {
    const int base = castle_base(t);
    if (!f[base + kKingMoved]) f[base + kKingMoved] = f[base + kRook0Moved] = f[base + kRook7Moved] = 1;
  } else if (t == kWhite + kRook || t == kBlack + kRook) {
    const int base = castle_base(colour_of(t));
    if (!f[base + kKingMoved] && edgeRowFrom) {
      if (!f[base + kRook0Moved] && mv.m_nFromX == 0) f[base + kRook0Moved] = 1;
      if (!f[base + kRook7Moved] && mv.m_nFromX == 7) f[base + kRook7Moved] = 1;
    }
  }
  const int k = mv.m_nKind;
  if ((k == kWhite + kRook || k == kBlack + kRook) && (mv.m_nToY == 0 || mv.m_nToY == 7)) {
    const int base = castle_base(colour_of(k));
    if (!f[base + kKingMoved]) {
      if (mv.m_nToX == 0 && !f[base + kRook0Moved]) f[base + kRook0Moved] = 1;
      if (mv.m_nToX == 7 && !f[base + kRook7Moved]) f[base + kRook7Moved] = 1;
    }
  }
  // Both rooks gone: the king can no longer castle either way.
  if (f[kRook0Moved] && f[kRook7Moved]) f[kKingMoved] = 1;
  if (f[3 + kRook0Moved] && f[3 + kRook7Moved]) f[3 + kKingMoved] = 1;
}

}  // namespace mchess_detail
