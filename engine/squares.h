#pragma once
// Square tables: squares are y * 8 + x, row 0 at the top. Built at compile
// time, so that every file reads them as constants.
#include <cstdint>

namespace mchess_detail {

constexpr bool on_board(int y, int x) { return y >= 0 && y < 8 && x >= 0 && x < 8; }
constexpr int square(int y, int x) { return y * 8 + x; }
constexpr int row_of(int sq) { return sq >> 3; }
constexpr int col_of(int sq) { return sq & 7; }

// Ray directions, in the order the generator walks them: rooks use the first
// four, bishops the last four.
enum Ray { kLeft, kRight, kUp, kDown, kUpLeft, kDownLeft, kUpRight, kDownRight, kRays };
inline constexpr int kFirstDiagonal = kUpLeft;
// Rays whose squares run to lower indexes: their nearest square is the
// highest of a set.
constexpr bool ray_descends(int d) { return (d & 1) == 0; }

struct Tables {
  std::int8_t ray[64][kRays][7];
  std::int8_t rayLen[64][kRays];
  std::int8_t knight[64][8];
  std::int8_t knightLen[64];
  std::int8_t king[64][8];
  std::int8_t kingLen[64];
  std::int8_t line[64][64];  // ray from the first square through the second, or -1
  // Where the second square comes among the first's king steps, or among its
  // knight jumps (the two never share a square).
  std::int8_t stepOrder[64][64];
  // The same squares as sets, bit sq for square sq.
  std::uint64_t rayMask[64][kRays];
  std::uint64_t knightMask[64];
  std::uint64_t kingMask[64];
  // The first square of each rook ray, and of each bishop ray.
  std::uint64_t rookStep[64];
  std::uint64_t bishopStep[64];
  // Every square of the rook rays, and of the bishop rays.
  std::uint64_t rookLines[64];
  std::uint64_t bishopLines[64];
};

constexpr Tables build_tables() {
  Tables T{};
  constexpr int kRayDx[kRays] = {-1, 1, 0, 0, -1, -1, 1, 1};
  constexpr int kRayDy[kRays] = {0, 0, -1, 1, -1, 1, -1, 1};
  constexpr int kKnightDx[8] = {-1, 1, -1, 1, -2, -2, 2, 2};
  constexpr int kKnightDy[8] = {-2, -2, 2, 2, -1, 1, -1, 1};
  constexpr int kKingDx[8] = {0, 0, 1, -1, 1, -1, -1, 1};
  constexpr int kKingDy[8] = {-1, 1, 0, 0, 1, -1, 1, -1};
  for (int sq = 0; sq < 64; ++sq) {
    const int y = row_of(sq), x = col_of(sq);
    for (int d = 0; d < kRays; ++d) {
      int n = 0;
      for (int ty = y + kRayDy[d], tx = x + kRayDx[d]; on_board(ty, tx); ty += kRayDy[d], tx += kRayDx[d])
        T.ray[sq][d][n++] = static_cast<std::int8_t>(square(ty, tx));
      T.rayLen[sq][d] = static_cast<std::int8_t>(n);
    }
    int n = 0;
    for (int i = 0; i < 8; ++i)
      if (on_board(y + kKnightDy[i], x + kKnightDx[i]))
        T.knight[sq][n++] = static_cast<std::int8_t>(square(y + kKnightDy[i], x + kKnightDx[i]));
    T.knightLen[sq] = static_cast<std::int8_t>(n);
    n = 0;
    for (int i = 0; i < 8; ++i)
      if (on_board(y + kKingDy[i], x + kKingDx[i]))
        T.king[sq][n++] = static_cast<std::int8_t>(square(y + kKingDy[i], x + kKingDx[i]));
    T.kingLen[sq] = static_cast<std::int8_t>(n);
    for (int i = 0; i < T.knightLen[sq]; ++i) T.stepOrder[sq][T.knight[sq][i]] = static_cast<std::int8_t>(i);
    for (int i = 0; i < T.kingLen[sq]; ++i) T.stepOrder[sq][T.king[sq][i]] = static_cast<std::int8_t>(i);
  }
  for (int sq = 0; sq < 64; ++sq) {
    for (int d = 0; d < kRays; ++d)
      for (int i = 0; i < T.rayLen[sq][d]; ++i) T.rayMask[sq][d] |= std::uint64_t{1} << T.ray[sq][d][i];
    for (int i = 0; i < T.knightLen[sq]; ++i) T.knightMask[sq] |= std::uint64_t{1} << T.knight[sq][i];
    for (int i = 0; i < T.kingLen[sq]; ++i) T.kingMask[sq] |= std::uint64_t{1} << T.king[sq][i];
    for (int d = 0; d < kRays; ++d) {
      if (!T.rayLen[sq][d]) continue;
      (d < kFirstDiagonal ? T.rookStep[sq] : T.bishopStep[sq]) |= std::uint64_t{1} << T.ray[sq][d][0];
      (d < kFirstDiagonal ? T.rookLines[sq] : T.bishopLines[sq]) |= T.rayMask[sq][d];
    }
  }
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) T.line[a][b] = -1;
    for (int d = 0; d < kRays; ++d)
      for (int i = 0; i < T.rayLen[a][d]; ++i) T.line[a][T.ray[a][d][i]] = static_cast<std::int8_t>(d);
  }
  return T;
}

inline constexpr Tables kTables = build_tables();
inline const Tables& tables() { return kTables; }

inline constexpr std::uint64_t bit(int sq) { return std::uint64_t{1} << sq; }
inline int lowest(std::uint64_t m) { return __builtin_ctzll(m); }
inline int highest(std::uint64_t m) { return 63 ^ __builtin_clzll(m); }
// Squares in a set, in plain arithmetic: without a popcount instruction in
// the target, the builtin is a library call.
inline int squares_in(std::uint64_t m) {
  m -= (m >> 1) & 0x5555555555555555ULL;
  m = (m & 0x3333333333333333ULL) + ((m >> 2) & 0x3333333333333333ULL);
  m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((m * 0x0101010101010101ULL) >> 56);
}

// The nearest occupied square along ray d of sq, or -1.
inline int first_blocker(int sq, int d, std::uint64_t occupied) {
  const std::uint64_t on = kTables.rayMask[sq][d] & occupied;
  if (!on) return -1;
  return ray_descends(d) ? highest(on) : lowest(on);
}
// Squares of ray d of sq before `to`, which lies on it.
inline int steps_before(int sq, int d, int to) {
  const int dy = row_of(to) - row_of(sq), dx = col_of(to) - col_of(sq);
  const int n = d < kUp ? dx : dy;
  return (n < 0 ? -n : n) - 1;
}

}  // namespace mchess_detail
