// A new player's first evening, from an empty data folder: the launch, the
// daily ring, the title, the invitation's "later", profile creation, the
// lobby, the bracket, a whole quarter-final against the computer, its result
// and the bracket with the next opponent; then the game is quit and started
// again, and the bracket is where it was.
#include <ctime>

#include "app/app_delegate.h"
#include "board/board_geometry.h"
#include "career_player.h"
#include "core/gibo.h"
#include "core/launch.h"
#include "match/chess_game.h"
#include "match/driver_hooks.h"
#include "match/tags.h"
#include "menus/tournament.h"
#include "menus_fixture.h"
#include "tests/evening.h"

using namespace vp;

namespace {

class CareerTest : public MenusTest {
protected:
  void SetUp() override {
    MenusTest::SetUp();
    driver_.reset();
    setLocalTimeSource(evening);
    data_ = (dir_ / "data").string();
  }
  void TearDown() override {
    driver_.reset();
    app_.reset();
    setLocalTimeSource(nullptr);
    MenusTest::TearDown();
  }
  // A start of the game as the desktop makes it, up to the title.
  void launch() {
    driver_.reset();
    app_.reset();
    initGlobals();
    app_ = std::make_unique<AppDelegate>(data_);
    driver_ = std::make_unique<vp::Driver>(app_.get());
    ASSERT_TRUE(app_->applicationDidFinishLaunching());
    registerMatchDriverHooks();
    driver_->frame();
    ASSERT_EQ(showing(), "Logo");
  }
  ChessGame* match() { return screen<ChessGame>(); }
  void tapSquare(int row, int col) { driver_->tap(squareX(col), touchCentreY(row)); }

  // Plays the player's side until the game is decided; false if it is not within `maxMoves`.
  bool playToTheEnd(int maxMoves) {
    for (int moves = 0; moves < maxMoves; ++moves) {
      ChessGame* g = match();
      if (!g) return false;
      // The engine is the worker's while it thinks: look only after its move.
      if (!driver_->waitComputer()) return false;
      if (mChess.m_bCheckMate || mChess.m_bStaleMate || g->m_bPopup) return true;
      const career::Move m = career::choose(m_uStone, m_uStone);
      if (m.fy < 0) return false;
      const int before = R_GN;
      tapSquare(m.fy, m.fx);
      tapSquare(m.ty, m.tx);
      if (Node* popup = g->getChildByTag(kTagPromotion)) {
        for (Node* n : popup->getChildren())
          if (dynamic_cast<Menu*>(n))
            for (Node* item : n->getChildren())
              if (item->getTag() == 0) {
                tapNode(item);
                break;
              }
      }
      if (R_GN == before) {
        ADD_FAILURE() << "the move " << m.fy << m.fx << "-" << m.ty << m.tx << " was refused";
        return false;
      }
    }
    return false;
  }

  std::string data_;
  std::unique_ptr<AppDelegate> app_;
};

TEST_F(CareerTest, FromAnEmptyFolderToTheSemiFinalAndBackAfterARestart) {
  launch();
  shot("career-logo");
  driver_->wait(3.05);
  ASSERT_EQ(showing(), "Title");
  ASSERT_NE(layer()->getChildByTag(4), nullptr);
  driver_->tap(0, -250);  // the attendance ring
  EXPECT_EQ(m_nRing, 3001);

  driver_->tap(0, 194);  // tournament: signed out, the invitation first
  ASSERT_NE(layer()->getChildByTag(3), nullptr);
  driver_->tap(140, -250);  // later
  ASSERT_EQ(showing(), "CreateId");
  driver_->tap(0, 13);
  driver_->key("Tess");
  driver_->key("RETURN");
  driver_->tap(0, -170);  // Set
  ASSERT_EQ(showing(), "WaitRoom");
  const int me = m_nMyChar;
  ASSERT_GE(me, 1);
  shot("career-lobby");

  driver_->tap(0, -332);  // Start
  ASSERT_EQ(showing(), "Tournament");
  ASSERT_EQ(m_nTournaState, 1);
  ASSERT_EQ(m_nTournaCurrent, 0);
  const int mySlot = Tournament::playerSlot();
  ASSERT_GE(mySlot, 0);
  ASSERT_LT(mySlot, 8);
  EXPECT_EQ(m_nEnemyChar, m_nTournaPlayer[Tournament::partnerSlot(mySlot)]);
  shot("career-bracket-start");

  driver_->tap(0, -338);  // Play
  ASSERT_EQ(showing(), "ChessGame");
  EXPECT_EQ(m_nDiff, 0);  // a junior quarter-final
  career::seen().clear();
  ASSERT_TRUE(playToTheEnd(150));
  shot("career-mate");
  ASSERT_TRUE(mChess.m_bCheckMate) << "the quarter-final did not end in a mate";
  ASSERT_EQ(m_nWin, 1) << R_GN << " entries, player " << m_uStone;
  // The mate notice until the next tap, then the result.
  driver_->wait(0.5);
  driver_->tap(0, 0);
  driver_->wait(0.2);
  ASSERT_NE(match()->getChildByTag(kTagResult), nullptr);
  shot("career-result");
  driver_->tap(220, 200);  // close
  ASSERT_EQ(showing(), "Tournament");

  EXPECT_EQ(m_nTournaState, 2);
  const int semiSlot = 8 + mySlot / 2;
  EXPECT_EQ(m_nTournaPlayer[semiSlot], me);
  EXPECT_EQ(Tournament::playerSlot(), semiSlot);
  EXPECT_EQ(m_nEnemyChar, m_nTournaPlayer[Tournament::partnerSlot(semiSlot)]);
  EXPECT_NE(m_nEnemyChar, 0);
  EXPECT_EQ(m_nCharTotalWin[me], 1);
  shot("career-bracket-after-win");
  const std::vector<int> bracket(m_nTournaPlayer, m_nTournaPlayer + 15);
  const int opponent = m_nEnemyChar, elo = m_nCharElo[me];

  // Quit from the title and start again: the same day, the same bracket.
  driver_->back();
  ASSERT_EQ(showing(), "WaitRoom");
  launch();
  driver_->wait(3.05);
  ASSERT_EQ(showing(), "Title");
  EXPECT_EQ(layer()->getChildByTag(4), nullptr);
  EXPECT_EQ(m_nRing, 3001);
  driver_->tap(0, 194);
  ASSERT_EQ(showing(), "WaitRoom");
  EXPECT_EQ(m_nTrophyCursor, 0);
  driver_->tap(0, -332);
  ASSERT_EQ(showing(), "Tournament");
  EXPECT_EQ(std::vector<int>(m_nTournaPlayer, m_nTournaPlayer + 15), bracket);
  EXPECT_EQ(m_nTournaState, 2);
  EXPECT_EQ(m_nEnemyChar, opponent);
  EXPECT_EQ(m_nCharElo[me], elo);
  EXPECT_STREQ(m_cNickname, "Tess");
  shot("career-bracket-after-restart");
}

}  // namespace
