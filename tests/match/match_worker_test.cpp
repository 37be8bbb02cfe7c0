// The computer's search on its worker thread, seen from the match: the
// hand-over, the background menu during a search, leaving mid-search.
#include <atomic>

#include "match_fixture.h"

using namespace vp;

namespace {

TEST_F(MatchTest, FirstMoveRequestIsNeverLost) {
  // Each scene wakes its worker at the end of init, often before the new
  // thread waits; the request must still be seen.
  m_nSelectedStone = 1;
  for (int i = 0; i < 10; ++i) {
    ChessGame* g = start();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(driver_->waitComputer(30)) << "scene " << i;
    EXPECT_EQ(R_GN, 1) << "scene " << i;
    EXPECT_EQ(m_curturn, 1);
  }
}

// The strongest search, held at its start until the main thread has drawn
// frames: a fast build finishes it before the first frame otherwise.
std::atomic<bool> s_searchMayRun{false};
void heldSearch(int difficulty) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!s_searchMayRun && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  mChess.play_ai(difficulty);
}

TEST_F(MatchTest, FramesRunAndTheClockWaitsWhileTheComputerThinks) {
  s_searchMayRun = false;
  ChessGame::setSearch(heldSearch);
  struct Release {
    ~Release() {
      s_searchMayRun = true;
      ChessGame::setSearch(nullptr);
    }
  } release;
  m_nPracticeDiff = 4;
  ChessGame* g = start();
  move("e2", "e4");
  ASSERT_TRUE(ChessGame::computerThinking());
  const std::string mainTime = g->m_pGameTimeLabel->getString();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  int framesWhileBusy = 0;
  while (ChessGame::computerThinking()) {
    const bool busy = ChessGame::workerBusy();
    driver_->frame();
    if (busy && ++framesWhileBusy == 3) s_searchMayRun = true;
    if (ChessGame::computerThinking()) {
      EXPECT_EQ(g->m_pGameTimeLabel->getString(), mainTime);
    }
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "no answer in five minutes";
  }
  // The main thread drew frames during the search: it never ran the search.
  EXPECT_GT(framesWhileBusy, 0);
  EXPECT_EQ(R_GN, 2);
  EXPECT_EQ(m_curturn, 1);
}

TEST_F(MatchTest, BackgroundDuringTheSearchOpensTheMenuAndTheMoveStillArrives) {
  m_nPracticeDiff = 3;
  ChessGame* g = start();
  move("e2", "e4");
  ASSERT_TRUE(ChessGame::computerThinking());
  // What the application posts when the game goes to the background.
  NotificationCenter::getInstance()->postNotification("gameinmenu");
  ASSERT_NE(g->getChildByTag(0), nullptr);
  EXPECT_TRUE(g->m_bPopup);
  EXPECT_TRUE(g->m_bStopClock);
  EXPECT_TRUE(g->m_pThinking->isVisible());
  shot("menu-while-thinking");
  ASSERT_TRUE(driver_->waitComputer());
  EXPECT_EQ(R_GN, 2);
  EXPECT_FALSE(g->m_pThinking->isVisible());
  // Behind the menu the clock stays stopped.
  const std::string mainTime = g->m_pGameTimeLabel->getString();
  driver_->wait(3.0);
  EXPECT_EQ(g->m_pGameTimeLabel->getString(), mainTime);
  // Back closes the menu; the player's clock runs again.
  driver_->back();
  EXPECT_EQ(g->getChildByTag(0), nullptr);
  EXPECT_FALSE(g->m_bPopup);
  driver_->wait(2.2);
  EXPECT_NE(g->m_pGameTimeLabel->getString(), mainTime);
  move("d2", "d4");
  ASSERT_TRUE(driver_->waitComputer());
  EXPECT_EQ(R_GN, 4);
}

TEST_F(MatchTest, AComputerPromotionBehindTheMenuLeavesTheMenuInCharge) {
  // Black's pawn on b2 promotes whatever the computer plays.
  m_nDiff = 0;
  setRecord({"b1c3", "a7b2"});
  ChessGame* g = resume(2);
  NotificationCenter::getInstance()->postNotification("gameinmenu");
  ASSERT_TRUE(driver_->waitComputer());
  ASSERT_EQ(R_GN, 3);
  EXPECT_EQ(mChess.get_color(7, R_GX[2] / 10), 6);
  EXPECT_NE(g->getChildByTag(0), nullptr);
  EXPECT_EQ(g->getChildByTag(5), nullptr);
  EXPECT_TRUE(g->m_bPopup);
  tap(sq("e2"));
  EXPECT_FALSE(m_bSelected);
  driver_->back();
  tap(sq("e2"));
  EXPECT_TRUE(m_bSelected);
}

TEST_F(MatchTest, LeavingDuringTheSearchWaitsForItAndDropsTheMove) {
  m_nPracticeDiff = 4;
  start();
  move("e2", "e4");
  ASSERT_TRUE(ChessGame::computerThinking());
  NotificationCenter::getInstance()->postNotification("gameinmenu");
  // Leave at once, as giving up does; the old scene's destructor joins.
  Director::getInstance()->replaceScene(Scene::create());
  driver_->frame();
  driver_->frame();
  EXPECT_EQ(game(), nullptr);
  EXPECT_FALSE(ChessGame::workerBusy());
  EXPECT_EQ(R_GN, 1);
  // The search did finish: black has moved on the engine's board.
  int blackMoved = 0;
  for (int c = 0; c < 8; ++c) blackMoved += mChess.get_type(0, c) == 12 || mChess.get_type(1, c) == 12;
  EXPECT_EQ(blackMoved, 1);
  // A match rebuilt from the record asks the computer again.
  m_bGameInMenu = 0;
  ChessGame* g = resume(2);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(ChessGame::computerThinking());
  ASSERT_TRUE(driver_->waitComputer());
  EXPECT_EQ(R_GN, 2);
}

}  // namespace
