#include <cstring>
#include <functional>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/gibo.h"
#include "state_fixture.h"

namespace {

class GiboTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // The load functions build every path, as start-up does.
    rms_loadgiboinfo();
    for (int i = 0; i < kGiboSlots; ++i) rms_loadgibo(i);
  }

  // Ten plausible moves, each a distinct entry.
  static void recordTenMoves() {
    const int moves[10][4] = {{6, 4, 4, 4}, {1, 4, 3, 4}, {7, 6, 5, 5}, {0, 1, 2, 2}, {7, 5, 4, 2}, {0, 6, 2, 5},
        {6, 3, 5, 3}, {1, 3, 2, 3}, {7, 2, 3, 6}, {0, 5, 1, 4}};
    for (const auto& m : moves) ASSERT_TRUE(addGiboMove(m[0], m[1], m[2], m[3], 12));
  }

  static Bytes recordFileBytes(int count, signed char x, signed char y, signed char s) {
    Bytes b(kGiboFileSize, 0);
    for (int i = 0; i < kGiboMaxMoves; ++i) {
      b[i] = static_cast<unsigned char>(x);
      b[202 + i] = static_cast<unsigned char>(y);
      b[404 + i] = static_cast<unsigned char>(s);
    }
    const auto n = static_cast<unsigned>(count);
    for (int i = 0; i < 4; ++i) b[606 + i] = static_cast<unsigned char>(n >> (8 * i));
    return b;
  }
};

TEST_F(GiboTest, SlotFileNames) {
  const struct {
    int slot;
    const char* name;
  } cases[] = {{0, "gone.dat"}, {1, "gtwo.dat"}, {2, "gthr.dat"}, {3, "gfor.dat"}, {4, "gfiv.dat"}, {5, "gsix.dat"},
      {9, "gsix.dat"}, {-1, "gsix.dat"}};
  for (const auto& c : cases) EXPECT_EQ(RmsGibo(c.slot), c.name) << c.slot;
  EXPECT_EQ(g_strGiboData[2], path("gthr.dat"));
}

TEST_F(GiboTest, TenMoveGameSavedIntoSlotTwoAndReadBack) {
  recordTenMoves();
  m_nGiboUstone = 6;
  m_nGiboTournament = 12;
  m_nGiboEchar = 9;
  setFakeDate(2026, 3, 7, 14, 5);
  set_gibo(2);

  const Bytes rec = readFile("gthr.dat");
  ASSERT_EQ(rec.size(), 610u);
  EXPECT_EQ(Bytes(rec.begin() + 606, rec.end()), (Bytes{10, 0, 0, 0}));
  EXPECT_EQ(rec[0], 44);  // first move: (6,4) -> (4,4)
  EXPECT_EQ(rec[202], 46);
  EXPECT_EQ(rec[404], 12);
  EXPECT_EQ(rec[10], 0);  // beyond the last move
  const Bytes info = readFile("giboinfo.dat");
  ASSERT_EQ(info.size(), 48u);
  EXPECT_EQ(Bytes(info.begin() + 8, info.begin() + 12), (Bytes{3, 7, 14, 5}));
  EXPECT_EQ(Bytes(info.begin() + 33, info.begin() + 36), (Bytes{6, 12, 9}));
  EXPECT_NE(info[32], 0);  // names the moves it goes with
  EXPECT_EQ(info[0], 0);   // other slots stay empty

  signed char gx[kGiboMaxMoves], gy[kGiboMaxMoves], gs[kGiboMaxMoves];
  std::memcpy(gx, R_GX, sizeof gx);
  std::memcpy(gy, R_GY, sizeof gy);
  std::memcpy(gs, R_GS, sizeof gs);
  freshStart();  // slot 2 is the only record, so the last one read
  EXPECT_EQ(R_GN, 10);
  EXPECT_EQ(std::memcmp(gx, R_GX, sizeof gx), 0);
  EXPECT_EQ(std::memcmp(gy, R_GY, sizeof gy), 0);
  EXPECT_EQ(std::memcmp(gs, R_GS, sizeof gs), 0);
  EXPECT_EQ(RGIBO_NAME[8], 3);
  EXPECT_EQ(RGIBO_INFO[4 * 2 + 2], 12);
}

TEST_F(GiboTest, MoveEncodingAndTheRecordLimit) {
  // White castles king-side from the bottom: king (7,4) -> (7,6).
  ASSERT_TRUE(addGiboMove(7, 4, 7, 6, 14));
  // A white pawn promotes to a queen: (1,0) -> (0,0), kind 1.
  ASSERT_TRUE(addGiboMove(1, 0, 0, 0, 1));
  ASSERT_TRUE(addGiboMove(3, 4, 2, 3, 13));
  EXPECT_EQ(R_GX[0], 64);
  EXPECT_EQ(R_GY[0], 77);
  EXPECT_EQ(R_GS[0], 14);
  EXPECT_EQ(R_GX[1], 0);
  EXPECT_EQ(R_GY[1], 1);
  EXPECT_EQ(R_GS[1], 1);
  EXPECT_EQ(R_GX[2], 34);
  EXPECT_EQ(R_GY[2], 23);
  EXPECT_FALSE(addGiboMove(8, 0, 0, 0, 12));
  EXPECT_FALSE(addGiboMove(0, 0, 0, -1, 12));
  EXPECT_EQ(R_GN, 3);

  ASSERT_EQ(rms_savegibo(0), 1);
  const Bytes rec = readFile("gone.dat");
  EXPECT_EQ(rec[0], 64);
  EXPECT_EQ(rec[202], 77);
  EXPECT_EQ(rec[404], 14);

  while (R_GN < kGiboMaxMoves) ASSERT_TRUE(addGiboMove(6, 0, 5, 0, 12));
  EXPECT_FALSE(addGiboMove(5, 0, 4, 0, 12));  // the 203rd move is not recorded
  EXPECT_EQ(R_GN, 202);
  ASSERT_EQ(rms_savegibo(5), 1);
  initGiboGlobals();
  ASSERT_EQ(rms_loadgibo(5), 1);
  EXPECT_EQ(R_GN, 202);
  EXPECT_EQ(R_GX[201], 0);
  EXPECT_EQ(R_GY[201], 56);
}

TEST_F(GiboTest, TruncatedRecordReadsAsFarAsItGoes) {
  Bytes b = recordFileBytes(5, 44, 46, 12);
  b.resize(300);
  writeFile("gtwo.dat", b);
  ASSERT_EQ(rms_loadgibo(1), 1);
  EXPECT_EQ(R_GN, 0);  // the count lies beyond the end
  EXPECT_EQ(R_GX[201], 44);
  EXPECT_EQ(R_GY[97], 46);
  EXPECT_EQ(R_GY[98], 0);
  EXPECT_EQ(R_GS[0], 0);

  writeFile("giboinfo.dat", Bytes{4, 1, 9, 30});
  ASSERT_EQ(rms_loadgiboinfo(), 1);
  EXPECT_EQ(RGIBO_NAME[0], 4);
  EXPECT_EQ(RGIBO_NAME[3], 30);
  EXPECT_EQ(RGIBO_NAME[4], 0);
  EXPECT_EQ(RGIBO_INFO[0], 0);
}

TEST_F(GiboTest, CorruptRecordIsRefusedWhole) {
  const struct {
    const char* what;
    Bytes file;
    int at;  // entry to spoil, or -1
    signed char x, y, s;
    bool accepted;
  } cases[] = {
      {"count above 202", recordFileBytes(203, 0, 0, 12), -1, 0, 0, 0, false},
      {"count 300", recordFileBytes(300, 0, 0, 12), -1, 0, 0, 0, false},
      {"negative count", recordFileBytes(-1, 0, 0, 12), -1, 0, 0, 0, false},
      {"column digit 8", recordFileBytes(4, 44, 46, 12), 3, 48, 46, 12, false},
      {"destination column 8", recordFileBytes(4, 44, 46, 12), 0, 84, 46, 12, false},
      {"row 9", recordFileBytes(4, 44, 46, 12), 1, 44, 49, 12, false},
      {"negative square", recordFileBytes(4, 44, 46, 12), 2, -1, 46, 12, false},
      {"square 127", recordFileBytes(4, 44, 46, 12), 2, 44, 127, 12, false},
      {"kind 16", recordFileBytes(4, 44, 46, 12), 0, 44, 46, 16, false},
      {"negative kind", recordFileBytes(4, 44, 46, 12), 0, 44, 46, -3, false},
      // Entries past the count are never replayed, so they do not spoil the file.
      {"damage past the count", recordFileBytes(4, 44, 46, 12), 4, 99, 99, 99, true},
      {"full record of squares 77", recordFileBytes(202, 77, 77, 15), -1, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    initGiboGlobals();
    ASSERT_TRUE(addGiboMove(7, 4, 7, 6, 14));  // the record in memory
    Bytes b = c.file;
    if (c.at >= 0) {
      b[c.at] = static_cast<unsigned char>(c.x);
      b[202 + c.at] = static_cast<unsigned char>(c.y);
      b[404 + c.at] = static_cast<unsigned char>(c.s);
    }
    writeFile("gfor.dat", b);
    EXPECT_EQ(rms_loadgibo(3), c.accepted ? 1 : 0);
    if (c.accepted) {
      EXPECT_EQ(R_GX[0], static_cast<signed char>(b[0]));
    } else {
      EXPECT_EQ(R_GN, 1);
      EXPECT_EQ(R_GX[0], 64);
      EXPECT_EQ(R_GY[0], 77);
      EXPECT_EQ(R_GS[0], 14);
    }
    // Whatever was kept can be walked without leaving the boards.
    ASSERT_GE(R_GN, 0);
    ASSERT_LE(R_GN, kGiboMaxMoves);
    for (int i = 0; i < R_GN; ++i) {
      EXPECT_LE(R_GX[i] / 10, 7);
      EXPECT_LE(R_GY[i] % 10, 7);
    }
  }
}

TEST_F(GiboTest, DamagedSlotDescriptionsStayUsable) {
  Bytes b(48, 0);
  const unsigned char info[6][4] = {{0, 6, 20, 16}, {0, 0, 30, 1}, {0, 6, 31, 0}, {0, 0, 21, 17}, {0, 6, 29, 255},
      {0, 200, 255, 100}};
  for (int s = 0; s < 6; ++s) {
    b[4 * s] = static_cast<unsigned char>(s + 1);  // month
    for (int k = 0; k < 4; ++k) b[24 + 4 * s + k] = info[s][k];
  }
  writeFile("giboinfo.dat", b);
  ASSERT_EQ(rms_loadgiboinfo(), 1);
  const unsigned char expected[6][2] = {{20, 16}, {30, 1}, {31, 0}, {31, 16}, {31, 16}, {31, 16}};
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(RGIBO_NAME[4 * s], s + 1) << s;
    EXPECT_EQ(RGIBO_INFO[4 * s + 1], info[s][1]) << s;  // colour is only tested against 0
    EXPECT_EQ(RGIBO_INFO[4 * s + 2], expected[s][0]) << s;
    EXPECT_EQ(RGIBO_INFO[4 * s + 3], expected[s][1]) << s;
  }
}

TEST_F(GiboTest, MissingFilesLeaveEmptySlotsAndWritersNeedPaths) {
  EXPECT_EQ(rms_loadgibo(0), 0);
  EXPECT_EQ(rms_loadgiboinfo(), 0);
  for (unsigned char b : RGIBO_NAME) EXPECT_EQ(b, 0);

  initGlobals();  // forgets the paths
  EXPECT_EQ(rms_savegiboinfo(), 0);
  EXPECT_EQ(rms_savegibo(0), 0);
  EXPECT_TRUE(listFolder().empty());
}

}  // namespace

namespace {

int g_stepsLeft = 0;
// Dies at the given step of the saves, as a killed process would.
bool dieAtStep(const std::string&, SaveStep) {
  if (g_stepsLeft-- == 0) std::_Exit(0);
  return true;
}
bool diskFull(const std::string&, SaveStep step) { return step != SaveStep::WriteData; }

// Runs `body` in a child process that the hook kills at its `step`-th save
// step. True when the body ran to its end before that step came.
bool survivedUpTo(int step, const std::function<void()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    g_stepsLeft = step;
    setSaveStepHook(&dieAtStep);
    body();
    std::_Exit(1);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// A game saved over another one, the process killed at every step of the
// save and then, after each, at every step of the start-up that settles it:
// the slot then holds the old game with its description or the new one with
// its own, and the start-up leaves no staged, mark or temporary file. The
// new game's description is chosen so that its check byte also fits the old
// moves: the order of the save alone must keep them apart.
TEST_F(GiboTest, KilledSaveNeverPairsADescriptionWithAnotherGame) {
  ASSERT_TRUE(addGiboMove(6, 4, 4, 4, 12));
  ASSERT_TRUE(addGiboMove(1, 4, 3, 4, 12));
  m_nGiboTournament = 5;
  setFakeDate(2026, 3, 7, 10, 0);
  set_gibo(2);
  const Bytes oldRecord = readFile("gthr.dat"), oldInfo = readFile("giboinfo.dat");

  auto newGame = [this](int minute) {
    R_GN = 2;  // the old game's two moves, ten more
    recordTenMoves();
    m_nGiboTournament = 30;
    setFakeDate(2026, 3, 8, minute / 60, minute % 60);
  };
  int minute = 0;
  for (; minute < 24 * 60; ++minute) {
    newGame(minute);
    set_giboinfo(2);  // in memory only: the old moves are still on disk
    if (rms_loadgibo(2) == 1) break;
  }
  ASSERT_LT(minute, 24 * 60) << "no description of the new game also fits the old moves";
  const Bytes newName{3, 8, static_cast<unsigned char>(minute / 60), static_cast<unsigned char>(minute % 60)};

  bool sawOld = false, sawNew = false;
  bool saveDone = false;
  for (int step = 0; step < 30 && !saveDone; ++step) {
    bool startDone = false;
    for (int startStep = 0; startStep < 10 && !startDone; ++startStep) {
      SCOPED_TRACE(testing::Message() << "save step " << step << ", start-up step " << startStep);
      writeFile("gthr.dat", oldRecord);
      writeFile("giboinfo.dat", oldInfo);
      saveDone = survivedUpTo(step, [&] {
        newGame(minute);
        set_gibo(2);
      });
      startDone = survivedUpTo(startStep, [&] { freshStart(); });
      freshStart();
      ASSERT_EQ(rms_loadgibo(2), 1);
      if (Bytes(RGIBO_NAME + 8, RGIBO_NAME + 12) == (Bytes{3, 7, 10, 0})) {
        sawOld = true;
        EXPECT_EQ(RGIBO_INFO[10], 5);
        EXPECT_EQ(R_GN, 2);
      } else {
        sawNew = true;
        EXPECT_EQ(Bytes(RGIBO_NAME + 8, RGIBO_NAME + 12), newName);
        EXPECT_EQ(RGIBO_INFO[10], 30);
        EXPECT_EQ(R_GN, 12);
      }
      EXPECT_EQ(listFolder(), (std::vector<std::string>{"chesssave.dat", "daytime.dat", "giboinfo.dat", "gthr.dat"}));
    }
    EXPECT_TRUE(startDone);
  }
  EXPECT_TRUE(saveDone);
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

// Root reads and writes any file; this takes that power away from the
// calling process, so that a file's mode counts for it too.
void dropFileModeOverride() {
  __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (::syscall(SYS_capget, &head, data) != 0) return;
  data[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
  ::syscall(SYS_capset, &head, data);
}

// A staged slot file the game cannot read may be the only copy of a save:
// it is never removed nor written over in that run. Saving into its slot
// fails (and says so), other slots still save.
TEST_F(GiboTest, StagedFileThatCannotBeReadIsKept) {
  const bool root = ::geteuid() == 0;
  const Bytes kept = recordFileBytes(7, 33, 44, 12);
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* thing;  // what must still be there, as it was
  };
  const Case cases[] = {
      {"mode 000",
          [&] {
            writeFile("gthr.dat.next", kept);
            ::chmod(path("gthr.dat.next").c_str(), 0);
          },
          "gthr.dat.next"},
      {"a FIFO", [&] { ::mkfifo(path("gthr.dat.next").c_str(), 0600); }, "gthr.dat.next"},
      // Root makes its own device node, so that a fault could only replace that.
      {"a link to a device",
          [&] {
            if (root) ::mknod(path("dev").c_str(), S_IFCHR | 0600, makedev(1, 3));
            std::filesystem::create_symlink(root ? path("dev") : "/dev/null", path("gthr.dat.next"));
          },
          "gthr.dat.next"},
      {"a link loop", [&] { std::filesystem::create_symlink("gthr.dat.next", path("gthr.dat.next")); },
          "gthr.dat.next"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(e.path());
    freshStart();
    initGiboGlobals();
    recordTenMoves();
    ASSERT_EQ(set_gibo(2), 1);
    const Bytes record = readFile("gthr.dat"), info = readFile("giboinfo.dat");
    c.make();
    struct stat before {};
    ASSERT_EQ(::lstat(path(c.thing).c_str(), &before), 0);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dropFileModeOverride();
      freshStart();
      R_GN = 3;
      const int intoTwo = set_gibo(2), intoThree = set_gibo(3);
      std::_Exit(intoTwo == 0 && intoThree == 1 ? 0 : 10 + intoTwo * 2 + intoThree);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    struct stat after {};
    ASSERT_EQ(::lstat(path(c.thing).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (S_ISREG(after.st_mode)) {
      ::chmod(path(c.thing).c_str(), 0600);
      EXPECT_EQ(readFile(c.thing), kept);
    }
    EXPECT_EQ(readFile("gthr.dat"), record);
    const Bytes infoAfter = readFile("giboinfo.dat");
    ASSERT_EQ(infoAfter.size(), 48u);
    EXPECT_EQ(Bytes(infoAfter.begin() + 8, infoAfter.begin() + 12), Bytes(info.begin() + 8, info.begin() + 12));
    EXPECT_EQ(Bytes(infoAfter.begin() + 32, infoAfter.begin() + 36), Bytes(info.begin() + 32, info.begin() + 36));
    EXPECT_NE(infoAfter[12], 0);  // slot 3 saved
  }
}

// The mark of a save that crashed after its renames is removed at start-up;
// one that cannot be read as a mark leaves every file as it is, the slots
// shown empty for that run and no save made, until it is gone.
TEST_F(GiboTest, LeftOverOrDamagedMarkIsSettledOrRefused) {
  recordTenMoves();
  ASSERT_EQ(set_gibo(2), 1);
  const Bytes record = readFile("gthr.dat"), info = readFile("giboinfo.dat");

  writeFile("giboinfo.dat.commit", Bytes{'c', 'o', 'm', 'm', 'i', 't', ' ', '0', ' ', '3', '\n'});
  freshStart();
  EXPECT_FALSE(exists("giboinfo.dat.commit"));
  EXPECT_NE(RGIBO_NAME[8], 0);
  ASSERT_EQ(rms_loadgibo(2), 1);
  EXPECT_EQ(R_GN, 10);

  const Bytes staged = recordFileBytes(4, 11, 22, 12);
  for (const Bytes& mark : {Bytes{'x'}, Bytes{'c', 'o', 'm', 'm', 'i', 't', ' ', '9', '\n'}, Bytes{}}) {
    SCOPED_TRACE(std::string(mark.begin(), mark.end()));
    writeFile("giboinfo.dat.commit", mark);
    writeFile("gthr.dat.next", staged);
    freshStart();
    for (int s = 0; s < kGiboSlots; ++s) EXPECT_EQ(RGIBO_NAME[4 * s], 0) << s;
    R_GN = 1;
    EXPECT_EQ(set_gibo(0), 0);
    EXPECT_EQ(readFile("giboinfo.dat.commit"), mark);
    EXPECT_EQ(readFile("gthr.dat.next"), staged);
    EXPECT_EQ(readFile("gthr.dat"), record);
    EXPECT_EQ(readFile("giboinfo.dat"), info);
  }
  // Once it is gone, the staged file it might have named is dropped.
  std::filesystem::remove(path("giboinfo.dat.commit"));
  freshStart();
  EXPECT_FALSE(exists("gthr.dat.next"));
  EXPECT_NE(RGIBO_NAME[8], 0);
  ASSERT_EQ(rms_loadgibo(2), 1);
  EXPECT_EQ(R_GN, 10);
}

// Earlier builds staged the moves with the description that named them and
// counted the save as made once the description was written: such a file is
// finished when the description is the stored one, dropped when it is not.
TEST_F(GiboTest, SaveStagedByAnEarlierBuildIsFinished) {
  recordTenMoves();
  ASSERT_EQ(set_gibo(1), 1);
  const Bytes info = readFile("giboinfo.dat");
  R_GN = 5;
  set_giboinfo(1);  // the description of a five-move save, in memory
  Bytes described(info);
  for (int i = 0; i < 4; ++i) {
    described[4 + i] = RGIBO_NAME[4 + i];
    described[28 + i] = RGIBO_INFO[4 + i];
  }
  Bytes old(readFile("gtwo.dat"));
  old[606] = 5;
  for (int i = 0; i < 4; ++i) old.push_back(RGIBO_NAME[4 + i]);
  for (int i = 0; i < 4; ++i) old.push_back(RGIBO_INFO[4 + i]);
  ASSERT_EQ(old.size(), 618u);

  writeFile("giboinfo.dat", described);
  writeFile("gtwo.dat.next", old);
  freshStart();
  EXPECT_FALSE(exists("gtwo.dat.next"));
  ASSERT_EQ(rms_loadgibo(1), 1);
  EXPECT_EQ(R_GN, 5);

  writeFile("giboinfo.dat", info);  // names the ten-move game
  writeFile("gtwo.dat", Bytes(old.begin(), old.begin() + 610));
  old[606] = 10;
  writeFile("gtwo.dat.next", old);
  freshStart();
  EXPECT_FALSE(exists("gtwo.dat.next"));
  EXPECT_EQ(readFile("gtwo.dat")[606], 5);
  EXPECT_EQ(RGIBO_NAME[4], 0);  // the five moves left in the file do not fit its description
}

TEST_F(GiboTest, MovesOfAnotherGameAreNotShownUnderADescription) {
  recordTenMoves();
  set_gibo(0);
  R_GN = 3;
  set_gibo(1);
  // Slot 1's file replaced by slot 0's: same layout, other game.
  writeFile("gtwo.dat", readFile("gone.dat"));
  freshStart();
  EXPECT_NE(RGIBO_NAME[0], 0);
  EXPECT_EQ(RGIBO_NAME[4], 0);  // shown empty
  EXPECT_EQ(rms_loadgibo(0), 1);
  EXPECT_EQ(R_GN, 10);
  // Its file is left as it was.
  EXPECT_EQ(readFile("gtwo.dat"), readFile("gone.dat"));

  // Descriptions from before the check (first byte 0) load as they are.
  Bytes info(48, 0);
  info[4] = 5;
  info[24 + 4 + 2] = 31;
  writeFile("giboinfo.dat", info);
  freshStart();
  EXPECT_EQ(RGIBO_NAME[4], 5);
  EXPECT_EQ(rms_loadgibo(1), 1);
  EXPECT_EQ(R_GN, 10);
}

TEST_F(GiboTest, SaveThatCannotBeWrittenKeepsTheSlotAsItWas) {
  recordTenMoves();
  set_gibo(3);
  const Bytes record = readFile("gfor.dat"), info = readFile("giboinfo.dat");
  const Bytes name(RGIBO_NAME + 12, RGIBO_NAME + 16);
  R_GN = 4;
  setFakeDate(2026, 4, 1, 9, 9);
  setSaveStepHook(&diskFull);
  set_gibo(3);
  setSaveStepHook(nullptr);
  EXPECT_EQ(Bytes(RGIBO_NAME + 12, RGIBO_NAME + 16), name);  // still names the saved game
  EXPECT_EQ(readFile("gfor.dat"), record);
  EXPECT_EQ(readFile("giboinfo.dat"), info);
  EXPECT_EQ(listFolder(), (std::vector<std::string>{"gfor.dat", "giboinfo.dat"}));
}

}  // namespace
