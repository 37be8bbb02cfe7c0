// Whole flows through the real title and match: a finished game saved into
// a bought note and replayed from the title's records entry, and the
// settings opened from a match coming back to that match.
#include <cstring>
#include <set>
#include <sstream>

#include "board/board_geometry.h"
#include "match/chess_game.h"
#include "match/driver_hooks.h"
#include "menus/title.h"
#include "profile/setting.h"
#include "records/play_gibo.h"
#include "records/replay.h"
#include "records_fixture.h"

namespace {

// The visible pieces of a scene dump: image and position of each.
std::multiset<std::string> pieces(const std::string& dump) {
  std::multiset<std::string> out;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    if (line.find("image=\"chessman/") == std::string::npos || line.find(" hidden") != std::string::npos) continue;
    const auto pos = line.find("pos=");
    const auto image = line.find("image=");
    out.insert(line.substr(pos, line.find(' ', pos) - pos) + " " + line.substr(image, line.find(' ', image) - image));
  }
  return out;
}

class FlowTest : public RecordsTest {
protected:
  void SetUp() override {
    RecordsTest::SetUp();
    registerGameScenes();  // the real title and match this time
    registerMatchDriverHooks();
    m_nMyChar = 1;
    m_nEnemyChar = 2;
    m_nSelectedStone = 0;
    m_nPracticeDiff = 0;
  }
  void TearDown() override {
    RecordsTest::TearDown();
    vp::driver::clearHooks();
  }
  void tapSquare(const std::string& s) {
    const Square q = sq(s);
    tap(squareX(q.col), 267.0f - 74.0f * q.row);
  }
  // A practice game as white, resumed from the record as the match does
  // after its menu's settings, help or shop.
  ChessGame* resumePractice(const std::vector<std::pair<std::string, int>>& record) {
    m_nSelectedMenu = 3;
    setRecord(record);
    m_uStone = 0;
    m_eStone = 6;
    m_curturn = record.size() % 2 == 0 ? 1 : 2;
    m_curstone = m_curturn == 1 ? 0 : 6;
    m_bPtop = 0;
    m_nGameTime = 900;
    ex_bInitGame = 0;
    open(SceneId::ChessGame);
    return layer<ChessGame>();
  }
};

TEST_F(FlowTest, AFinishedPracticeGameSavedIntoABoughtNoteReplaysToTheSamePosition) {
  m_nRing = 5000;
  ChessGame* g = resumePractice({{"e2e4", 12}, {"e7e5", 12}, {"f1c4", 12}, {"b8c6", 12}, {"d1h5", 12}, {"g8f6", 12}});
  ASSERT_NE(g, nullptr);
  tapSquare("h5");
  tapSquare("f7");
  ASSERT_EQ(R_GN, 7);
  EXPECT_EQ(mChess.m_bCheckMate, 1);
  const std::multiset<std::string> final = pieces(driver_->dump());
  ASSERT_EQ(final.size(), 31u);

  // A tap ends the game; the result popup's save opens the record list.
  tap(0, -300);
  ASSERT_NE(g->getChildByTag(14), nullptr);
  tap(0, -163);
  driver_->wait(0.6);
  Replay* saving = layer<Replay>();
  ASSERT_NE(saving, nullptr);
  EXPECT_EQ(m_nReplayOldScene, 6);
  tap(0, 307);  // buy the first note
  tap(0, -160);
  ASSERT_EQ(m_nGiboSlot, 1);
  tap(172, 315);  // save into it
  back();
  ASSERT_NE(layer<Title>(), nullptr);

  // Only the file holds the game now.
  std::memset(R_GX, 0, sizeof R_GX);
  std::memset(R_GY, 0, sizeof R_GY);
  std::memset(R_GS, 0, sizeof R_GS);
  R_GN = 0;
  tap(0, 9);  // the title's records entry
  Replay* list = layer<Replay>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_pNameLabel[0]->getString(), "Practice Mode");
  tap(172, 315);
  PlayGibo* viewer = layer<PlayGibo>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(R_GN, 7);
  EXPECT_EQ(m_nEnemyChar, 2);
  tap(159, -350);  // to the end
  EXPECT_EQ(R_GCUR, 6);
  EXPECT_EQ(pieces(driver_->dump()), final);
  const Square f7 = sq("f7");
  EXPECT_FLOAT_EQ(viewer->m_pLastMark->getPositionX() - driver_->centre().x, squareX(f7.col));
}

// The same from the title's practice entry, against the computer, the game
// lost on time.
TEST_F(FlowTest, APracticeGameAgainstTheComputerFromTheTitleReplaysAsPlayed) {
  std::strcpy(m_cNickname, "Tester");
  m_bGoogleView3 = 1;
  m_nRing = 5000;
  open(SceneId::Title);
  tap(-200, 9);  // practice
  tap(0, -230);  // start
  ChessGame* g = layer<ChessGame>();
  ASSERT_NE(g, nullptr);
  tapSquare("e2");
  tapSquare("e4");
  ASSERT_TRUE(driver_->waitComputer());
  tapSquare("d2");
  tapSquare("d4");
  ASSERT_TRUE(driver_->waitComputer());
  ASSERT_EQ(R_GN, 4);
  const int opponent = m_nEnemyChar;
  const std::multiset<std::string> final = pieces(driver_->dump());
  m_nGameTime = 0;
  m_nGameSecondTime = 1;
  driver_->wait(3.5);
  ASSERT_NE(g->getChildByTag(14), nullptr);
  tap(0, -163);  // save
  driver_->wait(0.6);
  ASSERT_NE(layer<Replay>(), nullptr);
  tap(0, 307);
  tap(0, -160);
  tap(172, 315);
  back();
  ASSERT_NE(layer<Title>(), nullptr);

  R_GN = 0;
  m_nEnemyChar = 0;
  tap(0, 9);
  tap(172, 315);
  PlayGibo* viewer = layer<PlayGibo>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(m_nEnemyChar, opponent);
  // Automatic play to the end.
  tap(-55, -350);
  driver_->wait(4.0);
  EXPECT_EQ(R_GCUR, 3);
  EXPECT_EQ(pieces(driver_->dump()), final);
}

TEST_F(FlowTest, SettingsOpenedFromAMatchReturnToThatMatch) {
  ChessGame* g = resumePractice({{"d2d4", 12}, {"d7d5", 12}, {"c2c4", 12}, {"e7e6", 12}});
  ASSERT_NE(g, nullptr);
  const std::multiset<std::string> before = pieces(driver_->dump());
  // What the match's menu does on its settings entry.
  m_nSettingOldState = 6;
  m_bGameInMenu = 1;
  open(SceneId::Setting);
  ASSERT_NE(layer<Setting>(), nullptr);
  tap(0, -235);  // Korean
  back();
  g = layer<ChessGame>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(R_GN, 4);
  EXPECT_EQ(pieces(driver_->dump()), before);
  EXPECT_EQ(m_bGameInMenu, 0);
  EXPECT_EQ(m_nCountry, 1);
}

}  // namespace
