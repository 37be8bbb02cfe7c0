// Engine speed: perft and the computer's move on the fixed bench positions.
#include <benchmark/benchmark.h>

#include <ctime>

#include "core/random.h"
#include "engine/bench_positions.h"
#include "engine/mchess.h"
#include "engine/position.h"

namespace {
// A clock that stands still, so whatever the random code takes from the time is the same in every
// run and the searches can be compared.
std::time_t fixed_clock() { return 1; }

// The depth comes from the Arg values, so this runs as two benchmarks, depth 4 and depth 5.
void BM_PerftStart(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    int side = 0;
    // Loaded again in each iteration, inside the timed part, so every count starts from the same
    // board; the call also sets the side to move.
    load_fen(mChess, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, &side, nullptr);
    nodes += perft(mChess, depth, side);
  }
  // kIsRate divides the total of all iterations by the elapsed time: 1,000,000 nodes in 2 seconds
  // show as 500,000.
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerftStart)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

// Both sides can still castle and have captures at hand, so move kinds the opening position lacks
// are timed too.
void BM_PerftTactics(benchmark::State& state) {
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    int side = 0;
    load_fen(mChess, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 0, &side, nullptr);
    nodes += perft(mChess, 4, side);
  }
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerftTactics)->Unit(benchmark::kMillisecond);

// Every bench position once per iteration at one difficulty.
void BM_PlayAiBenchSet(benchmark::State& state) {
  // The clock is shared by the whole process, so it is put back with nullptr after the loop.
  rnd_set_clock(&fixed_clock);
  const int d = static_cast<int>(state.range(0));
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBenchPositionCount; ++i) {
      load_fen_computer_to_move(mChess, kBenchPositions[i].fen, nullptr);
      // The counter is static and shared by all searches; it is zeroed before each one and added
      // to the sum after it.
      MChess::s_nodeCount = 0;
      mChess.play_ai(d);
      nodes += MChess::s_nodeCount;
    }
  }
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  rnd_set_clock(nullptr);
}
// DenseRange includes both ends, which gives one benchmark for each difficulty from 0 to 4.
BENCHMARK(BM_PlayAiBenchSet)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The single heaviest moves: a busy middlegame at difficulty 4 and endgames
// searched to ply 1 at difficulties 0 and 3, the late ones with a capture at
// the root searched one ply further.
void BM_PlayAiPosition(benchmark::State& state, const char* fen, int d) {
  rnd_set_clock(&fixed_clock);
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    load_fen_computer_to_move(mChess, fen, nullptr);
    MChess::s_nodeCount = 0;
    mChess.play_ai(d);
    nodes += MChess::s_nodeCount;
  }
  state.counters["nps"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  rnd_set_clock(nullptr);
}
// The first word after the function becomes part of the benchmark's name; the FEN and the
// difficulty are passed on as fen and d. The d4 in the name repeats the last argument and must be
// changed with it.
BENCHMARK_CAPTURE(BM_PlayAiPosition, middle_fianchetto_d4,
    "rn1qk2r/pbppbppp/1p2pn2/8/2PP4/5NP1/PP2PPBP/RNBQ1RK1 w kq - 0 6", 4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayAiPosition, middle_pins_d4,
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayAiPosition, end_queens_rook_d0, "8/8/3k4/8/2Q5/8/1q6/4K1R1 b - - 0 1", 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayAiPosition, late_queens_rook_d0, "3r2k1/8/8/3q4/8/2B2N2/1Q3PPP/4R1K1 w - - 0 1", 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayAiPosition, late_bishop_takes_d0, "6k1/8/5b2/3q4/4R3/2B2N2/1Q3PPP/6K1 w - - 0 1", 0)
    ->Unit(benchmark::kMillisecond);
// Black is to move with nothing but a king.
BENCHMARK_CAPTURE(BM_PlayAiPosition, end_bare_king_d3, "8/3k4/8/8/8/8/1Q6/4K3 b - - 0 1", 3)
    ->Unit(benchmark::kMillisecond);
}  // namespace

// Supplies main, which reads the library's own options, such as a filter on benchmark names.
BENCHMARK_MAIN();
