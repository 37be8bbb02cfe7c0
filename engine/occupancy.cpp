#include "engine/occupancy.h"

namespace mchess_detail {

std::uint64_t g_occ[kBlack + 1] = {};
std::uint64_t g_pawns[kBlack + 1] = {};

void occ_rebuild() {
  g_occ[kWhite] = g_occ[kBlack] = 0;
  g_pawns[kWhite] = g_pawns[kBlack] = 0;
  for (int sq = 0; sq < 64; ++sq) occ_refresh(sq);
}

bool occ_matches_board() {
  const std::uint64_t w = g_occ[kWhite], b = g_occ[kBlack], pw = g_pawns[kWhite], pb = g_pawns[kBlack];
  occ_rebuild();
  return w == g_occ[kWhite] && b == g_occ[kBlack] && pw == g_pawns[kWhite] && pb == g_pawns[kBlack];
}

}  // namespace mchess_detail
