// The engine's invariant checks are on in this build (debug and sanitizer
// presets) and catch what they are for.
#include <gtest/gtest.h>

#include "engine/checks.h"
#include "engine/mchess.h"

using mchess_detail::UnmakeGuard;

TEST(EngineChecksDeathTest, GuardSeesEveryPartOfThePositionAMoveMustGiveBack) {
#if !VELLUMOR_ENGINE_CHECKS
  GTEST_SKIP() << "checks are compiled out of this build";
#else
  mChess.init_ready(kWhite, kBlack);
  struct Case {
    const char* what;
    void (*spoil)();
  } cases[] = {
      {"a square", [] { MChess::m_pan[6][4].set(kEmpty, kEmpty); }},
      {"a piece's colour", [] { MChess::m_pan[7][0].m_nColor = kBlack; }},
      {"the en-passant square", [] { mChess.m_nPassX = 4, mChess.m_nPassY = 5; }},
      {"a castling flag", [] { mChess.m_bCastle[5] = 1; }},
  };
  for (const Case& c : cases) {
    // Starts from a fresh position each time, so that one case's damage does not hide in the next
    // guard's picture of the board.
    mChess.init_ready(kWhite, kBlack);
    // The guard remembers the position as it stands here, so it has to be made before the
    // spoiling.
    const UnmakeGuard guard(mChess, MChess::m_pan);
    EXPECT_TRUE(guard.unchanged()) << c.what;
    c.spoil();
    EXPECT_FALSE(guard.unchanged()) << c.what;
    // The failing check runs in a child process, so the test itself survives; the text must name
    // the condition that failed.
    EXPECT_DEATH(ENGINE_CHECK(guard.unchanged()), "engine invariant failed: guard.unchanged") << c.what;
  }
#endif
}

TEST(EngineChecksDeathTest, PlySlotsOutsideTheFixedArraysStopTheProgram) {
#if !VELLUMOR_ENGINE_CHECKS
  GTEST_SKIP() << "checks are compiled out of this build";
#else
  mChess.init_ready(kWhite, kBlack);
  // The values 8 and -1 lie just outside the valid slots 0 to 7, one on each side.
  EXPECT_DEATH(mChess.s_passrcast(8), "slot >= 0 && slot < 8");
  EXPECT_DEATH(mChess.o_passrcast(-1), "slot >= 0 && slot < 8");
  mChess.s_passrcast(7);  // the last slot is fine
  mChess.o_passrcast(7);
#endif
}
