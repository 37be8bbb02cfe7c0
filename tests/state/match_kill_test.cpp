// The real game killed with SIGKILL in the middle of a match of each mode
// (the computer thinking, or the player to move), then started again on the
// same folder: the title offers the match, and continuing shows it exactly as
// it stood before the kill. Leaving it is abandoning it; a hostile file in
// its place is refused and the game starts as usual.
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/career.h"
#include "core/kept_match.h"
#include "core/match_mode.h"
#include "core/savedata.h"
#include "state_fixture.h"

namespace {

// The title's popup buttons, from the centre.
const char* const kTapContinue = "tap -115 -140\n";
const char* const kTapLeave = "tap 115 -140\n";

class MatchKillTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    ::chmod(dir_.c_str(), 0700);
    // A player with a profile and a tournament in its semi-final.
    m_nMyChar = 3;
    setNickname("Kept");
    m_nTournaCurrent = 1;
    m_nTournaState = kStageSemiFinal;
    const int bracket[kBracketSlots] = {3, 4, 5, 6, 7, 8, 9, 10, 3, 6, 8, 10, 0, 0, 0};
    for (int s = 0; s < kBracketSlots; ++s) m_nTournaPlayer[s] = bracket[s];
    g_strChessData = path("chesssave.dat");
    g_strUsername = path("nickname.dat");
    ASSERT_EQ(saveData(), 1);
    ASSERT_EQ(userNicknameWrite(), 1);
  }

  void TearDown() override {
    g_strChessData.clear();
    g_strUsername.clear();
    StateTest::TearDown();
  }

  pid_t start(const std::string& script) {
    const std::string file = path("run.script");
    std::ofstream(file) << script;
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int out = ::open(path("run.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ::dup2(out, 1);
    ::dup2(out, 2);
    const std::string bin = std::string(VELLUMOR_BINARY_DIR) + "/vellumor";
    ::execl(bin.c_str(), bin.c_str(), "--headless", "--res-dir", VELLUMOR_RES_DIR, "--data-dir", dir_.c_str(),
        "--script", file.c_str(), static_cast<char*>(nullptr));
    std::_Exit(121);
  }
  static int finish(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
  int run(const std::string& script) { return finish(start(script)); }
  std::string log() const {
    const Bytes b = readFile("run.log");
    return std::string(b.begin(), b.end());
  }
  // A script line that dumps the screen to `name` in the folder.
  std::string dump(const std::string& name) const { return "dump " + path(name) + "\n"; }
  std::string text(const std::string& name) const {
    const Bytes b = readFile(name);
    return std::string(b.begin(), b.end());
  }

  // Runs `script`, which ends by writing ready.txt and holding still; kills
  // the game there. False when it ended or failed first.
  bool runAndKill(const std::string& script) {
    ::unlink(path("ready.txt").c_str());
    const pid_t pid = start(script + dump("ready.txt") + "wait-message z 60\n");
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!exists("ready.txt") && std::chrono::steady_clock::now() < limit) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(pid, SIGKILL);
    const int status = finish(pid);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // The kept match as the file holds it.
  MatchSnapshot kept() const {
    const Bytes b = readFile("match.dat");
    MatchSnapshot s{};
    std::string why;
    EXPECT_TRUE(decodeKeptMatch(b.data(), b.size(), &s, &why)) << why;
    return s;
  }

  // A dump as the player sees it: hidden nodes (and what they hold) and the
  // spinner's angle left out; the main clock apart.
  struct Screen {
    std::string shown;
    int mainClock = -1;  // seconds, -1 without one
  };
  Screen screenOf(const std::string& name) const {
    std::istringstream in(text(name));
    Screen out;
    std::size_t hiddenDepth = std::string::npos;
    for (std::string line; std::getline(in, line);) {
      const std::size_t depth = line.find_first_not_of(' ');
      if (depth <= hiddenDepth) hiddenDepth = std::string::npos;
      if (hiddenDepth != std::string::npos) continue;
      // The last move's one-second notices (check, en passant, castling) are
      // not shown again.
      const bool notice = line.find("image=\"game/pop_back.png\"") != std::string::npos &&
                          (line.find(" tag=2 ") != std::string::npos || line.find(" tag=3 ") != std::string::npos ||
                              line.find(" tag=4 ") != std::string::npos);
      if (notice || (line.size() >= 7 && line.compare(line.size() - 7, 7, " hidden") == 0)) {
        hiddenDepth = depth;
        continue;
      }
      const std::size_t at = line.find(" rotation=");
      if (at != std::string::npos) line.erase(at, line.find(' ', at + 1) - at);
      int h, m, s;
      const std::size_t clock = line.find("pos=(115,400) size=(92,28) text=\"");
      if (clock != std::string::npos && std::sscanf(line.c_str() + clock + 33, "%d:%d:%d", &h, &m, &s) == 3) {
        out.mainClock = 3600 * h + 60 * m + s;
        continue;
      }
      out.shown += line + "\n";
    }
    return out;
  }
};

// Each mode, killed mid-game; the computer thinking in two of them (its
// search held long enough to be caught).
TEST_F(MatchKillTest, AKilledMatchOfEveryModeCarriesOnAsItStood) {
  struct Case {
    const char* name;
    std::string setUp;  // into the match
    int plies;          // play-move / wait-computer pairs before the kill
    bool thinking;      // killed while the computer searches
  };
  const std::string practice =
      "set m_nSelectedMenu 3\nset m_nPracticeDiff 2\nset m_nEnemyChar 12\nset ex_bInitGame 1\n"
      "scene ChessGame\n";
  const std::string practiceBlack = "set m_nSelectedStone 1\n" + practice;
  const std::string tournament = "set m_nSelectedMenu 1\nscene Tournament\ntap 0 -338\nwait 0.1\n";
  const std::string vs = "set m_nSelectedMenu 2\nset m_nEnemyChar 4\nset ex_bInitGame 1\nscene ChessGame\n";
  const Case kCases[] = {
      {"practice, the player to move", practice, 5, false},
      {"practice as black, the computer thinking", practiceBlack, 4, true},
      {"tournament, the computer thinking", tournament, 3, true},
      {"tournament, the player to move", tournament, 6, false},
      {"VS", vs, 9, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path("match.dat"));
    const bool vsMode = c.setUp == vs;
    std::string script = "random-seed 77\n" + c.setUp;
    if (c.setUp == practiceBlack) script += "wait-computer\n";  // the computer opens
    for (int i = 0; i < c.plies; ++i) script += vsMode ? "play-move\n" : "play-move\nwait-computer\n";
    if (c.thinking) script += "slow-computer 60\nplay-move\n";
    script += dump("before.txt");
    ASSERT_TRUE(runAndKill(script)) << log();

    const MatchSnapshot left = kept();
    // VS: the second player's turn after an odd number of moves.
    EXPECT_EQ(left.turn, c.thinking || (vsMode && c.plies % 2 == 1) ? 2 : 1);
    const Screen before = screenOf("before.txt");

    // The next run: the offer, then the match as it stood.
    ASSERT_EQ(run("wait 3.5\n" + dump("offer.txt") + kTapContinue + "wait 0.1\n" + dump("after.txt") +
                  (vsMode ? "play-move\n" : "wait-computer\nplay-move\n")),
        0)
        << log();
    EXPECT_NE(text("offer.txt").find("continue it?"), std::string::npos);
    const Screen after = screenOf("after.txt");
    EXPECT_EQ(after.shown, before.shown);
    // The clocks are kept with each move: the tick that shows the computer's
    // move may already have taken a second off the player's time.
    EXPECT_GE(after.mainClock, before.mainClock);
    EXPECT_LE(after.mainClock, before.mainClock + 1);
    if (c.thinking) {
      EXPECT_NE(after.shown.find("game/loading.png"), std::string::npos);  // thinking again
    }
    const MatchSnapshot now = kept();
    const int count = left.recordCount[0] | left.recordCount[1] << 8;
    // The game went on: the computer's answer if it was thinking, and one move of the player.
    EXPECT_EQ(now.recordCount[0] | now.recordCount[1] << 8, count + (c.thinking ? 2 : 1));
  }
}

// Left, the match is gone as an abandoned one is: the bracket plays the
// same round again from its start.
TEST_F(MatchKillTest, LeavingTheKilledMatchPlaysTheRoundAgainFromTheBracket) {
  const std::string tournament = "set m_nSelectedMenu 1\nscene Tournament\ntap 0 -338\nwait 0.1\n";
  ASSERT_TRUE(runAndKill("random-seed 5\n" + tournament + "play-move\nwait-computer\nplay-move\nwait-computer\n"))
      << log();
  const MatchSnapshot left = kept();
  ASSERT_EQ(left.recordCount[0], 4);
  ASSERT_EQ(run(std::string("wait 3.5\n") + kTapLeave + "wait 0.1\n" + dump("title.txt")), 0) << log();
  EXPECT_FALSE(exists("match.dat"));
  EXPECT_NE(text("title.txt").find("  Title "), std::string::npos);
  EXPECT_EQ(text("title.txt").find("LayerColor tag=5 "), std::string::npos);
  // The profile still has the round to play, against the same opponent.
  ASSERT_EQ(run(tournament + dump("match.txt")), 0) << log();
  EXPECT_NE(text("match.txt").find("ChessGame"), std::string::npos);
  const MatchSnapshot again = kept();
  EXPECT_EQ(again.recordCount[0], 0);
  EXPECT_EQ(again.stage, left.stage);
  EXPECT_EQ(again.opponent, left.opponent);
}

// Something no game wrote, or something that is not a regular file, where
// the match goes: no offer, no crash, the title as usual, and the thing left
// as it was (a FIFO is not even written over by the match played after).
TEST_F(MatchKillTest, AHostileFileIsRefusedAndTheGameStartsAsUsual) {
  const std::string play = "set m_nSelectedMenu 2\nset ex_bInitGame 1\nscene ChessGame\nplay-move\nplay-move\n";
  ASSERT_EQ(run(play), 0) << log();
  const Bytes good = readFile("match.dat");
  ASSERT_EQ(good.size(), kKeptMatchFileSize);
  struct Case {
    const char* name;
    Bytes bytes;
    bool fifo;
  };
  Bytes flipped = good, shortened = good, hostile = good;
  flipped[40] ^= 1;
  shortened.resize(100);
  // Every byte of the snapshot out of range, with a checksum that fits.
  {
    MatchSnapshot s{};
    std::memset(&s, 0xEE, sizeof s);
    hostile = encodeKeptMatch(s);
  }
  const Case kCases[] = {
      {"a bit flipped", flipped, false},
      {"cut short", shortened, false},
      {"bytes out of range", hostile, false},
      {"a FIFO", {}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path("match.dat"));
    if (c.fifo) ASSERT_EQ(::mkfifo(path("match.dat").c_str(), 0600), 0);
    else writeFile("match.dat", c.bytes);
    ASSERT_EQ(run("wait 3.5\n" + dump("title.txt") + (c.fifo ? play : "")), 0) << log();
    const std::string title = text("title.txt");
    EXPECT_NE(title.find("  Title "), std::string::npos);
    EXPECT_EQ(title.find("LayerColor tag=5 "), std::string::npos);
    if (c.fifo) {
      struct stat st {};
      ASSERT_EQ(::lstat(path("match.dat").c_str(), &st), 0);
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
    } else {
      EXPECT_EQ(readFile("match.dat"), c.bytes);
    }
  }
}

}  // namespace
