/*
 * Feeds setGlobalByName a table of name and value texts, checks whether each is accepted, then
 * reads the globals directly to confirm that accepted values were stored and later refused ones
 * did not replace them.
 */
#include <cmath>

#include "app/globals_table.h"
#include "core/gibo.h"
#include "engine/mchess.h"
#include "state_fixture.h"

namespace {

using GlobalsTableTest = StateTest;

TEST_F(GlobalsTableTest, SetsKnownNamesAndRefusesTheRest) {
  const struct {
    const char* name;
    const char* value;
    bool ok;
  } cases[] = {
      {"m_nRing", "123", true},
      {"m_nRing", "-5", true},
      {"m_nRing", "12x", false},
      {"m_nRing", "", false},
      {"m_nRing", "99999999999", false},
      {"m_nRing[0]", "1", false},
      {"m_nCharElo[16]", "1500", true},
      {"m_nCharElo[17]", "1", false},
      {"m_nCharElo", "1", false},
      {"m_nCharElo[x]", "1", false},
      {"m_nCharElo[3", "1", false},
      {"m_fBgmVolume", "0.25", true},
      {"m_fBgmVolume", "nan", false},
      {"m_fBgmVolume", "0.2.5", false},
      {"m_bSnd", "0", true},
      {"m_bDayCheck", "true", true},
      {"m_bSnd", "256", false},
      {"m_cMoreGame", "-3", true},
      {"m_cMoreGame", "200", false},
      {"m_bChangeRing", "1", true},
      {"m_bGoogleMsgAck", "2", false},
      {"R_GN", "7", true},
      {"m_cNickname", "Kim", true},
      {"m_nNoSuchThing", "1", false},
      {"m_nDiff", "3", true},
      {"m_aCatched[11]", "2", true},
      {"m_aCatched[12]", "2", false},
  };
  // Rows run in order on the same globals, so the last accepted row for a name decides the value
  // expected below.
  for (const auto& c : cases) EXPECT_EQ(setGlobalByName(c.name, c.value), c.ok) << c.name << " = " << c.value;

  // 123 is stored first, then -5; the refused rows that follow, such as 12x, must leave -5 in
  // place.
  EXPECT_EQ(m_nRing, -5);
  EXPECT_EQ(m_nCharElo[16], 1500);
  // No row sets index 15, so a change here would mean the write to 16 hit its neighbour.
  EXPECT_EQ(m_nCharElo[15], 1000);
  // 0.25 is exact in binary, so plain equality holds.
  EXPECT_EQ(m_fBgmVolume, 0.25f);
  EXPECT_EQ(m_bSnd, 0);
  EXPECT_EQ(m_bDayCheck, 1);
  EXPECT_EQ(m_cMoreGame, -3);
  EXPECT_TRUE(m_bChangeRing.load());
  EXPECT_FALSE(m_bGoogleMsgAck.load());
  EXPECT_EQ(R_GN, 7);
  EXPECT_STREQ(m_cNickname, "Kim");
  EXPECT_EQ(m_nDiff, 3);
  EXPECT_EQ(m_aCatched[11], 2);
}

}  // namespace
