// The driver's `set` keeps values in the ranges the game reads its files
// into, and says so when it has to move one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/globals_table.h"
#include "app/registry.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/savedata.h"
#include "engine/mchess.h"
#include "platform/driver.h"

namespace fs = std::filesystem;

namespace {
// Each test works in a folder of its own, named after the process and the test, so tests run side
// by side do not read one another's profile. The globals are shared by the whole process and are
// therefore set afresh on both sides of a test.
class SetRangesTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellumor-set-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same number would otherwise pass for this
    // test's files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    initGlobals();
    setWritablePath(dir.string());
    // saveData and loadData go through this path; the damaged-tournament test below opens it to
    // alter the saved profile in place.
    g_strChessData = (dir / "chesssave.dat").string();
  }
  void TearDown() override {
    setWritablePath("");
    initGlobals();
    fs::remove_all(dir);
  }
  fs::path dir;
};

const std::string kMax = std::to_string(INT_MAX);
// The value a name of the tables below stands for.
long current(const std::string& n) {
  // Built anew on every call, so it holds the values of that moment. A static map would keep
  // answering with those of the first call.
  const std::map<std::string, long> now = {
      {"R_GN", R_GN},
      {"R_GCUR", R_GCUR},
      {"R_GX[0]", R_GX[0]},
      {"R_GY[3]", R_GY[3]},
      {"R_GS[1]", R_GS[1]},
      {"m_eStone", m_eStone},
      {"m_uStone", m_uStone},
      {"m_nDiff", m_nDiff},
      {"m_nEquipBoard", m_nEquipBoard},
      {"m_nEquipChessman", m_nEquipChessman},
      {"m_nTournaCurrent", m_nTournaCurrent},
      {"m_nTournaState", m_nTournaState},
      {"m_nGiboSlot", m_nGiboSlot},
      {"m_nTournaPlayer[7]", m_nTournaPlayer[7]},
      {"m_nTournaPlayer[14]", m_nTournaPlayer[14]},
      {"m_nChampionNum[0]", m_nChampionNum[0]},
      {"m_nChampionNum[19]", m_nChampionNum[19]},
      {"m_nMyChar", m_nMyChar},
      {"m_bChessmanBuy[3]", m_bChessmanBuy[3]},
      {"m_nRing", m_nRing},
      {"m_nCharElo[16]", m_nCharElo[16]},
      {"m_cMoreGame", m_cMoreGame},
      {"m_bGoogleView2", m_bGoogleView2},
  };
  auto it = now.find(n);
  // ADD_FAILURE because ASSERT cannot be used in a function that returns a value. The LONG_MIN
  // that follows matches no row of the tables.
  if (it == now.end()) ADD_FAILURE() << "no reader for " << n;
  return it == now.end() ? LONG_MIN : it->second;
}
const std::string kMin = std::to_string(INT_MIN);

TEST_F(SetRangesTest, OutOfRangeValuesAreBroughtInAndSaidSo) {
  // Some rows show more than a plain clamp. Squares are held digit by digit: 58 becomes 57
  // although it is below 77. m_eStone ends at 0 or 6, so 2 moves to 0. m_nTournaCurrent takes -1
  // as 20, while -2 goes to 0.
  const struct {
    const char* name;
    std::string value;
    long stored;
    bool said;
  } cases[] = {
      {"R_GN", "-1", 0, true},
      {"R_GN", "500", kGiboMaxMoves, true},
      {"R_GN", "12", 12, false},
      {"R_GCUR", "-1", -1, false},
      {"R_GCUR", "-2", -1, true},
      {"R_GX[0]", "99", 77, true},
      {"R_GY[3]", "58", 57, true},
      {"R_GS[1]", "16", 15, true},
      {"m_eStone", kMax, 6, true},
      {"m_eStone", kMin, 0, true},
      {"m_eStone", "2", 0, true},
      {"m_uStone", "6", 6, false},
      {"m_nDiff", "9", 4, true},
      {"m_nEquipBoard", kMax, 5, true},
      {"m_nEquipBoard", "-1", 0, true},
      {"m_nEquipChessman", kMax, 7, true},
      {"m_nTournaCurrent", "-1", 20, true},
      {"m_nTournaCurrent", "-2", 0, true},
      {"m_nTournaCurrent", "19", 19, false},
      {"m_nTournaPlayer[14]", "17", 16, true},
      {"m_nChampionNum[0]", "6", 5, true},
      {"m_nMyChar", kMin, 0, true},
      {"m_bChessmanBuy[3]", "7", 1, true},
      {"m_nRing", kMax, INT_MAX, false},
      {"m_nRing", "-5", -5, false},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    // A value that had to be moved still counts as set, so true is expected on every row.
    EXPECT_TRUE(setGlobalByName(c.name, c.value)) << c.name << " " << c.value;
    const std::string said = ::testing::internal::GetCapturedStderr();
    const long now = current(c.name);
    EXPECT_EQ(now, c.stored) << c.name << " " << c.value;
    // This works both ways: a value kept as given must print nothing at all.
    EXPECT_EQ(!said.empty(), c.said) << c.name << " " << c.value << ": " << said;
    // The message has to name the global and the value it ended with. For R_GN given 500 that is
    // kGiboMaxMoves, not 500.
    if (c.said) {
      EXPECT_NE(said.find(c.name), std::string::npos) << said;
      EXPECT_NE(said.find(std::to_string(c.stored)), std::string::npos) << said;
    }
  }
  // A volume is a float: brought into 0..1 as well.
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(setGlobalByName("m_fEftVolume", "2.5"));
  EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
  EXPECT_EQ(m_fEftVolume, 1.0f);
}

// Whatever `set` leaves in a stored global is what loading the profile would
// leave: saving then loading changes nothing.
TEST_F(SetRangesTest, WhatSetLeavesSurvivesASaveAndALoad) {
  // Everything owned, so the equipped indices keep their value on load.
  for (auto& b : m_bChessmanBuy) b = 1;
  for (auto& b : m_bBoardBuy) b = 1;
  const char* names[] = {"m_nMyChar", "m_nGiboSlot", "m_nEquipChessman", "m_nEquipBoard", "m_nTournaState",
      "m_nTournaCurrent", "m_nTournaPlayer[7]", "m_nChampionNum[19]", "m_nRing", "m_nCharElo[16]", "m_cMoreGame",
      "m_bGoogleView2"};
  // Besides the ends of int, these sit round the limits of a byte: -129 is just below a signed
  // one, 127 its top and 255 the top of an unsigned one. A value cut short on its way to the file
  // would come back different.
  const std::string values[] = {kMin, "-129", "-1", "0", "1", "4", "6", "17", "21", "127", "255", kMax};
  for (const char* name : names) {
    for (const std::string& v : values) {
      ::testing::internal::CaptureStderr();
      const bool ok = setGlobalByName(name, v);
      ::testing::internal::GetCapturedStderr();
      if (!ok) continue;  // does not fit the type
      // The comparison is with what `set` left, not with v: m_nEquipBoard given INT_MAX holds 5,
      // and 5 must come back.
      const long set = current(name);
      // Saving and loading must succeed for every value that was set, even an m_cMoreGame outside
      // 0..5; there only the comparison is skipped.
      ASSERT_EQ(saveData(), 1);
      ASSERT_EQ(loadData(), 1);
      // The start counter alone may be put anywhere by a script.
      if (std::string(name) == "m_cMoreGame" && (set < 0 || set > 5)) continue;
      EXPECT_EQ(current(name), set) << name << " " << v;
    }
  }
}

// A damaged tournament number of -1 means none is running, as 20 does.
TEST_F(SetRangesTest, AProfileWithTournamentMinusOneLoadsWithNoneRunning) {
  // A running tournament is saved first, so the 20 expected at the end can come only from loading
  // the altered byte.
  m_nTournaCurrent = 7;
  ASSERT_EQ(saveData(), 1);
  {
    // Opening for both reading and writing keeps the rest of the profile; writing alone would
    // empty it. The inner block closes the stream, so the byte is in the file before loadData
    // reads it.
    std::fstream f(g_strChessData, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(26);
    // As a signed byte 0xFF is -1.
    f.put(static_cast<char>(0xFF));
  }
  ASSERT_EQ(loadData(), 1);
  EXPECT_EQ(m_nTournaCurrent, 20);
}

TEST_F(SetRangesTest, ANegativeRecordLengthCannotSendAMoveOutsideTheRecord) {
  vp::Driver driver;
  registerGameWithDriver();
  EXPECT_EQ(driver.runLine("set m_nSelectedMenu 2"), "");  // two people: no computer
  EXPECT_EQ(driver.runLine("set ex_bInitGame 1"), "");
  EXPECT_EQ(driver.runLine("scene ChessGame"), "");
  driver.wait(0.5);
  ::testing::internal::CaptureStderr();
  // The -1 is stored as 0, so the move played next goes to index 0 and the count becomes 1.
  EXPECT_EQ(driver.runLine("set R_GN -1"), "");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("R_GN"), std::string::npos);
  EXPECT_EQ(driver.runLine("play-move"), "");
  EXPECT_EQ(R_GN, 1);
  // The OR is 0 only when both entries are 0, so a move with square 0 at one end still passes.
  EXPECT_NE(R_GX[0] | R_GY[0], 0);  // the move is at the record's start
  // The hooks are not part of the local driver and would outlast it. The checks above are all
  // EXPECT, so a failed one does not skip this line.
  vp::driver::clearHooks();
}
}  // namespace
