/*
 * Checks the random draws, the rating arithmetic and the roster names. The random tests share
 * g_now: the fixture installs fake_clock, and a test moves time by writing g_now before it draws.
 * The rating and roster tests are plain tables of inputs and results and need no fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>

#include "core/random.h"
#include "core/rating.h"
#include "core/roster.h"

namespace {
std::time_t g_now = 0;
std::time_t fake_clock() { return g_now; }

class RandomTest : public ::testing::Test {
protected:
  void SetUp() override { rnd_set_clock(&fake_clock); }
  void TearDown() override { rnd_set_clock(nullptr); }
};
}  // namespace

TEST_F(RandomTest, MatchesTheLibraryGeneratorSeededWithTheSeconds) {
  for (std::time_t t :
      {std::time_t{0}, std::time_t{1}, std::time_t{12345}, std::time_t{1700000000}, std::time_t{2147483647}}) {
    g_now = t;
    // Both functions must start afresh from the clock: the lrand48 below has already used up the
    // first draw for this second, yet rnd_rand has to return it again and rnd_two its remainder by
    // 2.
    srand48(static_cast<long>(t));
    const long expected = lrand48();
    EXPECT_EQ(rnd_rand(), expected) << "t=" << t;
    EXPECT_EQ(rnd_two(), expected % 2) << "t=" << t;
  }
}

TEST_F(RandomTest, SameSecondSameValueAndTheSecondsMatter) {
  g_now = 1000;
  const int a = rnd_rand();
  EXPECT_EQ(rnd_rand(), a);
  EXPECT_EQ(rnd_rand(1, 16), rnd_rand(1, 16));
  bool differs = false;
  for (std::time_t t = 1001; t < 1010 && !differs; ++t) {
    g_now = t;
    differs = rnd_rand() != a;
  }
  EXPECT_TRUE(differs);
}

TEST_F(RandomTest, RangeStaysInsideAndEmptyRangesGiveZero) {
  bool seen[18] = {};
  for (std::time_t t = 0; t < 2000; ++t) {
    g_now = t;
    const int v = rnd_rand(1, 16);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 16);
    seen[v] = true;
    const int two = rnd_two();
    ASSERT_TRUE(two == 0 || two == 1);
  }
  for (int v = 1; v <= 16; ++v) EXPECT_TRUE(seen[v]) << v;
  g_now = 77;
  EXPECT_EQ(rnd_rand(5, 5), 5);
  EXPECT_EQ(rnd_rand(5, 4), 0);  // n = 0 would divide by zero
  EXPECT_EQ(rnd_rand(5, 1), 0);
  // The span counts both ends, 7 - 3 + 1 = 5, so the offset runs from 0 to 4.
  EXPECT_EQ(rnd_rand(3, 7), 3 + rnd_rand() % 5);
}

TEST(Rating, ExpectedScore) {
  struct Case {
    int ra, rb;
    // The rating gap counts in whole steps of 400: 399 is no step and gives 1 / (1 + 1), 400 gives
    // 1 / (1 + 10) and 800 gives 1 / (1 + 100).
    float expected;
  } cases[] = {
      {1000, 1000, 0.5f},
      {1000, 1399, 0.5f},
      {1399, 1000, 0.5f},
      {1000, 1400, 1.0f / 11.0f},
      {1400, 1000, 10.0f / 11.0f},
      {1000, 1800, 1.0f / 101.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(playerElo(c.ra, c.rb), c.expected) << c.ra << " vs " << c.rb;
}

TEST(Rating, NewRatingsAfterADecidedGame) {
  // {winner, loser} -> {winner after, loser after}; the loser's change uses the
  // winner's new rating.
  struct Case {
    // The change is 32 times the missed expectation, cut toward zero: 1500 beating 1000 earns 32 /
    // 11 = 2.9, so 2 points, and 1000 beating 1500 earns 320 / 11 = 29.09, so 29.
    int winner, loser, winnerAfter, loserAfter;
  } cases[] = {
      {1000, 1000, 1016, 984},
      {1000, 1500, 1029, 1471},
      {1500, 1000, 1502, 998},
      {1000, 1399, 1016, 1383},
      // Ratings read from a damaged profile: no overflow, the result stays an int.
      {INT_MIN, INT_MAX, INT_MIN + 32, INT_MAX - 32},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX - 16},
      {INT_MIN, INT_MIN, INT_MIN + 16, INT_MIN},
  };
  for (const Case& c : cases) {
    const int w = calculateElo(true, c.winner, c.loser);
    EXPECT_EQ(w, c.winnerAfter) << c.winner << " beats " << c.loser;
    EXPECT_EQ(calculateElo(false, w, c.loser), c.loserAfter) << c.winner << " beats " << c.loser;
  }
}

TEST(Roster, NamesAndOutOfRangeIds) {
  const char* names[] = {"Pawn", "John", "Jennifer", "Mika", "Alfredo", "Akira", "Julian", "Chessking", "Sheldor",
      "Momom", "Monarisa", "Zhenya", "Eviload", "Wangtao", "Ashley", "Chessgood"};
  for (int id = 1; id <= 16; ++id) EXPECT_EQ(strCharId(id), names[id - 1]) << id;
  // Chessgood is both the name of id 16 and the answer for ids outside 1 to 16.
  for (int id : {0, -1, 17, 1000}) EXPECT_EQ(strCharId(id), "Chessgood") << id;
}
