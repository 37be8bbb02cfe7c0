#pragma once
// A fixed evening (24 December 2026, 20:00) for the local clock of whole-game
// runs, so that the daily reward comes once and every run repeats.
#include <ctime>

inline std::tm evening() {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 24;
  t.tm_hour = 20;
  return t;
}
