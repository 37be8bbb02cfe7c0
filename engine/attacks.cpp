#include "engine/attacks.h"

#include "engine/occupancy.h"
#include "engine/squares.h"

namespace mchess_detail {

namespace {
// Last known square of each king; checked before use, so boards written
// directly by callers are still read correctly.
int g_kingSq[kBlack + 1] = {60, 0, 0, 0, 0, 0, 4};
}  // namespace

bool ray_attacks(int c, int k, int d) {
  const MStone* b = &MChess::m_pan[0][0];
  const Tables& T = tables();
  const int slider = d < kFirstDiagonal ? c + kRook : c + kBishop;
  const std::int8_t* r = T.ray[k][d];
  for (int i = 0; i < T.rayLen[k][d]; ++i) {
    const int t = b[r[i]].m_nType;
    if (t == kEmpty) continue;
    return t == slider || t == c + kQueen;
  }
  return false;
}

bool attacks_king(MChess& e, int c) {
  if (c != kWhite && c != kBlack) return false;
  const int o = other_colour(c);
  const MStone* b = &MChess::m_pan[0][0];
  int k = g_kingSq[o];
  if (b[k].m_nType != o + kKing) {
    k = -1;
    for (int sq = 0; sq < 64; ++sq) {
      if (b[sq].m_nType == o + kKing) {
        k = sq;
        break;
      }
    }
    if (k < 0) return false;
    g_kingSq[o] = k;
  }
  const Tables& T = tables();
  const int knight = c + kKnight, king = c + kKing, queen = c + kQueen;
  for (int i = 0; i < T.knightLen[k]; ++i)
    if (b[T.knight[k][i]].m_nType == knight) return true;
  // A pawn of c attacks the two squares diagonally ahead of it.
  const int py = row_of(k) - (c == e.m_nBottomColor ? -1 : 1);
  if (py >= 0 && py < 8) {
    const int kx = col_of(k);
    if (kx > 0 && b[py * 8 + kx - 1].m_nType == c + kPawn) return true;
    if (kx < 7 && b[py * 8 + kx + 1].m_nType == c + kPawn) return true;
  }
  // The first square of each ray is also where the other king would stand.
  for (int d = 0; d < kRays; ++d) {
    const int len = T.rayLen[k][d];
    if (!len) continue;
    const int slider = d < kFirstDiagonal ? c + kRook : c + kBishop;
    const std::int8_t* r = T.ray[k][d];
    int t = b[r[0]].m_nType;
    if (t == king || t == slider || t == queen) return true;
    for (int i = 1; t == kEmpty && i < len; ++i) {
      t = b[r[i]].m_nType;
      if (t == slider || t == queen) return true;
    }
  }
  return false;
}

bool attacks_king_in_search(const MChess& e, int c) {
  if (c != kWhite && c != kBlack) return false;
  const int o = other_colour(c);
  const std::uint64_t kings = g_pieces[o + kKing];
  if (!kings) return false;
  const int k = lowest(kings);
  const Tables& T = tables();
  if (T.knightMask[k] & g_pieces[c + kKnight]) return true;
  if (T.kingMask[k] & g_pieces[c + kKing]) return true;
  // A pawn of c attacks the two squares diagonally ahead of it: it stands
  // beside the king's column, one row behind the king as c moves.
  const int py = row_of(k) - (c == e.m_nBottomColor ? -1 : 1);
  if (py >= 0 && py < 8 &&
      (T.kingMask[k] & (std::uint64_t{0xFF} << (py * 8)) & ~(0x0101010101010101ULL << col_of(k)) & g_pieces[c + kPawn]))
    return true;
  const std::uint64_t occupied = g_occ[kWhite] | g_occ[kBlack];
  const std::uint64_t straight = g_pieces[c + kQueen] | g_pieces[c + kRook];
  const std::uint64_t diagonal = g_pieces[c + kQueen] | g_pieces[c + kBishop];
  for (std::uint64_t m = (T.rookLines[k] & straight) | (T.bishopLines[k] & diagonal); m; m &= m - 1)
    if (first_blocker(k, T.line[k][lowest(m)], occupied) == lowest(m)) return true;
  return false;
}

}  // namespace mchess_detail
