#pragma once
// Squares of the working board holding each colour, and each colour's pawns
// (indexes kWhite and kBlack), kept only while the search runs: rebuilt when
// it starts, updated by its own make and unmake.
#include <cstdint>

#include "engine/mchess.h"

namespace mchess_detail {

extern std::uint64_t g_occ[kBlack + 1];
extern std::uint64_t g_pawns[kBlack + 1];
void occ_rebuild();
inline void occ_refresh(int sq) {
  const std::uint64_t m = std::uint64_t{1} << sq;
  g_occ[kWhite] &= ~m;
  g_occ[kBlack] &= ~m;
  g_pawns[kWhite] &= ~m;
  g_pawns[kBlack] &= ~m;
  const MStone& s = MChess::m_pan[sq >> 3][sq & 7];
  if (s.m_nColor == kWhite || s.m_nColor == kBlack) g_occ[s.m_nColor] |= m;
  if (s.m_nType == kWhite + kPawn) g_pawns[kWhite] |= m;
  if (s.m_nType == kBlack + kPawn) g_pawns[kBlack] |= m;
}
// A move of piece t (colour c), made or taken back: the same squares change
// either way. Castling reads the board, since the rook's corner is not
// looked at when castling is generated.
inline void occ_toggle_move(const MMove& mv, int c, int t) {
  const int from = mv.m_nFromY * 8 + mv.m_nFromX, to = mv.m_nToY * 8 + mv.m_nToX;
  const std::uint64_t moved = (std::uint64_t{1} << from) | (std::uint64_t{1} << to);
  g_occ[c] ^= moved;
  if (t == c + kPawn) g_pawns[c] ^= moved;
  const int k = mv.m_nKind;
  if (k < kEmpty) {
    g_occ[kBlack - c] ^= std::uint64_t{1} << to;
    if (k == kBlack - c + kPawn) g_pawns[kBlack - c] ^= std::uint64_t{1} << to;
  } else if (k == kEnPassant) {
    const std::uint64_t taken = std::uint64_t{1} << (mv.m_nFromY * 8 + mv.m_nToX);
    g_occ[kBlack - c] ^= taken;
    g_pawns[kBlack - c] ^= taken;
  } else if (k == kCastling) {
    const int row = mv.m_nFromY * 8;
    occ_refresh(row + (mv.m_nFromX < mv.m_nToX ? 7 : 0));
    occ_refresh(row + (mv.m_nFromX < mv.m_nToX ? mv.m_nToX - 1 : mv.m_nToX + 1));
  }
}
// Do the sets match the board? For the engine's invariant checks.
bool occ_matches_board();

// The squares a move changes, after it is made or taken back.
inline void occ_refresh_move(const MMove& mv) {
  occ_refresh(mv.m_nFromY * 8 + mv.m_nFromX);
  occ_refresh(mv.m_nToY * 8 + mv.m_nToX);
  if (mv.m_nKind == kEnPassant) {
    occ_refresh(mv.m_nFromY * 8 + mv.m_nToX);
  } else if (mv.m_nKind == kCastling) {
    occ_refresh(mv.m_nFromY * 8 + (mv.m_nFromX < mv.m_nToX ? 7 : 0));
    occ_refresh(mv.m_nFromY * 8 + (mv.m_nFromX < mv.m_nToX ? mv.m_nToX - 1 : mv.m_nToX + 1));
  }
}

}  // namespace mchess_detail
