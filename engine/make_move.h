#pragma once
// The board part of making and unmaking a move; the en-passant square and
// the castling flags are kept by bookkeeping.h.
#include "engine/mchess.h"

namespace mchess_detail {

inline void emptied(MStone& s) {
  s.m_nType = kEmpty;
  s.m_nColor = kEmpty;
}

// The board part of do_move.
inline void make_move(MStone board[8][8], const MMove& mv) {
  MStone* row = board[mv.m_nFromY];
  board[mv.m_nToY][mv.m_nToX] = row[mv.m_nFromX];
  emptied(row[mv.m_nFromX]);
  if (mv.m_nKind == kEnPassant) {
    emptied(row[mv.m_nToX]);
  } else if (mv.m_nKind == kCastling) {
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
  if (k == kEnPassant) {
    // The taken pawn is the other colour's, beside the mover's start.
    emptied(to);
    if (row[mv.m_nFromX].m_nColor == kBlack) row[mv.m_nToX].set(kWhite + kPawn, kWhite);
    else row[mv.m_nToX].set(kBlack + kPawn, kBlack);
  } else if (k == kCastling) {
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
    to.m_nColor = k == kEmpty ? kEmpty : colour_of(k);
  }
}

}  // namespace mchess_detail
