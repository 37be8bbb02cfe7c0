#pragma once
// Squares of the working board holding each colour (indexes kWhite and
// kBlack) and each piece code, kept only while the search runs: rebuilt when
// it starts, updated by its own make and unmake.
#include <cstdint>

#include "engine/mchess.h"

namespace mchess_detail {

extern std::uint64_t g_occ[kBlack + 1];
extern std::uint64_t g_pieces[kPieceCodes];
void occ_rebuild();
inline void occ_refresh(int sq) {
  const std::uint64_t m = std::uint64_t{1} << sq;
  g_occ[kWhite] &= ~m;
  g_occ[kBlack] &= ~m;
  for (std::uint64_t& p : g_pieces) p &= ~m;
  const MStone& s = MChess::m_pan[sq >> 3][sq & 7];
  if (s.m_nColor == kWhite || s.m_nColor == kBlack) g_occ[s.m_nColor] |= m;
  if (is_piece(s.m_nType)) g_pieces[s.m_nType] |= m;
}
// A move of piece t (colour c), made or taken back: the same squares change
// either way. Castling reads the board, since the rook's corner is not
// looked at when castling is generated.
inline void occ_toggle_move(int from, int to, int k, int c, int t) {
  const std::uint64_t moved = (std::uint64_t{1} << from) | (std::uint64_t{1} << to);
  g_occ[c] ^= moved;
  g_pieces[t] ^= moved;
  if (k < kEmpty) {
    g_occ[kBlack - c] ^= std::uint64_t{1} << to;
    g_pieces[k] ^= std::uint64_t{1} << to;
  } else if (k == kEnPassant) {
    const std::uint64_t taken = std::uint64_t{1} << ((from & 56) | (to & 7));
    g_occ[kBlack - c] ^= taken;
    g_pieces[kBlack - c + kPawn] ^= taken;
  } else if (k == kCastling) {
    const int row = from & 56, fx = from & 7, tx = to & 7;
    occ_refresh(row + (fx < tx ? 7 : 0));
    occ_refresh(row + (fx < tx ? tx - 1 : tx + 1));
  }
}
inline void occ_toggle_move(const MMove& mv, int c, int t) {
  occ_toggle_move(mv.m_nFromY * 8 + mv.m_nFromX, mv.m_nToY * 8 + mv.m_nToX, mv.m_nKind, c, t);
}
// Do the sets match the board? For the engine's invariant checks.
bool occ_matches_board();

}  // namespace mchess_detail
