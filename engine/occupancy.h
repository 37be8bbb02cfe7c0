#pragma once
// Squares of the working board holding each colour (indexes kWhite and
// kBlack), kept only while the search runs: rebuilt when it starts, updated
// by its own make and unmake.
#include <cstdint>

#include "engine/mchess.h"

namespace mchess_detail {

extern std::uint64_t g_occ[kBlack + 1];
void occ_rebuild();
inline void occ_refresh(int sq) {
  const std::uint64_t m = std::uint64_t{1} << sq;
  g_occ[kWhite] &= ~m;
  g_occ[kBlack] &= ~m;
  const int c = MChess::m_pan[sq >> 3][sq & 7].m_nColor;
  if (c == kWhite || c == kBlack) g_occ[c] |= m;
}
// A move of colour c, made or taken back: the same squares change either way.
// Castling reads the board, since the rook's corner is not looked at when
// castling is generated.
inline void occ_toggle_move(const MMove& mv, int c) {
  const int from = mv.m_nFromY * 8 + mv.m_nFromX, to = mv.m_nToY * 8 + mv.m_nToX;
  g_occ[c] ^= (std::uint64_t{1} << from) | (std::uint64_t{1} << to);
  const int k = mv.m_nKind;
  if (k < kEmpty) {
    g_occ[kBlack - c] ^= std::uint64_t{1} << to;
  } else if (k == kEnPassant) {
    g_occ[kBlack - c] ^= std::uint64_t{1} << (mv.m_nFromY * 8 + mv.m_nToX);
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
