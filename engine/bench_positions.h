#pragma once
// The fixed set of positions the engine's benchmarks search: openings, busy
// middlegames, endgames and late endgames (where few pieces left make the
// search reach ply 1).
#include <cstddef>

struct BenchPosition {
  const char* name;
  const char* fen;
};

extern const BenchPosition kBenchPositions[];
extern const std::size_t kBenchPositionCount;
