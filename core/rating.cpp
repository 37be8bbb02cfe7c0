#include "core/rating.h"

#include <cmath>

float playerElo(int ra, int rb) {
  const int d = (rb - ra) / 400;  // integer division, truncating towards zero
  return 1.0f / (1.0f + static_cast<float>(std::pow(10.0, d)));
}

int calculateElo(bool won, int ra, int rb) {
  if (won) return ra + static_cast<int>(std::trunc(32.0f * (1.0f - playerElo(ra, rb))));
  return rb + static_cast<int>(std::trunc(-32.0f * playerElo(rb, ra)));
}
