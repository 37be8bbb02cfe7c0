#include "core/random.h"

#include <atomic>
#include <cstdlib>

namespace {
std::time_t wall_seconds() { return std::time(nullptr); }
std::atomic<RandomClock> g_clock{&wall_seconds};
}  // namespace

void rnd_set_clock(RandomClock clock) { g_clock.store(clock ? clock : &wall_seconds); }

int rnd_rand() {
  // Own generator state: reseeding the C library's shared one from the worker
  // thread would race with any other user of drand48.
  unsigned short state[3];
  const long seed = static_cast<long>(g_clock.load()());
  // Same state layout srand48 produces: high 32 bits the seed, low 16 bits 0x330E.
  state[0] = 0x330E;
  state[1] = static_cast<unsigned short>(seed & 0xFFFF);
  state[2] = static_cast<unsigned short>((seed >> 16) & 0xFFFF);
  return static_cast<int>(nrand48(state));
}

int rnd_two() { return rnd_rand() % 2; }

int rnd_rand(int a, int b) {
  const int n = b - a + 1;
  // n == 0 would divide by zero; an empty range gives 0 like a reversed one.
  if (n <= 0) return 0;
  return a + rnd_rand() % n;
}
