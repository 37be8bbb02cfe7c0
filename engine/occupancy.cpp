/*
 * Holds the colour and piece-code bit sets and derives them afresh from the working board, square
 * by square.
 */
#include "engine/occupancy.h"

#include <cstring>

namespace mchess_detail {

std::uint64_t g_occ[kBlack + 1] = {};
std::uint64_t g_pieces[kPieceCodes] = {};

void occ_rebuild() {
  g_occ[kWhite] = g_occ[kBlack] = 0;
  for (std::uint64_t& p : g_pieces) p = 0;
  for (int sq = 0; sq < 64; ++sq) occ_refresh(sq);
}

// Compares by rebuilding in place, so the sets match the board afterwards even when the result is
// false.
bool occ_matches_board() {
  std::uint64_t occ[kBlack + 1], pieces[kPieceCodes];
  std::memcpy(occ, g_occ, sizeof occ);
  std::memcpy(pieces, g_pieces, sizeof pieces);
  occ_rebuild();
  return std::memcmp(occ, g_occ, sizeof occ) == 0 && std::memcmp(pieces, g_pieces, sizeof pieces) == 0;
}

}  // namespace mchess_detail
