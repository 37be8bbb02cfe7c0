/*
 * Checks the byte layout of the saved profile, date and nickname files, how damaged or short files
 * are read, and what an interrupted save leaves behind. The code under test works on global
 * variables and global path strings, so a typical test gets a valid file from freshStart, changes
 * its bytes or the globals, loads or saves, and compares the two sides. initGlobals comes between
 * a save and a load so that the values checked are the file's and not ones still in memory.
 * Loading has to bring fields into range, because a later save stores whatever the globals then
 * hold.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "core/gibo.h"
#include "core/savedata.h"
#include "state_fixture.h"

namespace {

using ProfileTest = StateTest;

// Copies the float's bytes as they lie in memory, so a comparison is exact to the bit and a NaN
// keeps its sign when it is patched into a file.
Bytes floatBytes(float f) {
  unsigned char b[4];
  std::memcpy(b, &f, 4);
  return Bytes(b, b + 4);
}

// Memory starts out dirty here: the rating and the purchase flag must be reset by the launch,
// while m_bIsKor must survive it.
TEST_F(ProfileTest, FreshInstallCreatesDefaultProfile) {
  // A host callback may already have run; the launch resets only the tables.
  m_bIsKor = 1;
  m_nCharElo[3] = 5;
  m_bChessmanBuy[2] = 1;
  launchDataSteps(dir_);
  EXPECT_EQ(m_bIsKor, 1);
  EXPECT_EQ(m_bChessmanBuy[2], 0);

  EXPECT_EQ(m_nRing, 3000);
  EXPECT_EQ(m_fBgmVolume, 0.5f);
  EXPECT_EQ(m_fEftVolume, 0.5f);
  EXPECT_EQ(m_nTournaCurrent, 20);
  EXPECT_EQ(m_nEquipChessman, 0);
  EXPECT_EQ(m_nEquipBoard, 0);
  EXPECT_EQ(m_bDayCheck, 1);
  // A new profile counts from 0, and this launch is already the first one counted.
  EXPECT_EQ(m_cMoreGame, 1);
  EXPECT_STREQ(m_cNickname, "");
  for (int i = 0; i < 17; ++i) EXPECT_EQ(m_nCharElo[i], 1000) << i;

  const Bytes b = readFile("chesssave.dat");
  ASSERT_EQ(b.size(), 283u);
  // The ring count is a little-endian 32-bit integer at offset 3: 3000 is 0x0BB8, stored as B8 0B
  // 00 00.
  EXPECT_EQ(Bytes(b.begin() + 3, b.begin() + 7), (Bytes{0xB8, 0x0B, 0x00, 0x00}));
  EXPECT_EQ(Bytes(b.begin() + 9, b.begin() + 17), (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(b.begin() + 17, b.begin() + 23), (Bytes{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(b[26], 20);
  // Seventeen ratings of four bytes each fill 182 to 249, since 182 + 17 * 4 = 250.
  for (int off = 182; off < 250; off += 4) EXPECT_EQ(i32At(b, off), 1000) << off;
  EXPECT_EQ(Bytes(b.begin() + 271, b.begin() + 275), floatBytes(0.5f));
  EXPECT_EQ(Bytes(b.begin() + 275, b.begin() + 279), floatBytes(0.5f));
  EXPECT_EQ(b[279], 1);

  // 7 March: month then day, two digits each, no terminator.
  EXPECT_EQ(readFile("daytime.dat"), (Bytes{0x30, 0x33, 0x30, 0x37}));
  // No record was saved; no temporary file is left behind.
  EXPECT_EQ(listFolder(), (std::vector<std::string>{"chesssave.dat", "daytime.dat"}));
  // The record paths are set by the launch even though no record file exists yet.
  EXPECT_EQ(g_strGiboData[5], path("gsix.dat"));
  EXPECT_EQ(g_strGiboInfoData, path("giboinfo.dat"));
}

// Sets the first or last entry of the arrays, so a field that is one byte too wide or too narrow
// shifts something that is checked. Changing any offset here means that profiles already saved no
// longer load correctly.
TEST_F(ProfileTest, EveryFieldLandsAtItsOffset) {
  freshStart();
  m_bSnd = 0;
  m_bBgm = 1;
  m_bVib = 0;
  m_nRing = -2;
  m_nMyChar = 16;
  m_nGiboSlot = 6;
  m_bChessmanBuy[7] = 1;
  m_bBoardBuy[5] = 1;
  m_nEquipChessman = 7;
  m_nEquipBoard = 5;
  m_nTournaState = 3;
  m_nTournaCurrent = 19;
  m_nTournaPlayer[14] = 16;
  m_nGetThropy = 0x01020304;
  m_nCharTotalWin[16] = 77;
  m_nCharTotalLose[0] = 88;
  m_nCharElo[16] = 1234;
  m_nChampionNum[19] = 5;
  m_nCountry = 2;
  m_fEftVolume = 0.25f;
  m_fBgmVolume = 1.0f;
  m_cMoreGame = 5;
  m_bGoogleView1 = 1;
  m_bGoogleView3 = 1;
  ASSERT_EQ(saveData(), 1);

  const Bytes b = readFile("chesssave.dat");
  ASSERT_EQ(b.size(), 283u);
  // Array offsets are base plus index: 16 is 9 + 7 for the last chess set, 22 is 17 + 5 for the
  // last board, 41 is 27 + 14 for the last bracket slot, 269 is 250 + 19 for the last
  // championship. The ring count -2 is FE FF FF FF, checked at its two ends, and 0x01020304 puts 4
  // at 42 and 1 at 45.
  const struct {
    int offset;
    unsigned char value;
  } bytes[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0xFE}, {6, 0xFF}, {7, 16}, {8, 6}, {16, 1}, {22, 1}, {23, 7}, {24, 5},
      {25, 3}, {26, 19}, {41, 16}, {42, 4}, {45, 1}, {269, 5}, {270, 2}, {279, 5}, {280, 1}, {281, 0}, {282, 1}};
  for (const auto& c : bytes) EXPECT_EQ(b[c.offset], c.value) << "offset " << c.offset;
  EXPECT_EQ(i32At(b, 46 + 4 * 16), 77);
  EXPECT_EQ(i32At(b, 114), 88);
  EXPECT_EQ(i32At(b, 182 + 4 * 16), 1234);
  EXPECT_EQ(Bytes(b.begin() + 271, b.begin() + 275), floatBytes(0.25f));
  EXPECT_EQ(Bytes(b.begin() + 275, b.begin() + 279), floatBytes(1.0f));

  // And every value comes back as it was.
  initGlobals();
  // The globals were cleared just before, so the values below come from the file.
  ASSERT_EQ(loadData(), 1);
  EXPECT_EQ(m_nRing, -2);
  EXPECT_EQ(m_nMyChar, 16);
  EXPECT_EQ(m_nEquipChessman, 7);
  EXPECT_EQ(m_nEquipBoard, 5);
  EXPECT_EQ(m_nTournaCurrent, 19);
  EXPECT_EQ(m_nTournaPlayer[14], 16);
  EXPECT_EQ(m_nGetThropy, 0x01020304);
  EXPECT_EQ(m_nCharElo[16], 1234);
  EXPECT_EQ(m_nChampionNum[19], 5);
  EXPECT_EQ(m_nCountry, 2);
  EXPECT_EQ(m_fEftVolume, 0.25f);
  EXPECT_EQ(m_bVib, 0);
  EXPECT_EQ(m_bGoogleView3, 1);
}

TEST_F(ProfileTest, StartCounterClampsOnReadAndCountsUpToFive) {
  // The byte is read as signed and then held to 0 to 5: 255 is -1 and 0x80 is -128, both giving 0,
  // while 7 and 127 give 5.
  const struct {
    unsigned char stored;
    int read;
  } cases[] = {{255, 0}, {0x80, 0}, {0, 0}, {3, 3}, {4, 4}, {5, 5}, {7, 5}, {127, 5}};
  freshStart();
  Bytes base = readFile("chesssave.dat");
  for (const auto& c : cases) {
    base[279] = c.stored;
    writeFile("chesssave.dat", base);
    ASSERT_EQ(loadData(), 1);
    EXPECT_EQ(m_cMoreGame, c.read) << "stored " << int(c.stored);
  }

  // A stored negative counts up again from 0, reaches 5 on the fifth start, stays there.
  base[279] = 0xFF;
  writeFile("chesssave.dat", base);
  // Each start reads the count the one before it saved. The stored -1 is raised to 0 before
  // counting, so the first start gives 1; starts 6 and 7 show that the count stays at 5.
  for (int start = 1; start <= 7; ++start) {
    freshStart();
    EXPECT_EQ(m_cMoreGame, start < 5 ? start : 5) << "start " << start;
  }
}

// The rows run in order on one folder, and each is compared with the date the row before left on
// disk, so reordering them changes the expected results.
TEST_F(ProfileTest, DailyCheckComparesMonthAndDayOnly) {
  const struct {
    int year, month, day;
    bool newDay;
    const char* stored;
  } starts[] = {
      {2026, 3, 7, true, "0307"},     // first start: no date file
      {2026, 3, 7, false, "0307"},    // same day
      {2026, 12, 25, true, "1225"},   // another day
      {2027, 12, 25, false, "1225"},  // same date a year later counts as the same day
      {2027, 1, 2, true, "0102"},
  };
  for (const auto& s : starts) {
    setFakeDate(s.year, s.month, s.day);
    freshStart();
    EXPECT_EQ(m_bDayCheck, s.newDay ? 1 : 0) << s.stored;
    EXPECT_STREQ(m_cDayCheckTime, s.stored);
    const Bytes day = readFile("daytime.dat");
    EXPECT_EQ(std::string(day.begin(), day.end()), s.stored);
  }
}

// A writer with an empty path fails and creates nothing. The order matters, since the read
// functions further down fill in the paths.
TEST_F(ProfileTest, WritersNeverBuildPaths) {
  EXPECT_EQ(saveData(), 0);
  EXPECT_EQ(check_day_write(), 0);
  EXPECT_EQ(userNicknameWrite(), 0);
  EXPECT_TRUE(listFolder().empty());
  // Missing files: read functions fail, build their paths, and change nothing.
  m_nRing = 42;
  EXPECT_EQ(loadData(), 0);
  EXPECT_EQ(check_day_read(), 0);
  EXPECT_EQ(userNicknameRead(), 0);
  EXPECT_EQ(m_nRing, 42);
  EXPECT_EQ(g_strChessData, path("chesssave.dat"));
  // Succeeds where the first call failed, because the failed loadData has set g_strChessData in
  // between.
  EXPECT_EQ(saveData(), 1);
  EXPECT_TRUE(exists("chesssave.dat"));
}

// A short file counts as loaded, and what lies past its end becomes zero, not the default of a new
// profile: ratings become 0 and not 1000, volumes 0 and not 0.5.
TEST_F(ProfileTest, ShortProfileReadsAsFarAsItGoes) {
  freshStart();
  m_nCountry = 1;
  m_nTournaCurrent = 4;
  m_nCharTotalLose[16] = 9;
  ASSERT_EQ(saveData(), 1);
  Bytes b = readFile("chesssave.dat");
  // The cut at 200 falls inside a rating. Entry 4 begins at 182 + 4 * 4 = 198, so two of its four
  // bytes remain. The last loss count, at 114 + 4 * 16 = 178, ends at 181 and is whole.
  b.resize(200);
  writeFile("chesssave.dat", b);

  ASSERT_EQ(loadData(), 1);
  EXPECT_EQ(m_nRing, 3000);
  EXPECT_EQ(m_nTournaCurrent, 4);
  EXPECT_EQ(m_nCharTotalLose[16], 9);
  // Ratings at 182.. are whole up to entry 3; entry 4 is cut at byte 200.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m_nCharElo[i], 1000) << i;
  // The two low bytes that remain are E8 03 and the missing high ones read as zero, so the value
  // still comes out as 1000.
  EXPECT_EQ(m_nCharElo[4], 1000 & 0xFFFF);
  for (int i = 5; i < 17; ++i) EXPECT_EQ(m_nCharElo[i], 0) << i;
  EXPECT_EQ(m_fEftVolume, 0.0f);
  EXPECT_EQ(m_fBgmVolume, 0.0f);
  EXPECT_EQ(m_nCountry, 0);
  EXPECT_EQ(m_cMoreGame, 0);

  // A file of a single byte still loads; what is missing reads as zero and
  // then lands in range (the starter set and board stay owned).
  writeFile("chesssave.dat", Bytes{1});
  ASSERT_EQ(loadData(), 1);
  EXPECT_EQ(m_bSnd, 1);
  EXPECT_EQ(m_nRing, 0);
  EXPECT_EQ(m_nTournaCurrent, 0);
  EXPECT_EQ(m_bChessmanBuy[0], 1);
  EXPECT_EQ(m_bBoardBuy[0], 1);
}

// Numbers out of range go to the nearest limit, but an equipped set or board that is out of range
// or not owned falls back to 0, which the player is made to own.
TEST_F(ProfileTest, CorruptProfileFieldsAreBroughtIntoRange) {
  freshStart();
  const Bytes good = readFile("chesssave.dat");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Each patch is an offset and the bytes to put there, applied to a fresh copy of a valid
  // profile. The check runs twice, after the load and again after a save and reload.
  struct Case {
    const char* what;
    std::vector<std::pair<int, Bytes>> patch;
    std::function<void()> check;
  };
  // Single bytes are signed, so 0xF0 is -16 and gives character 0, while 100 gives 16. For the
  // owned chess set, offset 12 is 9 + 3, the purchase flag of set 3, which is what lets the 3 at
  // offset 23 stand.
  const Case cases[] = {
      {"character too high", {{7, {100}}}, [] { EXPECT_EQ(m_nMyChar, 16); }},
      {"character negative", {{7, {0xF0}}}, [] { EXPECT_EQ(m_nMyChar, 0); }},
      {"chess set out of range", {{23, {0x7F}}}, [] { EXPECT_EQ(m_nEquipChessman, 0); }},
      {"chess set negative", {{23, {0xFF}}}, [] { EXPECT_EQ(m_nEquipChessman, 0); }},
      {"chess set not owned", {{23, {3}}}, [] { EXPECT_EQ(m_nEquipChessman, 0); }},
      {"chess set owned", {{12, {1}}, {23, {3}}}, [] { EXPECT_EQ(m_nEquipChessman, 3); }},
      {"board out of range", {{24, {6}}}, [] { EXPECT_EQ(m_nEquipBoard, 0); }},
      {"board not owned", {{24, {2}}}, [] { EXPECT_EQ(m_nEquipBoard, 0); }},
      {"starter set unowned", {{9, {0}}, {17, {0}}},
          [] {
            // Falling back to 0 depends on this: entry 0 has to be owned even when the file says
            // otherwise.
            EXPECT_EQ(m_bChessmanBuy[0], 1);
            EXPECT_EQ(m_bBoardBuy[0], 1);
          }},
      {"record notes", {{8, {7}}}, [] { EXPECT_EQ(m_nGiboSlot, 6); }},
      {"record notes negative", {{8, {0x80}}}, [] { EXPECT_EQ(m_nGiboSlot, 0); }},
      {"tournament state", {{25, {4}}}, [] { EXPECT_EQ(m_nTournaState, 3); }},
      {"tournament current", {{26, {21}}}, [] { EXPECT_EQ(m_nTournaCurrent, 20); }},
      {"tournament current negative", {{26, {0xFE}}}, [] { EXPECT_EQ(m_nTournaCurrent, 0); }},
      {"bracket slots", {{27, {17}}, {41, {0x90}}},
          [] {
            // 17 is one past the last character and becomes 16; 0x90 is negative as a signed byte
            // and becomes 0.
            EXPECT_EQ(m_nTournaPlayer[0], 16);
            EXPECT_EQ(m_nTournaPlayer[14], 0);
          }},
      {"championships", {{250, {6}}, {269, {0xFF}}},
          [] {
            EXPECT_EQ(m_nChampionNum[0], 5);
            EXPECT_EQ(m_nChampionNum[19], 0);
          }},
      {"volumes NaN", {{271, floatBytes(nan)}, {275, floatBytes(-nan)}},
          [] {
            // NaN compares false with both limits, so there is no nearest one to take and the
            // default 0.5 is used. The infinities do compare, and end at 1 and 0.
            EXPECT_EQ(m_fEftVolume, 0.5f);
            EXPECT_EQ(m_fBgmVolume, 0.5f);
          }},
      {"volumes infinite", {{271, floatBytes(inf)}, {275, floatBytes(-inf)}},
          [] {
            EXPECT_EQ(m_fEftVolume, 1.0f);
            EXPECT_EQ(m_fBgmVolume, 0.0f);
          }},
      {"volumes outside", {{271, floatBytes(3.5f)}, {275, floatBytes(-0.25f)}},
          [] {
            EXPECT_EQ(m_fEftVolume, 1.0f);
            EXPECT_EQ(m_fBgmVolume, 0.0f);
          }},
      {"flags above one", {{0, {0x80}}, {9 + 4, {9}}, {280, {2}}},
          [] {
            // Any nonzero byte counts as set and becomes exactly 1, including 0x80, which is
            // negative when signed.
            EXPECT_EQ(m_bSnd, 1);
            EXPECT_EQ(m_bChessmanBuy[4], 1);
            EXPECT_EQ(m_bGoogleView1, 1);
          }},
      // Any language value is kept; only the lookup treats it as English.
      {"language", {{270, {0x9C}}},
          [] {
            // 0x9C is 156 - 256 = -100. The odd value stays in the global, and countryIndex is
            // what turns it into a usable index.
            EXPECT_EQ(m_nCountry, -100);
            EXPECT_EQ(countryIndex(), 0);
          }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b = good;
    // Overwrites in place without growing the file, so a patch has to end within the 283 bytes.
    for (const auto& [off, bytes] : c.patch) std::copy(bytes.begin(), bytes.end(), b.begin() + off);
    writeFile("chesssave.dat", b);
    initGlobals();
    ASSERT_EQ(loadData(), 1);
    c.check();
    // The mended values are what the next save stores.
    ASSERT_EQ(saveData(), 1);
    // Kept from the first load to show that the mended values are stable: reading them back must
    // not change them a second time.
    const int chessman = m_nEquipChessman, board = m_nEquipBoard, character = m_nMyChar;
    initGlobals();
    ASSERT_EQ(loadData(), 1);
    EXPECT_EQ(m_nEquipChessman, chessman);
    EXPECT_EQ(m_nEquipBoard, board);
    EXPECT_EQ(m_nMyChar, character);
    c.check();
  }
}

// A directory takes the profile's name. The load has to fail before it assigns any field, so the
// value in memory stays.
TEST_F(ProfileTest, SomethingElseInPlaceOfTheFileIsNotRead) {
  std::filesystem::create_directory(path("chesssave.dat"));
  m_nRing = 55;
  EXPECT_EQ(loadData(), 0);
  EXPECT_EQ(m_nRing, 55);
  EXPECT_EQ(saveData(), 0);  // cannot replace a folder; memory keeps the value
  EXPECT_EQ(m_nRing, 55);
}

TEST_F(ProfileTest, NicknameIsAlwaysTerminated) {
  const std::string e3 = "\xEA\xB0\x80";  // a three-byte character
  const std::string e2 = "\xC3\xA9";      // a two-byte character
  auto repeat = [](const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  // The name field is 30 bytes, at most 29 of text and a NUL. A cut never splits a character: ten
  // three-byte characters are 30 bytes, and 29 would end inside the tenth, so nine remain, 27
  // bytes. Likewise 28 letters and a two-byte character shrink to the 28 letters.
  const struct {
    const char* what;
    std::string file;
    std::string expected;
  } cases[] = {
      {"29 bytes", std::string(29, 'a') + '\0', std::string(29, 'a')},
      {"short file", "Kim", "Kim"},
      {"30 bytes no NUL", std::string(30, 'b'), std::string(29, 'b')},
      {"300 bytes no NUL", std::string(300, 'c'), std::string(29, 'c')},
      {"three-byte characters", repeat(e3, 10), repeat(e3, 9)},
      {"two-byte characters", repeat(e2, 15), repeat(e2, 14)},
      {"ASCII then a split character", std::string(28, 'd') + e2, std::string(28, 'd')},
      {"empty file", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("nickname.dat", Bytes(c.file.begin(), c.file.end()));
    // Filled with a nonzero letter first, so the zeros expected after the name must have been
    // written by the read.
    std::memset(m_cNickname, 'x', sizeof m_cNickname);
    ASSERT_EQ(userNicknameRead(), 1);
    EXPECT_EQ(m_cNickname[29], '\0');
    EXPECT_EQ(std::string(m_cNickname), c.expected);
    for (std::size_t i = c.expected.size(); i < sizeof m_cNickname; ++i) EXPECT_EQ(m_cNickname[i], 0) << i;

    ASSERT_EQ(userNicknameWrite(), 1);
    // The file has its full 30 bytes whatever the length of the name, even for an empty one.
    const Bytes stored = readFile("nickname.dat");
    ASSERT_EQ(stored.size(), 30u);
    EXPECT_EQ(stored[29], 0);
  }

  // A name set in memory is cut by the same rule: 36 bytes come down to nine whole characters, 27
  // bytes.
  setNickname(repeat(e3, 12));
  EXPECT_EQ(std::string(m_cNickname), repeat(e3, 9));
}

// Steps at which the hook below stops a save.
SaveStep g_stopAt;
// Returning false makes the save give up at that step and report failure; true lets it go on.
bool stopAtStep(const std::string&, SaveStep step) { return step != g_stopAt; }

// _Exit runs no destructors or exit handlers, so the temporary file stays as after a real crash.
// The code 7 tells this death apart from other exits.
bool dieBeforeRename(const std::string&, SaveStep step) {
  if (step == SaveStep::Rename) std::_Exit(7);
  return true;
}

// The statement inside EXPECT_EXIT runs in a child process, so its hook and its ring count of 999
// do not reach this one. The two processes share just the folder, which is where the effect is
// looked for.
TEST_F(ProfileTest, InterruptedSaveLeavesTheOldFileWhole) {
  freshStart();
  m_nRing = 1111;
  ASSERT_EQ(saveData(), 1);
  const Bytes before = readFile("chesssave.dat");

  // A process that dies between writing the new file and the rename.
  EXPECT_EXIT(
      {
        setSaveStepHook(&dieBeforeRename);
        m_nRing = 999;
        saveData();
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(readFile("chesssave.dat"), before);

  // Stopping at Rename leaves the temporary file, as a crash would, while stopping at WriteData
  // removes it. With the child's leftover, the profile and the date file, that makes the four
  // files counted below.
  for (SaveStep step : {SaveStep::Rename, SaveStep::WriteData}) {
    SCOPED_TRACE(step == SaveStep::Rename ? "crash before rename" : "write fails");
    g_stopAt = step;
    setSaveStepHook(&stopAtStep);
    m_nRing = 2222;
    EXPECT_EQ(saveData(), 0);
    // The hook is global and would also stop the later saves of this test if it stayed.
    setSaveStepHook(nullptr);
    EXPECT_EQ(m_nRing, 2222);  // memory keeps the new value
    EXPECT_EQ(readFile("chesssave.dat"), before);
  }
  // Each crash left its temporary file; the failed write cleaned up its own.
  EXPECT_EQ(listFolder().size(), 4u);

  // Memory still holds 2222, so it is cleared to show that the 1111 comes from the untouched file.
  initGlobals();
  ASSERT_EQ(loadData(), 1);
  EXPECT_EQ(m_nRing, 1111);
  // The next save goes through and carries the newer value.
  m_nRing = 3333;
  ASSERT_EQ(saveData(), 1);
  initGlobals();
  ASSERT_EQ(loadData(), 1);
  EXPECT_EQ(m_nRing, 3333);

  // The next start clears the leftovers and keeps the saved profile.
  writeFile("chesssave.dat.tmp", Bytes{1});  // not one of ours: stays
  freshStart();
  EXPECT_EQ(m_nRing, 3333);
  EXPECT_EQ(listFolder(), (std::vector<std::string>{"chesssave.dat", "chesssave.dat.tmp", "daytime.dat"}));
}

}  // namespace

namespace {

// Every file of the player damaged at once: the start-up still completes with
// every index in range and can save again.
TEST_F(ProfileTest, StartUpSurvivesEveryFileDamaged) {
  const char* const files[] = {"chesssave.dat", "daytime.dat", "nickname.dat", "giboinfo.dat", "gone.dat", "gtwo.dat",
      "gthr.dat", "gfor.dat", "gfiv.dat", "gsix.dat"};
  // Patterns 0 to 2 fill the files with one byte each: -1, the lowest and the highest signed
  // value. Patterns 3 to 5 use pseudo-random bytes from three different seeds, the same on each
  // run.
  for (unsigned pattern = 0; pattern < 6; ++pattern) {
    SCOPED_TRACE(pattern);
    uint32_t seed = 12345 + pattern;
    for (const char* f : files) {
      // 700 bytes is far more than the 283 of a profile, the 4 of a date or the 30 of a nickname,
      // so files that are too long are covered too.
      Bytes b(700);
      for (auto& byte : b) {
        seed = seed * 1664525u + 1013904223u;
        // Takes the top byte of the generator, because the low bits of such a sequence repeat
        // after a short period. The seed runs on from file to file, so the random files differ
        // from one another.
        byte = pattern == 0 ? 0xFF : pattern == 1 ? 0x80 : pattern == 2 ? 0x7F : static_cast<unsigned char>(seed >> 24);
      }
      writeFile(f, b);
    }
    freshStart();

    EXPECT_TRUE(m_nMyChar >= 0 && m_nMyChar <= 16);
    // The range is tested first so that && keeps a bad index from reaching the ownership array.
    EXPECT_TRUE(m_nEquipChessman >= 0 && m_nEquipChessman <= 7 && m_bChessmanBuy[m_nEquipChessman]);
    EXPECT_TRUE(m_nEquipBoard >= 0 && m_nEquipBoard <= 5 && m_bBoardBuy[m_nEquipBoard]);
    EXPECT_TRUE(m_nGiboSlot >= 0 && m_nGiboSlot <= 6);
    EXPECT_TRUE(m_nTournaState >= 0 && m_nTournaState <= 3);
    EXPECT_TRUE(m_nTournaCurrent >= 0 && m_nTournaCurrent <= 20);
    for (int v : m_nTournaPlayer) EXPECT_TRUE(v >= 0 && v <= 16) << v;
    for (int v : m_nChampionNum) EXPECT_TRUE(v >= 0 && v <= 5) << v;
    EXPECT_TRUE(m_fBgmVolume >= 0.0f && m_fBgmVolume <= 1.0f);
    EXPECT_TRUE(m_fEftVolume >= 0.0f && m_fEftVolume <= 1.0f);
    // The lower limit is 1 and not 0, because the start has already counted itself after bringing
    // the stored value into range.
    EXPECT_TRUE(m_cMoreGame >= 1 && m_cMoreGame <= 5);
    EXPECT_EQ(m_cNickname[29], '\0');
    EXPECT_TRUE(R_GN >= 0 && R_GN <= kGiboMaxMoves);
    // The damaged date never matches today, so this is a new day.
    EXPECT_EQ(m_bDayCheck, 1);
    // The start has written the profile back at its proper size in place of the 700 damaged bytes.
    EXPECT_EQ(readFile("chesssave.dat").size(), 283u);
    EXPECT_EQ(readFile("daytime.dat"), (Bytes{'0', '3', '0', '7'}));
    EXPECT_EQ(userNicknameWrite(), 1);
    EXPECT_EQ(rms_savegibo(0), 1);
  }
}

}  // namespace

namespace {

// A save that died before its rename leaves "<file>.tmp.XXXXXX"; the next
// start removes those of every player file, and nothing else.
TEST_F(ProfileTest, StartUpRemovesLeftoversOfEveryPlayerFile) {
  const char* const files[] = {"chesssave.dat", "daytime.dat", "nickname.dat", "giboinfo.dat", "gone.dat", "gtwo.dat",
      "gthr.dat", "gfor.dat", "gfiv.dat", "gsix.dat"};
  for (const char* f : files) writeFile(std::string(f) + ".tmp.Ab12Cd", Bytes{1, 2, 3});
  // Has the same ending as the leftovers but not the name of a player file, so a cleanup that went
  // by the ending alone would wrongly remove it.
  writeFile("keep.tmp.Ab12Cd", Bytes{1});
  freshStart();
  EXPECT_EQ(listFolder(), (std::vector<std::string>{"chesssave.dat", "daytime.dat", "keep.tmp.Ab12Cd"}));
}

}  // namespace
