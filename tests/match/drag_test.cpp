// Drag to move: the piece follows the touch above the others with the
// selection's marks, and lands by the rules, sounds and notices of a tap
// move; anywhere else it goes back.
#include <cstring>
#include <string>
#include <vector>

#include "match/tags.h"
#include "match_fixture.h"

using namespace vp;

namespace {

// Where a tap on the square lands, from the centre.
Vec2 at(Square s) { return Vec2(squareX(s.col), 267.0f - 74.0f * s.row); }

// Hears every touch before the match does and lets it through: where the
// finger was reported between its down and its up.
class TouchProbe : public Layer {
public:
  CREATE_FUNC(TouchProbe)
  bool init() override {
    if (!Layer::init()) return false;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [this](Touch* t, Event*) { moved.push_back(t->getLocation()); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
    listener_ = l;
    return true;
  }
  ~TouchProbe() override {
    if (listener_) Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
  }
  std::vector<Vec2> moved;

private:
  EventListener* listener_ = nullptr;
};

class DragTest : public MatchTest {
protected:
  void drag(const char* from, const char* to) {
    const Vec2 a = at(sq(from)), b = at(sq(to));
    driver_->drag(a.x, a.y, b.x, b.y);
  }
  void dragTo(const char* from, Vec2 b) {
    const Vec2 a = at(sq(from));
    driver_->drag(a.x, a.y, b.x, b.y);
  }
  Vec2 onScreen(const Node* n) const { return n->getPosition() - driver_->centre(); }
  static std::vector<std::string> effects() {
    std::vector<std::string> v;
    for (const std::string& line : Audio::getInstance()->log())
      if (line.rfind("effect ", 0) == 0) v.push_back(line);
    return v;
  }
  // Notices and popups on the layer (tags 2..14).
  static std::vector<int> shownTags() {
    std::vector<int> v;
    for (int tag = kTagCheck; tag <= kTagResult; ++tag)
      if (game()->getChildByTag(tag)) v.push_back(tag);
    return v;
  }
};

// What a move leaves behind, tapped or dragged.
struct Outcome {
  std::vector<std::string> effects;
  std::vector<int> notices;
  int records;
  signed char gx, gy, gs;
  MStone board[8][8];
  int turn;
  bool selected;
};

struct SpecialMove {
  const char* name;
  const char* before;  // played by taps
  const char* from;
  const char* to;
};

TEST_F(DragTest, ADraggedMoveLandsAsTheSameMoveTappedDoes) {
  const SpecialMove kMoves[] = {
      {"quiet", "", "g1", "f3"},
      {"capture", "e2e4 d7d5", "e4", "d5"},
      {"check", "e2e4 f7f6", "d1", "h5"},
      {"castling", "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6", "e1", "g1"},
      {"en passant", "e2e4 a7a6 e4e5 d7d5", "e5", "d6"},
      {"promotion", "h2h4 g7g5 h4g5 h7h6 g5h6 g8f6 h6h7 f6g8", "h7", "g8"},
      {"mate", "f2f3 e7e5 g2g4", "d8", "h4"},
  };
  m_nSelectedMenu = 2;
  for (const SpecialMove& m : kMoves) {
    SCOPED_TRACE(m.name);
    Outcome got[2];
    for (int dragged = 0; dragged < 2; ++dragged) {
      ChessGame* g = start();
      play(m.before);
      Audio::getInstance()->clearLog();
      const int n = R_GN;
      if (dragged) drag(m.from, m.to);
      else move(m.from, m.to);
      Outcome& o = got[dragged];
      o.effects = effects();
      o.notices = shownTags();
      o.records = R_GN - n;
      o.gx = R_GX[n];
      o.gy = R_GY[n];
      o.gs = R_GS[n];
      std::memcpy(o.board, MChess::m_dpan, sizeof o.board);
      o.turn = m_curturn;
      o.selected = m_bSelected;
      EXPECT_FALSE(g->m_pDragPiece->isVisible());
      // The mate notice gives way to the result, so the next game starts clean.
      if (engine().m_bCheckMate) tap(sq("a4"));
      Director::getInstance()->replaceScene(Scene::create());
      driver_->frame();
    }
    // The tapped move: the select sound, then what the move itself plays.
    ASSERT_FALSE(got[0].effects.empty());
    EXPECT_EQ(got[0].effects, got[1].effects);
    EXPECT_EQ(got[0].notices, got[1].notices);
    EXPECT_EQ(got[0].records, got[1].records);
    EXPECT_EQ(got[0].gx, got[1].gx);
    EXPECT_EQ(got[0].gy, got[1].gy);
    EXPECT_EQ(got[0].gs, got[1].gs);
    EXPECT_EQ(std::memcmp(got[0].board, got[1].board, sizeof got[0].board), 0);
    EXPECT_EQ(got[0].turn, got[1].turn);
    EXPECT_EQ(got[0].selected, got[1].selected);
    EXPECT_EQ(got[1].notices.empty(), std::string(m.name) == "quiet" || std::string(m.name) == "capture");
  }
}

TEST_F(DragTest, TheLiftedPieceFollowsAboveTheOthersWithTheSelectionsMarks) {
  m_nSelectedMenu = 2;
  ChessGame* g = start();
  play("e2e4 d7d5");
  Audio::getInstance()->clearLog();
  const Vec2 d1 = at(sq("d1"));
  driver_->touchDown(d1.x, d1.y);
  EXPECT_FALSE(m_bSelected);  // a touch that has not moved may still be a tap
  driver_->touchMove(d1.x + 4, d1.y + 3);
  EXPECT_FALSE(m_bSelected);
  EXPECT_FALSE(g->m_pDragPiece->isVisible());

  driver_->touchMove(d1.x + 20, d1.y + 30);
  ASSERT_TRUE(m_bSelected);
  EXPECT_EQ(countEffects("snd/select.ogg"), 1);
  EXPECT_TRUE(g->m_pDragPiece->isVisible());
  EXPECT_EQ(g->m_pDragPiece->getTexture(), g->m_pPieceTex[kWhite + kQueen]);
  EXPECT_FLOAT_EQ(g->m_pDragPiece->getScale(), 1.2f);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_GE(g->m_pDragPiece->getLocalZOrder(), g->m_pSquare[r][c]->getLocalZOrder());
  // Grabbed where it was touched: it keeps that offset from the finger.
  const Square from = sq("d1");
  const Vec2 home(squareX(from.col), pieceY(m_nEquipChessman, from.row));
  EXPECT_FLOAT_EQ(onScreen(g->m_pDragPiece).x, home.x + 20);
  EXPECT_FLOAT_EQ(onScreen(g->m_pDragPiece).y, home.y + 30);
  EXPECT_LT(g->m_pSquare[from.row][from.col]->getOpacity(), 120);
  // The selection's marks: faint copies on the free squares, the danger
  // mark where the queen would be taken (g4, covered by c8).
  const Square e2 = sq("e2"), g4 = sq("g4");
  EXPECT_EQ(g->m_pSquare[e2.row][e2.col]->getOpacity(), 120);
  EXPECT_EQ(g->m_pSquare[g4.row][g4.col]->getTexture(), g->m_pDieTex);
  EXPECT_TRUE(g->m_pSquare[g4.row][g4.col]->isVisible());

  // It follows every step of the touch.
  for (const char* over : {"e2", "f3", "g4", "h5"}) {
    const Vec2 p = at(sq(over));
    driver_->touchMove(p.x, p.y);
    EXPECT_FLOAT_EQ(onScreen(g->m_pDragPiece).x, p.x + home.x - d1.x) << over;
    EXPECT_FLOAT_EQ(onScreen(g->m_pDragPiece).y, p.y + home.y - d1.y) << over;
  }
  shot("drag");
  EXPECT_EQ(countEffects("snd/select.ogg"), 1);
  const Vec2 h5 = at(sq("h5"));
  driver_->touchUp(h5.x, h5.y);
  EXPECT_FALSE(g->m_pDragPiece->isVisible());
  EXPECT_EQ(engine().get_type(sq("h5").row, sq("h5").col), kWhite + kQueen);
  EXPECT_EQ(m_curturn, 2);
  EXPECT_EQ(countEffects("snd/move.ogg"), 1);
}

struct Drop {
  const char* name;
  Vec2 point;
};

TEST_F(DragTest, DroppedAnywhereIllegalThePieceGoesBackStillSelected) {
  const Drop kDrops[] = {
      {"its own square", at(sq("g1"))},
      {"a square it cannot reach", at(sq("g4"))},
      {"a piece of its own", at(sq("e2"))},
      {"off the board", Vec2(0, -400)},
      {"beyond the edge of the screen", Vec2(900, 900)},
  };
  m_nSelectedMenu = 2;
  ChessGame* g = start();
  const Square g1 = sq("g1");
  for (const Drop& d : kDrops) {
    SCOPED_TRACE(d.name);
    Audio::getInstance()->clearLog();
    dragTo("g1", d.point);
    EXPECT_EQ(R_GN, 0);
    EXPECT_EQ(m_curturn, 1);
    EXPECT_EQ(countEffects("snd/move.ogg"), 0);
    EXPECT_FALSE(g->m_pDragPiece->isVisible());
    Sprite* knight = g->m_pSquare[g1.row][g1.col];
    EXPECT_EQ(engine().get_type(g1.row, g1.col), kWhite + kKnight);
    EXPECT_FLOAT_EQ(onScreen(knight).x, squareX(g1.col));
    EXPECT_FLOAT_EQ(onScreen(knight).y, pieceY(m_nEquipChessman, g1.row));
    EXPECT_EQ(knight->getOpacity(), 255);
    EXPECT_TRUE(m_bSelected);
    EXPECT_EQ(m_selectedY, g1.row);
    EXPECT_EQ(m_selectedX, g1.col);
  }
  // Still selected: a tap on a destination plays it.
  tap(sq("f3"));
  EXPECT_EQ(R_GN, 1);
  EXPECT_EQ(engine().get_type(sq("f3").row, sq("f3").col), kWhite + kKnight);
}

TEST_F(DragTest, NothingIsLiftedWhereATapWouldNotSelectOrMove) {
  m_nSelectedMenu = 3;  // practice: the computer plays black
  ChessGame* g = start();
  // The other side's piece, an empty square, a piece that cannot move.
  for (const char* from : {"e7", "e4", "a1"}) {
    SCOPED_TRACE(from);
    dragTo(from, at(sq("e5")));
    EXPECT_FALSE(m_bSelected);
    EXPECT_EQ(R_GN, 0);
  }
  // Behind a popup.
  driver_->back();
  ASSERT_NE(g->getChildByTag(kTagMenu), nullptr);
  drag("e2", "e4");
  EXPECT_EQ(R_GN, 0);
  driver_->back();
  // On the computer's turn.
  drag("e2", "e4");
  ASSERT_EQ(R_GN, 1);
  ASSERT_EQ(m_curturn, 2);
  drag("d2", "d4");
  EXPECT_EQ(R_GN, 1);
  EXPECT_FALSE(g->m_pDragPiece->isVisible());
  EXPECT_FALSE(m_bSelected);
  ASSERT_TRUE(waitForSearch());
}

TEST_F(DragTest, ATouchThatTremblesIsATapAndALostTouchPutsThePieceBack) {
  m_nSelectedMenu = 2;
  ChessGame* g = start();
  const Vec2 e2 = at(sq("e2"));
  driver_->touchDown(e2.x, e2.y);
  driver_->touchMove(e2.x + 3, e2.y - 2);
  driver_->touchMove(e2.x - 2, e2.y + 4);
  driver_->touchUp(e2.x + 1, e2.y + 1);
  EXPECT_TRUE(m_bSelected);  // selected as by a tap
  EXPECT_FALSE(g->m_pDragPiece->isVisible());
  tap(sq("e4"));
  EXPECT_EQ(R_GN, 1);

  const Vec2 d7 = at(sq("d7"));
  driver_->touchDown(d7.x, d7.y);
  driver_->touchMove(d7.x, d7.y - 60);
  ASSERT_TRUE(g->m_pDragPiece->isVisible());
  ASSERT_FALSE(g->m_pTouchListener->claimed.empty());
  Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(g->m_pTouchListener->claimed.front());
  EXPECT_FALSE(g->m_pDragPiece->isVisible());
  const Square d7s = sq("d7");
  EXPECT_EQ(g->m_pSquare[d7s.row][d7s.col]->getOpacity(), 255);
  EXPECT_FLOAT_EQ(onScreen(g->m_pSquare[d7s.row][d7s.col]).y, pieceY(m_nEquipChessman, d7s.row));
  EXPECT_EQ(R_GN, 1);
}

// The script's drag reports the finger on its way, so that the piece is seen
// following it, and it lands.
TEST_F(DragTest, TheScriptsDragMovesThroughPointsOnItsWay) {
  m_nSelectedMenu = 2;
  start();
  TouchProbe* probe = TouchProbe::create();
  Director::getInstance()->getRunningScene()->addChild(probe, 100);
  driver_->frame();
  const Vec2 a = at(sq("b1")), b = at(sq("c3"));
  EXPECT_EQ(driver_->runLine("drag " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) +
                             " " + std::to_string(b.y)),
      "");
  ASSERT_GE(probe->moved.size(), 3u);
  int between = 0;
  for (const Vec2& p : probe->moved) {
    const Vec2 d = p - driver_->centre();
    if (d.x > a.x + 1 && d.x < b.x - 1 && d.y > a.y + 1 && d.y < b.y - 1) ++between;
  }
  EXPECT_GE(between, 2);
  EXPECT_EQ(R_GN, 1);
  EXPECT_EQ(engine().get_type(sq("c3").row, sq("c3").col), kWhite + kKnight);
}

}  // namespace
