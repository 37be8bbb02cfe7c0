// The tournament advanced by the player's match: the bracket, ratings,
// tallies, championships and state after every stage won and lost, with the
// random draws of the other matches fixed one by one.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/globals.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/rating.h"
#include "core/savedata.h"
#include "match/tournament.h"
#include "tests/scene_fixture.h"

namespace {

// Seconds of the random clock that make rnd_rand(0, 1) give 0 and 1; each
// call of rnd_rand reads the clock once, so a queue of them fixes the draws.
std::time_t s_secondFor[2];
std::deque<std::time_t> s_clock;
int s_draws = 0;

std::time_t nextSecond() {
  ++s_draws;
  if (s_clock.empty()) return 0;
  const std::time_t t = s_clock.front();
  s_clock.pop_front();
  return t;
}

class TournamentTest : public SceneTest {
protected:
  TournamentTest() : SceneTest("tournament") {}

  void SetUp() override {
    initGlobals();
    makeDataFolder();
    loadData();  // names the profile file; there is none yet
    for (int bit = 0; bit < 2; ++bit) {
      static std::time_t probe;
      for (probe = 1;; ++probe) {
        rnd_set_clock([] { return probe; });
        if (rnd_rand(0, 1) == bit) break;
      }
      s_secondFor[bit] = probe;
    }
    rnd_set_clock(nextSecond);
    s_clock.clear();
    s_draws = 0;
    m_nMyChar = 1;
    for (int id = 0; id <= 16; ++id) m_nCharElo[id] = 1000 + 37 * id;
  }
  void TearDown() override {
    rnd_set_clock(nullptr);
    removeDataFolder();
  }
  static void draws(const std::vector<int>& bits) {
    for (int b : bits) s_clock.push_back(s_secondFor[b]);
  }
};

struct Stage {
  const char* name;
  int state;                               // before the match
  std::vector<int> bracket;                // slots 0..14 before
  int result;                              // 1 won, 2 lost
  std::vector<int> bits;                   // the random draws, in order
  std::vector<int> after;                  // slots 0..14 after
  std::vector<std::pair<int, int>> games;  // (winner, loser), every rated game
  int stateAfter;
  bool ended;         // the tournament is over (current 20); a won final stays until its prize is paid
  int championAfter;  // championships of tournament 7, from 2
  int trophiesAfter;  // from 3
};

const std::vector<int> kEntrants = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0};

const Stage kStages[] = {
    {"quarter-final won", 1, kEntrants, 1, {1, 0, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 1, 4, 5, 8, 0, 0, 0},
        {{1, 2}, {4, 3}, {5, 6}, {8, 7}}, 2, false, 2, 3},
    {"quarter-final lost", 1, kEntrants, 2, {0, 1, 0, 1, 0, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 2, 3, 6, 7, 3, 6, 6},
        {{2, 1}, {3, 4}, {6, 5}, {7, 8}, {3, 2}, {6, 7}, {6, 3}}, 0, true, 2, 3},
    {"semi-final won", 2, {1, 2, 3, 4, 5, 6, 7, 8, 1, 4, 5, 8, 0, 0, 0}, 1, {1},
        {1, 2, 3, 4, 5, 6, 7, 8, 1, 4, 5, 8, 1, 8, 0}, {{1, 4}, {8, 5}}, 3, false, 2, 3},
    {"semi-final lost", 2, {2, 1, 3, 4, 5, 6, 7, 8, 4, 1, 5, 8, 0, 0, 0}, 2, {0, 1},
        {2, 1, 3, 4, 5, 6, 7, 8, 4, 1, 5, 8, 4, 5, 5}, {{4, 1}, {5, 8}, {5, 4}}, 0, true, 2, 3},
    {"final won", 3, {1, 2, 3, 4, 5, 6, 7, 8, 1, 4, 5, 8, 5, 1, 0}, 1, {},
        {1, 2, 3, 4, 5, 6, 7, 8, 1, 4, 5, 8, 5, 1, 1}, {{1, 5}}, 0, false, 3, 4},
    {"final lost", 3, {1, 2, 3, 4, 5, 6, 7, 8, 1, 4, 5, 8, 1, 5, 0}, 2, {},
        {1, 2, 3, 4, 5, 6, 7, 8, 1, 4, 5, 8, 1, 5, 5}, {{5, 1}}, 0, true, 2, 3},
    {"no tournament running", 0, kEntrants, 1, {}, kEntrants, {}, 0, false, 2, 3},
};

TEST_F(TournamentTest, EveryStageWonAndLost) {
  for (const Stage& st : kStages) {
    SCOPED_TRACE(st.name);
    s_clock.clear();
    s_draws = 0;
    draws(st.bits);
    m_nTournaState = st.state;
    m_nTournaCurrent = 7;
    m_nChampionNum[7] = 2;
    m_nGetThropy = 3;
    for (int i = 0; i < 15; ++i) m_nTournaPlayer[i] = st.bracket[i];
    int elo[17], wins[17], losses[17];
    for (int id = 0; id <= 16; ++id) {
      m_nCharElo[id] = 1000 + 37 * id;
      m_nCharTotalWin[id] = m_nCharTotalLose[id] = 0;
      elo[id] = m_nCharElo[id];
      wins[id] = losses[id] = 0;
    }
    // The expected ratings, game by game in the order they are played.
    for (const auto& [w, l] : st.games) {
      ++wins[w];
      ++losses[l];
      elo[w] = calculateElo(true, elo[w], elo[l]);
      elo[l] = calculateElo(false, elo[w], elo[l]);
    }
    std::filesystem::remove(dir_ / "chesssave.dat");

    tournament::setTournamentResult(st.result);

    for (int i = 0; i < 15; ++i) EXPECT_EQ(m_nTournaPlayer[i], st.after[i]) << "slot " << i;
    EXPECT_EQ(s_draws, static_cast<int>(st.bits.size())) << "random draws";
    for (int id = 0; id <= 16; ++id) {
      EXPECT_EQ(m_nCharTotalWin[id], wins[id]) << "wins of " << id;
      EXPECT_EQ(m_nCharTotalLose[id], losses[id]) << "losses of " << id;
      EXPECT_EQ(m_nCharElo[id], elo[id]) << "rating of " << id;
    }
    EXPECT_EQ(m_nTournaState, st.stateAfter);
    EXPECT_EQ(m_nTournaCurrent, st.ended ? 20 : 7);
    EXPECT_EQ(m_nChampionNum[7], st.championAfter);
    EXPECT_EQ(m_nGetThropy, st.trophiesAfter);

    // Saved in every case: the profile read back holds the new state.
    ASSERT_TRUE(std::filesystem::exists(dir_ / "chesssave.dat"));
    const int state = m_nTournaState, slot14 = m_nTournaPlayer[14], myElo = m_nCharElo[1];
    m_nTournaState = 3;
    m_nTournaPlayer[14] = 9;
    m_nCharElo[1] = 0;
    ASSERT_EQ(loadData(), 1);
    EXPECT_EQ(m_nTournaState, state);
    EXPECT_EQ(m_nTournaPlayer[14], slot14);
    EXPECT_EQ(m_nCharElo[1], myElo);
  }
}

TEST_F(TournamentTest, ASixthChampionshipStaysAtFiveStarsButCountsATrophy) {
  m_nTournaState = 3;
  m_nTournaCurrent = 19;
  m_nChampionNum[19] = 5;
  m_nGetThropy = 8;
  m_nTournaPlayer[12] = 1;
  m_nTournaPlayer[13] = 16;
  tournament::setTournamentResult(1);
  EXPECT_EQ(m_nChampionNum[19], 5);
  EXPECT_EQ(m_nGetThropy, 9);
  EXPECT_EQ(m_nTournaPlayer[14], 1);
  EXPECT_EQ(m_nTournaCurrent, 19);  // the bracket ends it when it pays the prize
}

TEST_F(TournamentTest, BracketIdsOutsideTheRosterRateNothing) {
  // A damaged profile: the partner's id would index past the tables.
  m_nTournaState = 3;
  m_nTournaCurrent = 0;
  m_nTournaPlayer[12] = 1;
  m_nTournaPlayer[13] = 99;
  const int before = m_nCharElo[1];
  tournament::setTournamentResult(2);
  EXPECT_EQ(m_nCharElo[1], before);
  EXPECT_EQ(m_nCharTotalLose[1], 0);
  EXPECT_EQ(m_nTournaState, 0);
}

TEST_F(TournamentTest, TheLoserIsRatedAgainstTheWinnersNewRating) {
  m_nCharElo[3] = 1500;
  m_nCharElo[4] = 1100;
  tournament::setResultScore(4, 3);
  const int winner = calculateElo(true, 1100, 1500);
  EXPECT_EQ(m_nCharElo[4], winner);
  EXPECT_EQ(m_nCharElo[3], calculateElo(false, winner, 1500));
  EXPECT_EQ(m_nCharTotalWin[4], 1);
  EXPECT_EQ(m_nCharTotalLose[3], 1);
}

TEST_F(TournamentTest, DifficultyByLevelAndStage) {
  struct Range {
    int lo, hi;
  };
  const Range kTable[4][3] = {{{0, 0}, {0, 1}, {0, 2}}, {{0, 1}, {0, 2}, {1, 3}}, {{0, 2}, {1, 3}, {1, 4}},
      {{1, 2}, {2, 3}, {3, 4}}};
  static std::time_t second;
  rnd_set_clock([] { return second; });
  for (int t = 0; t < 20; ++t) {
    for (int stage = 1; stage <= 3; ++stage) {
      SCOPED_TRACE("tournament " + std::to_string(t) + ", stage " + std::to_string(stage));
      m_nTournaCurrent = t;
      m_nTournaState = stage;
      std::set<int> seen;
      for (second = 0; second < 200; ++second) seen.insert(tournament::getTournamentDifficult());
      const Range r = kTable[t / 5][stage - 1];
      EXPECT_EQ(*seen.begin(), r.lo);
      EXPECT_EQ(*seen.rbegin(), r.hi);
      EXPECT_EQ(static_cast<int>(seen.size()), r.hi - r.lo + 1);
    }
  }
  m_nTournaCurrent = 3;
  for (int state : {0, 4, 9, -1}) {
    m_nTournaState = state;
    EXPECT_EQ(tournament::getTournamentDifficult(), 0) << "state " << state;
  }
  m_nTournaState = 2;
  m_nTournaCurrent = 20;
  EXPECT_EQ(tournament::getTournamentDifficult(), 0);
}

}  // namespace
