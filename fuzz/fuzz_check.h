#pragma once
// An invariant of a fuzz target: when it does not hold, the input is a
// finding, so the process stops where the fuzzer sees it.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond) \
  do { \
    if (!(cond)) { \
      std::fprintf(stderr, "invariant failed: %s\n", #cond); \
      std::abort(); \
    } \
  } while (0)
