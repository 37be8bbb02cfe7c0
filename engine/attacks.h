#pragma once
// Check detection on the working board.
#include "engine/mchess.h"

namespace mchess_detail {

// Does colour c attack the king of the other colour on the working board?
// Looks outward from that king instead of scanning every piece of c.
bool attacks_king(MChess& e, int c);
// The same, for the search, where the occupancy sets are kept: each ray
// costs one look at the sets.
bool attacks_king_in_search(const MChess& e, int c);
// Does a slider of colour c attack square k along ray d of k?
bool ray_attacks(int c, int k, int d);

}  // namespace mchess_detail
