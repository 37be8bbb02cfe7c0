// The match kept on disk while it is played: written after every move,
// taken back whole by a run that starts with nothing in memory, removed once
// the match ends, and a damaged or hostile file refused and left as it is.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "core/match_mode.h"
#include "core/safe_file.h"
#include "match/match_snapshot.h"
#include "match/tags.h"
#include "match_fixture.h"

using namespace vp;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The computer's search, held at its start while the test looks at the
// position it was asked about.
std::atomic<bool> s_hold{false};
void heldSearch(int difficulty) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (s_hold && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  mChess.play_ai(difficulty);
}

// The pieces on the board as the snapshot writes them. Read while the
// search is held, before it touches the board.
std::vector<std::uint8_t> boardShown() {
  std::vector<std::uint8_t> b;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const int t = MChess::m_dpan[r][c].m_nType;
      b.push_back(static_cast<std::uint8_t>(is_piece(t) ? t : kEmpty));
    }
  return b;
}
std::vector<std::uint8_t> boardOf(const MatchSnapshot& s) {
  return std::vector<std::uint8_t>(s.position.board, s.position.board + 64);
}

class KeptMatchTest : public MatchTest {
protected:
  void SetUp() override {
    MatchTest::SetUp();
    s_hold = false;
    ChessGame::setSearch(heldSearch);
  }
  void TearDown() override {
    s_hold = false;
    ChessGame::setSearch(nullptr);
    clearSnapshot(g_leftMatch);
    forgetHeldFiles();
    MatchTest::TearDown();
  }
  std::string file() const { return keptMatchPath(); }
  Bytes onDisk() const {
    std::ifstream in(file(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void put(const Bytes& b) const {
    std::ofstream(file(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()), b.size());
  }
  // The file's snapshot, or a failure.
  MatchSnapshot kept() {
    MatchSnapshot s{};
    std::string why;
    const Bytes b = onDisk();
    EXPECT_TRUE(decodeKeptMatch(b.data(), b.size(), &s, &why)) << why;
    return s;
  }
  static int count(const MatchSnapshot& s) { return s.recordCount[0] | s.recordCount[1] << 8; }

  // As the next run starts: the scene gone, the match's globals at their
  // start values, only the profile's career state carried over.
  void newRun() {
    Director::getInstance()->replaceScene(Scene::create());
    driver_->frame();
    const int tournament = m_nTournaCurrent, stage = m_nTournaState, me = m_nMyChar;
    initGlobals();
    m_nTournaCurrent = tournament;
    m_nTournaState = stage;
    m_nMyChar = me;
    forgetHeldFiles();
  }
  // The next run takes the kept match and builds its scene.
  ChessGame* carryOn() {
    MatchSnapshot s{};
    std::string why;
    EXPECT_EQ(readKeptMatch(&s, &why), KeptMatch::Found) << why;
    EXPECT_TRUE(takeKeptMatch(s, &why)) << why;
    return start();
  }
};

// Every move is on disk before the next, including the one the computer is
// asked to answer; a new run rebuilds the match byte for byte and the
// computer thinks again.
TEST_F(KeptMatchTest, EveryMoveIsKeptAndANewRunCarriesOnExactly) {
  m_nSelectedMenu = kModePractice;
  m_nSelectedStone = 1;  // the player takes black: the computer opens
  m_nEnemyChar = 7;
  m_nPracticeDiff = 1;
  start();
  ASSERT_TRUE(driver_->waitComputer());
  EXPECT_EQ(count(kept()), 1);
  // Black at the bottom: the board is turned, so the squares are mirrored.
  auto mirrored = [](const char* m) { return std::string{char('a' + 'h' - m[0]), char('1' + '8' - m[1])}; };
  for (const char* m : {"e7e5", "b8c6", "b7b6"}) {
    SCOPED_TRACE(m);
    const int before = R_GN;
    s_hold = true;
    move(mirrored(m).c_str(), mirrored(m + 2).c_str());
    ASSERT_EQ(R_GN, before + 1);
    // On disk before the computer took the engine.
    const MatchSnapshot asked = kept();
    EXPECT_EQ(count(asked), R_GN);
    EXPECT_EQ(asked.turn, 2);
    EXPECT_EQ(boardOf(asked), boardShown());
    if (std::string(m) == "b7b6") break;  // the run dies while the computer thinks
    s_hold = false;
    ASSERT_TRUE(driver_->waitComputer());
    EXPECT_EQ(count(kept()), before + 2);
    EXPECT_EQ(kept().turn, 1);
  }
  const MatchSnapshot left = kept();
  s_hold = false;

  newRun();
  s_hold = true;
  ChessGame* g = carryOn();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(matchMode(), kModePractice);
  EXPECT_EQ(m_nEnemyChar, 7);
  EXPECT_EQ(m_nPracticeDiff, 1);
  EXPECT_TRUE(humanSecond());
  EXPECT_TRUE(ChessGame::computerThinking());
  EXPECT_TRUE(g->m_pThinking->isVisible());
  EXPECT_EQ(boardShown(), boardOf(left));
  s_hold = false;
  ASSERT_TRUE(driver_->waitComputer());
  EXPECT_EQ(R_GN, count(left) + 1);
  EXPECT_EQ(count(kept()), R_GN);
}

// The match is kept until its result is shown: a mate's notice still to tap
// comes back; the result, giving up and the clock running out remove it.
TEST_F(KeptMatchTest, TheFileGoesWhenTheMatchEndsAndNotBefore) {
  struct Case {
    const char* name;
    int mode;
    std::function<void()> end;
  };
  const Case kCases[] = {
      {"mate, its notice tapped", kModeVs,
          [this] {
            play("f2f3 e7e5 g2g4");
            move("d8", "h4");
            ASSERT_EQ(kept().position.checkMate, 1);
            // The run dies before the tap: the next shows the notice again.
            newRun();
            ChessGame* g = carryOn();
            ASSERT_NE(g, nullptr);
            EXPECT_NE(g->getChildByTag(kTagCheckMate), nullptr);
            EXPECT_EQ(R_GN, 4);
            tap(sq("a4"));
            EXPECT_NE(g->getChildByTag(kTagResult), nullptr);
          }},
      {"given up", kModePractice,
          [this] {
            play("e2e4");
            ASSERT_TRUE(driver_->waitComputer());
            game()->giveupYesCallback(nullptr);  // yes to giving up
          }},
      {"out of time", kModePractice,
          [this] {
            m_nGameTime = 1;
            driver_->wait(32);
            EXPECT_EQ(kept().mainTime[0], 0);  // kept as the time ran out
            driver_->wait(2.5);
            EXPECT_NE(game()->getChildByTag(kTagResult), nullptr);
          }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Director::getInstance()->replaceScene(Scene::create());
    driver_->frame();
    m_nSelectedMenu = c.mode;
    ex_bInitGame = 1;
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(file()));  // from the first position on
    c.end();
    EXPECT_FALSE(std::filesystem::exists(file()));
  }
}

// Bytes that no game of ours wrote, or that the career has overtaken: the
// next run offers nothing, and the file stays as it was. A position only the
// engine refuses is repaired from the move record.
TEST_F(KeptMatchTest, ADamagedOrOvertakenFileIsRefusedAndLeftAsItIs) {
  m_nSelectedMenu = kModeTournament;
  m_nTournaCurrent = 3;
  m_nTournaState = kStageSemiFinal;
  start();
  play("e2e4");
  ASSERT_TRUE(driver_->waitComputer());
  const Bytes good = onDisk();
  ASSERT_EQ(good.size(), kKeptMatchFileSize);
  const std::size_t body = 12;  // magic, version, size
  // A field at its offset, then the checksum made right again.
  auto withField = [body](std::size_t offset, std::uint8_t v) {
    return [body, offset, v](Bytes& b) {
      MatchSnapshot s;
      std::memcpy(&s, b.data() + body, sizeof s);
      reinterpret_cast<std::uint8_t*>(&s)[offset] = v;
      b = encodeKeptMatch(s);
    };
  };
  struct Case {
    const char* name;
    std::function<void(Bytes&)> spoil;
    KeptMatch read;  // what reading says; Found: only the engine refuses it
  };
  const Case kCases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, KeptMatch::Refused},
      {"cut short", [](Bytes& b) { b.resize(b.size() / 2); }, KeptMatch::Refused},
      {"too long", [](Bytes& b) { b.push_back(0); }, KeptMatch::Refused},
      {"another magic", [](Bytes& b) { b[0] = 'X'; }, KeptMatch::Refused},
      {"a newer version", [](Bytes& b) { b[8] = 2; }, KeptMatch::Refused},
      {"one bit flipped", [](Bytes& b) { b[body + 30] ^= 4; }, KeptMatch::Refused},
      {"online mode", withField(offsetof(MatchSnapshot, mode), kModeOnline), KeptMatch::Refused},
      {"a square out of range", withField(offsetof(MatchSnapshot, position) + 20, 200), KeptMatch::Refused},
      {"a record entry off the board", withField(offsetof(MatchSnapshot, recordY) + 1, 78), KeptMatch::Refused},
      {"opponent out of range", withField(offsetof(MatchSnapshot, opponent), 17), KeptMatch::Refused},
      {"player's side out of range", withField(offsetof(MatchSnapshot, playerSide), 2), KeptMatch::Refused},
      {"no such round", withField(offsetof(MatchSnapshot, stage), 4), KeptMatch::Refused},
      {"an earlier round", withField(offsetof(MatchSnapshot, stage), kStageQuarterFinal), KeptMatch::Refused},
      {"another tournament", withField(offsetof(MatchSnapshot, tournament), 4), KeptMatch::Refused},
      {"a pawn on the last row", withField(offsetof(MatchSnapshot, position) + 1, kWhite + kPawn), KeptMatch::Found},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Bytes bad = good;
    c.spoil(bad);
    put(bad);
    newRun();
    MatchSnapshot s{};
    std::string why;
    const KeptMatch read = readKeptMatch(&s, &why);
    EXPECT_EQ(read, c.read) << why;
    if (read != KeptMatch::Found) {
      EXPECT_FALSE(why.empty());
      EXPECT_EQ(onDisk(), bad);
      continue;
    }
    // Only the engine refuses the position: the match repairs the game from
    // its record, and keeps that.
    ASSERT_TRUE(takeKeptMatch(s, &why)) << why;
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(R_GN, 2);
    EXPECT_EQ(mChess.get_type(sq("e4").row, sq("e4").col), kWhite + kPawn);
    EXPECT_EQ(mChess.get_type(0, 1), kBlack + kKnight);
    EXPECT_EQ(boardOf(kept()), boardShown());
  }
}

// Something other than the player's regular file where the match goes:
// never read, replaced or removed in that run, and the match plays on.
TEST_F(KeptMatchTest, AFifoFolderOrForeignLinkInItsPlaceIsLeftAlone) {
  namespace fs = std::filesystem;
  const std::string other = (dir_ / "someone-elses.dat").string();
  struct Case {
    const char* name;
    std::function<void(const std::string&)> plant;
  };
  const Case kCases[] = {
      {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"folder", [](const std::string& p) { fs::create_directory(p); }},
      {"link loop", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); }},
      {"link to another user's file",
          [&other](const std::string& p) {
            std::ofstream(other) << "theirs";
            ASSERT_EQ(::chown(other.c_str(), 65534, 65534), 0);
            fs::create_symlink(other, p);
          }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "link to another user's file" && ::geteuid() != 0) continue;  // needs chown
    fs::remove_all(file());
    c.plant(file());
    const auto type = fs::symlink_status(file()).type();
    newRun();
    MatchSnapshot s{};
    EXPECT_EQ(readKeptMatch(&s), KeptMatch::Held);
    m_nSelectedMenu = kModeVs;
    ex_bInitGame = 1;
    ASSERT_NE(start(), nullptr);
    play("e2e4 e7e5");
    EXPECT_EQ(R_GN, 2);
    game()->giveupYesCallback(nullptr);  // yes to giving up
    EXPECT_EQ(fs::symlink_status(file()).type(), type);
  }
  std::ifstream in(other);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "theirs");
}

}  // namespace
