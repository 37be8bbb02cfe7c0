#include "core/rating.h"

#include <climits>
#include <cmath>

namespace {
// Ratings come from the profile file and may be anything: work in 64 bits
// and keep the result an int.
int clamp_rating(long long r) { return r > INT_MAX ? INT_MAX : r < INT_MIN ? INT_MIN : static_cast<int>(r); }
}  // namespace

float playerElo(int ra, int rb) {
  const long long d = (static_cast<long long>(rb) - ra) / 400;  // integer division, truncating towards zero
  return 1.0f / (1.0f + static_cast<float>(std::pow(10.0, static_cast<double>(d))));
}

int calculateElo(bool won, int ra, int rb) {
  if (won) return clamp_rating(ra + static_cast<long long>(std::trunc(32.0f * (1.0f - playerElo(ra, rb)))));
  return clamp_rating(rb + static_cast<long long>(std::trunc(-32.0f * playerElo(rb, ra))));
}
