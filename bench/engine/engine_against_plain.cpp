// The computer's move on the bench positions, timed against the plain twin
// of the tests (the same rules written the obvious way), per difficulty. The
// two search the same nodes, so the ratio of their times is the ratio of
// their cost per node. A node count that differs is a fault: it exits 1.
//   vellumor_engine_against_plain [--repeat N] [--difficulty D] [--each]
// --each also prints every search: position, nodes, both times.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "core/random.h"
#include "engine/bench_positions.h"
#include "engine/mchess.h"
#include "engine/position.h"
#include "tests/engine/plain_engine.h"

namespace {

std::time_t fixed_clock() { return 1; }

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Fastest of `repeat` runs: the machine is shared, and other work only ever
// adds time.
double engine_search(const BenchPosition& p, int d, int repeat, std::uint64_t* nodes) {
  double best = 1e9;
  for (int r = 0; r < repeat; ++r) {
    load_fen_computer_to_move(mChess, p.fen, nullptr);
    MChess::s_nodeCount = 0;
    const auto t0 = std::chrono::steady_clock::now();
    mChess.play_ai(d);
    best = std::min(best, seconds_since(t0));
    *nodes = MChess::s_nodeCount;
  }
  return best;
}

double plain_search(PlainEngine& plain, const BenchPosition& p, int d, int repeat, std::uint64_t* nodes) {
  double best = 1e9;
  for (int r = 0; r < repeat; ++r) {
    load_fen_computer_to_move(mChess, p.fen, nullptr);
    plain.copy_from(mChess);
    plain.nodes = 0;
    const auto t0 = std::chrono::steady_clock::now();
    plain.play_ai(d);
    best = std::min(best, seconds_since(t0));
    *nodes = plain.nodes;
  }
  return best;
}

int usage() {
  std::fprintf(stderr, "usage: vellumor_engine_against_plain [--repeat N] [--difficulty D] [--each]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = 5, lo = 0, hi = 4;
  bool each = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--each") {
      each = true;
      continue;
    }
    if (i + 1 >= argc) return usage();
    const int v = std::atoi(argv[++i]);
    if (a == "--repeat" && v >= 1 && v <= 100) {
      repeat = v;
    } else if (a == "--difficulty" && v >= 0 && v <= 4) {
      lo = hi = v;
    } else {
      return usage();
    }
  }
  for (std::size_t i = 0; i < kBenchPositionCount; ++i) {
    std::string error;
    if (!load_fen_computer_to_move(mChess, kBenchPositions[i].fen, &error)) {
      std::fprintf(stderr, "bench position %s: %s\n", kBenchPositions[i].name, error.c_str());
      return 1;
    }
  }
  rnd_set_clock(&fixed_clock);
  auto plain = std::make_unique<PlainEngine>();
  std::printf("%-10s %10s %10s %10s %7s  %s\n", "difficulty", "nodes", "engine ms", "plain ms", "ratio",
      "slowest search (engine)");
  int status = 0;
  for (int d = lo; d <= hi; ++d) {
    std::uint64_t total = 0;
    double engineSum = 0, plainSum = 0, slowest = 0, worstRatio = 1e9;
    std::size_t slowestAt = 0, worstAt = 0;
    std::uint64_t slowestNodes = 0;
    for (std::size_t i = 0; i < kBenchPositionCount; ++i) {
      std::uint64_t en = 0, pn = 0;
      const double te = engine_search(kBenchPositions[i], d, repeat, &en);
      // The plain search is slow: fewer runs where one is long.
      const double tp = plain_search(*plain, kBenchPositions[i], d, te * repeat > 0.05 ? 2 : repeat, &pn);
      if (en != pn) {
        std::fprintf(stderr, "%s difficulty %d: %llu nodes against the plain search's %llu\n", kBenchPositions[i].name,
            d, static_cast<unsigned long long>(en), static_cast<unsigned long long>(pn));
        status = 1;
      }
      if (each)
        std::printf("  %d %-24s %9llu nodes %8.2f ms %8.2f ms %6.2fx\n", d, kBenchPositions[i].name,
            static_cast<unsigned long long>(en), te * 1000, tp * 1000, te > 0 ? tp / te : 0.0);
      total += en;
      engineSum += te;
      plainSum += tp;
      if (te > slowest) {
        slowest = te;
        slowestAt = i;
        slowestNodes = en;
      }
      // Only searches long enough to time fairly.
      if (te > 0.001 && tp / te < worstRatio) {
        worstRatio = tp / te;
        worstAt = i;
      }
    }
    std::printf("%-10d %10llu %10.1f %10.1f %6.2fx  %.1f ms %s (%llu nodes)", d, static_cast<unsigned long long>(total),
        engineSum * 1000, plainSum * 1000, plainSum / engineSum, slowest * 1000, kBenchPositions[slowestAt].name,
        static_cast<unsigned long long>(slowestNodes));
    if (worstRatio < 1e9) std::printf("; lowest ratio %.2fx %s", worstRatio, kBenchPositions[worstAt].name);
    std::printf("\n");
    std::fflush(stdout);
  }
  rnd_set_clock(nullptr);
  return status;
}
