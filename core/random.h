#pragma once
#include <ctime>

// The drand48 family, seeded again on every call with the wall clock in whole
// seconds: every call within the same second returns the same value.
int rnd_rand();
int rnd_two();
int rnd_rand(int a, int b);

// Replaceable seconds source, so that tests and tools can fix the seed.
using RandomClock = std::time_t (*)();
void rnd_set_clock(RandomClock clock);  // nullptr restores the wall clock
