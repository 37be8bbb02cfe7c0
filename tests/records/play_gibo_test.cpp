// The viewer: stepping through a record by hand and automatically, with
// the special moves replayed as they were played.
#include "records/play_gibo.h"
#include "board/board_geometry.h"
#include "records/viewer_request.h"
#include "records_fixture.h"

using namespace vp;

namespace {

// A game with every special move: en passant by white, both sides
// promoting with a capture, and white castling short.
const std::vector<std::pair<std::string, int>> kSpecialGame = {
    {"e2e4", 12},
    {"a7a6", 12},
    {"e4e5", 12},
    {"d7d5", 12},
    {"e5d6", 13},
    {"a6a5", 12},
    {"d6c7", 12},
    {"a5a4", 12},
    {"c7b8", 1},
    {"a4a3", 12},
    {"g1f3", 12},
    {"a3b2", 12},
    {"f1e2", 12},
    {"b2a1", 7},
    {"e1g1", 14},
};

class PlayGiboTest : public RecordsTest {
protected:
  PlayGibo* openViewer(const std::vector<std::pair<std::string, int>>& record, int colour = 0) {
    setRecord(record);
    m_nGiboUstone = colour;
    R_GCUR = -1;
    m_nGibo = 0;
    ex_bGiboUnreadable = 0;
    open(SceneId::PlayGibo);
    return layer<PlayGibo>();
  }
  void press(int tag) {
    static const float x[] = {-270, -169, -55, 58, 159, 264};
    tap(x[tag], -350);
  }
  float turnX(PlayGibo* v) { return v->m_pTurnMark->getPositionX() - driver_->centre().x; }
  bool selectedOnly(PlayGibo* v, int tag) {
    for (int i = 0; i < PlayGibo::kButtons; ++i)
      if (v->m_pButton[i]->isSelected() != (i == tag)) return false;
    return true;
  }
};

TEST_F(PlayGiboTest, StepsThroughTheRecordAndStopsAtBothEnds) {
  m_nMyChar = 3;
  PlayGibo* v = openViewer(kSpecialGame);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(mChessTypeAt(sq("e2")), 5);
  EXPECT_EQ(mChessTypeAt(sq("e8")), 6);
  EXPECT_FALSE(v->m_pLastMark->isVisible());
  EXPECT_FLOAT_EQ(turnX(v), -274);
  EXPECT_EQ(vp::Audio::getInstance()->currentMusic(), "snd/play_bgm.ogg");
  EXPECT_EQ(v->getChildByTag(PlayGibo::kTagNotice), nullptr);
  shot("viewer-start");

  // One move back at the start changes nothing.
  press(PlayGibo::kBack);
  EXPECT_EQ(R_GCUR, -1);
  EXPECT_EQ(m_nGibo, 2);
  EXPECT_TRUE(selectedOnly(v, PlayGibo::kBack));

  for (int i = 0; i < 5; ++i) press(PlayGibo::kForward);
  EXPECT_EQ(R_GCUR, 4);
  EXPECT_EQ(m_nGibo, 4);
  EXPECT_TRUE(selectedOnly(v, PlayGibo::kForward));
  // After 3. exd6 e.p. the black d-pawn is gone and black is to move.
  EXPECT_EQ(mChessTypeAt(sq("d6")), 5);
  EXPECT_EQ(mChessTypeAt(sq("d5")), 12);
  EXPECT_EQ(mChessTypeAt(sq("e5")), 12);
  EXPECT_EQ(m_aCatched[11], 1);
  EXPECT_EQ(v->m_pMyCount[4]->getString(), "1");
  EXPECT_FLOAT_EQ(turnX(v), 274);
  const Square d6 = sq("d6");
  EXPECT_TRUE(v->m_pLastMark->isVisible());
  EXPECT_FLOAT_EQ(v->m_pLastMark->getPositionX() - driver_->centre().x, squareX(d6.col));
  EXPECT_FLOAT_EQ(v->m_pLastMark->getPositionY() - driver_->centre().y, lastMarkY(d6.row));
  const Sprite* piece = v->m_pSquare[d6.row][d6.col];
  EXPECT_TRUE(piece->isVisible());
  EXPECT_FLOAT_EQ(piece->getPositionY() - driver_->centre().y, pieceY(m_nEquipChessman, d6.row));

  press(PlayGibo::kBack);
  EXPECT_EQ(R_GCUR, 3);
  EXPECT_EQ(mChessTypeAt(sq("d5")), 11);
  EXPECT_EQ(mChessTypeAt(sq("e5")), 5);

  // The end: both promotions and the castling, the marker on g1.
  press(PlayGibo::kToEnd);
  EXPECT_EQ(R_GCUR, 14);
  EXPECT_EQ(m_nGibo, 5);
  EXPECT_EQ(mChessTypeAt(sq("b8")), 1);
  EXPECT_EQ(mChessTypeAt(sq("a1")), 7);
  EXPECT_EQ(mChessTypeAt(sq("g1")), 0);
  EXPECT_EQ(mChessTypeAt(sq("f1")), 2);
  EXPECT_EQ(mChessTypeAt(sq("h1")), 12);
  EXPECT_EQ(mChessTypeAt(sq("e1")), 12);
  const Square g1 = sq("g1");
  EXPECT_FLOAT_EQ(v->m_pLastMark->getPositionX() - driver_->centre().x, squareX(g1.col));
  EXPECT_FLOAT_EQ(v->m_pLastMark->getPositionY() - driver_->centre().y, lastMarkY(g1.row));
  shot("viewer-end");
  // One move forward at the end changes nothing.
  press(PlayGibo::kForward);
  EXPECT_EQ(R_GCUR, 14);

  press(PlayGibo::kToStart);
  EXPECT_EQ(R_GCUR, -1);
  EXPECT_EQ(m_nGibo, 1);
  EXPECT_EQ(mChessTypeAt(sq("e1")), 0);
  EXPECT_FALSE(v->m_pLastMark->isVisible());
}

TEST_F(PlayGiboTest, AutomaticPlayAdvancesOnceASecondPausesAndStopsAtTheEnd) {
  PlayGibo* v = openViewer({{"e2e4", 12}, {"e7e5", 12}, {"g1f3", 12}});
  press(PlayGibo::kAuto);
  EXPECT_EQ(m_nGibo, 3);
  EXPECT_EQ(R_GCUR, -1);  // the toggle itself moves nothing
  EXPECT_TRUE(selectedOnly(v, PlayGibo::kAuto));
  driver_->wait(1.0);
  EXPECT_EQ(R_GCUR, 0);
  EXPECT_EQ(countEffects("snd/move.ogg"), 1);
  EXPECT_FLOAT_EQ(turnX(v), 274);
  driver_->wait(1.0);
  EXPECT_EQ(R_GCUR, 1);
  EXPECT_FLOAT_EQ(turnX(v), -274);
  // Paused by the toggle.
  press(PlayGibo::kAuto);
  EXPECT_EQ(m_nGibo, 0);
  driver_->wait(2.0);
  EXPECT_EQ(R_GCUR, 1);
  // Going on, it stops by itself at the last move.
  press(PlayGibo::kAuto);
  driver_->wait(5.0);
  EXPECT_EQ(R_GCUR, 2);
  EXPECT_EQ(m_nGibo, 3);
  EXPECT_EQ(countEffects("snd/move.ogg"), 3);
  EXPECT_EQ(mChessTypeAt(sq("f3")), 4);
  // Moved back, it plays on again.
  press(PlayGibo::kBack);
  press(PlayGibo::kAuto);
  driver_->wait(1.0);
  EXPECT_EQ(R_GCUR, 2);
}

TEST_F(PlayGiboTest, APlayerWhoHadBlackSitsAtTheBottomAndWhiteMovesFirst) {
  // Raw squares with black at the bottom: white's first move is at the top.
  setRecord({{"d7d5", 12}, {"e2e4", 12}});
  m_nGiboUstone = 6;
  R_GCUR = -1;
  m_nGibo = 0;
  ex_bGiboUnreadable = 0;
  open(SceneId::PlayGibo);
  PlayGibo* v = layer<PlayGibo>();
  EXPECT_EQ(m_uStone, 6);
  EXPECT_EQ(mChess.get_color(7, 4), 6);
  EXPECT_EQ(mChess.get_color(0, 4), 0);
  // White, the opponent's side, moves first.
  EXPECT_FLOAT_EQ(turnX(v), 274);
  press(PlayGibo::kForward);
  EXPECT_EQ(mChess.get_type(3, 3), 5);
  EXPECT_FLOAT_EQ(turnX(v), -274);
}

TEST_F(PlayGiboTest, TheEquippedSetAndBoardAreShown) {
  m_nEquipChessman = 3;
  m_nEquipBoard = 4;
  PlayGibo* v = openViewer({{"e2e4", 12}});
  const std::string dump = driver_->dump();
  EXPECT_NE(dump.find("board/board5.png"), std::string::npos);
  EXPECT_NE(dump.find("chessman/7_1.png"), std::string::npos);
  EXPECT_NE(dump.find("chessman/8_6.png"), std::string::npos);
  const Square e1 = sq("e1");
  const Sprite* king = v->m_pSquare[e1.row][e1.col];
  EXPECT_FLOAT_EQ(king->getPositionY() - driver_->centre().y, 265 - 74 * e1.row);
  EXPECT_EQ(king->getTextureRect(), Rect(0, 0, pieceSize(3, 0).w, pieceSize(3, 0).h));
}

TEST_F(PlayGiboTest, ValuesOutOfRangeStillDrawABoardFromTheContent) {
  // A damaged profile or slot description; TearDown checks that every file
  // asked for exists.
  m_nEquipChessman = 12;
  m_nEquipBoard = 9;
  m_nMyChar = 0;
  m_nReplayCursor = 40;
  RGIBO_INFO[3] = 0;
  PlayGibo* v = openViewer({{"e2e4", 12}});
  ASSERT_NE(v, nullptr);
  EXPECT_NE(driver_->dump().find("board/board1.png"), std::string::npos);
  press(PlayGibo::kToEnd);
  EXPECT_EQ(mChessTypeAt(sq("e4")), 5);
}

TEST_F(PlayGiboTest, BackAndTheListButtonStopTheMusicAndReturnToTheList) {
  for (int how = 0; how < 2; ++how) {
    openViewer({{"e2e4", 12}});
    ASSERT_TRUE(vp::Audio::getInstance()->isBackgroundMusicPlaying());
    if (how == 0) back();
    else press(PlayGibo::kList);
    EXPECT_FALSE(vp::Audio::getInstance()->isBackgroundMusicPlaying()) << how;
    EXPECT_EQ(std::string(vp::Director::getInstance()->getRunningScene()->getChildren().front()->className()), "Replay")
        << how;
  }
}

TEST_F(PlayGiboTest, IdsOutOfRangeShowTheFirstPortrait) {
  m_nMyChar = 17;
  m_nReplayCursor = 0;
  RGIBO_INFO[3] = 99;
  ASSERT_NE(openViewer(kSpecialGame), nullptr);
  const std::string d = driver_->dump();
  int portraits = 0;
  for (std::size_t at = d.find("photo/p0.png"); at != std::string::npos; at = d.find("photo/p0.png", at + 1))
    ++portraits;
  EXPECT_EQ(portraits, 2);
}

}  // namespace
