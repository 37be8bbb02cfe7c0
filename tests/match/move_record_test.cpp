// Every kind of move recorded alike whoever plays it: the player by touch,
// the computer through the worker, with either colour at the bottom.
#include <array>
#include <cstring>

#include "match_fixture.h"

using namespace vp;

namespace {

// The computer's moves, played by a scripted search on the worker thread
// exactly as the engine's own search ends: on the working board, then on
// the display board with its report.
std::array<std::array<int, 4>, 4> s_script;
int s_scriptLen = 0, s_scriptNext = 0;

void scriptedSearch(int) {
  if (s_scriptNext >= s_scriptLen) return;
  const auto& m = s_script[s_scriptNext++];
  int rows[27], cols[27];
  mChess.find_point(rows, cols, m[0], m[1]);
  if (mChess.is_move(m[0], m[1], m[2], m[3])) mChess.set_move(m[0], m[1], m[2], m[3]);
}

std::time_t s_seed;

struct Case {
  const char* name;
  bool computer;                   // the top side plays the recorded move
  std::vector<std::string> setup;  // teleports, as the record replays them
  const char* before;              // a live move of the other side first, or ""
  const char* move;
  int promote;  // button 0..3 for a promotion, else -1
  int kind;     // the kind recorded; for a promotion the piece kind
};

const Case kCases[] = {
    {"player quiet", false, {}, "", "g1f3", -1, 12},
    {"player capture", false, {"d7d3"}, "", "e2d3", -1, 12},
    {"player castles short", false, {"f1f5", "g1h3"}, "", "e1g1", -1, 14},
    {"player castles long", false, {"b1a3", "c1e3", "d1d3"}, "", "e1c1", -1, 14},
    {"player en passant", false, {"e2e5"}, "d7d5", "e5d6", -1, 13},
    {"player queen", false, {"b8a6", "b2b7"}, "", "b7b8", 0, 1},
    {"player rook", false, {"b8a6", "b2b7"}, "", "b7b8", 1, 2},
    {"player bishop", false, {"b8a6", "b2b7"}, "", "b7b8", 2, 3},
    {"player knight", false, {"b8a6", "b2b7"}, "", "b7b8", 3, 4},
    {"computer quiet", true, {}, "", "g8f6", -1, 12},
    {"computer capture", true, {"e2e6"}, "", "d7e6", -1, 12},
    {"computer castles short", true, {"f8f5", "g8h6"}, "", "e8g8", -1, 14},
    {"computer castles long", true, {"b8a6", "c8e6", "d8d6"}, "", "e8c8", -1, 14},
    {"computer en passant", true, {"d7d4"}, "e2e4", "d4e3", -1, 13},
    {"computer queen", true, {"b1a3", "b7b2"}, "", "b2b1", 0, 1},
    {"computer rook", true, {"b1a3", "b7b2"}, "", "b2b1", 1, 2},
    {"computer bishop", true, {"b1a3", "b7b2"}, "", "b2b1", 2, 3},
    {"computer knight", true, {"b1a3", "b7b2"}, "", "b2b1", 3, 4},
};

class MoveRecordTest : public MatchTest {
protected:
  void TearDown() override {
    ChessGame::setSearch(nullptr);
    MatchTest::TearDown();
  }

  // Black at the bottom stands as white would, mirrored left to right (its
  // king on column 3): the same moves by the same sides, mirrored.
  static Square at(const std::string& s, bool blackBottom) {
    const Square q = sq(s.c_str());
    return blackBottom ? Square{q.row, 7 - q.col} : q;
  }

  void scriptComputer(const std::string& m, bool blackBottom) {
    const Square f = at(m.substr(0, 2), blackBottom), t = at(m.substr(2, 2), blackBottom);
    s_script[s_scriptLen++] = {f.row, f.col, t.row, t.col};
  }

  void playerMoves(const std::string& m, bool blackBottom) {
    tap(at(m.substr(0, 2), blackBottom));
    tap(at(m.substr(2, 2), blackBottom));
  }

  // The computer's promotion is its random pick at difficulty 0: a second
  // on the random clock that makes it pick `button`.
  static void pickFor(int button) {
    for (s_seed = 1;; ++s_seed) {
      rnd_set_clock([] { return s_seed; });
      if (rnd_rand(0, 3) == button) return;
    }
  }
};

TEST_F(MoveRecordTest, EveryKindIsRecordedAlikeForThePlayerAndTheComputer) {
  ChessGame::setSearch(scriptedSearch);
  for (const bool blackBottom : {false, true}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (blackBottom ? ", black at the bottom" : ", white at the bottom"));
      m_nSelectedMenu = 3;
      m_nSelectedStone = blackBottom ? 1 : 0;
      m_nDiff = 0;
      s_scriptLen = s_scriptNext = 0;
      const int bottom = blackBottom ? 6 : 0;
      for (std::size_t i = 0; i < c.setup.size(); ++i) {
        const Square f = at(c.setup[i].substr(0, 2), blackBottom), t = at(c.setup[i].substr(2, 2), blackBottom);
        R_GX[i] = static_cast<signed char>(10 * t.col + f.col);
        R_GY[i] = static_cast<signed char>(10 * t.row + f.row);
        R_GS[i] = 12;
      }
      R_GN = static_cast<int>(c.setup.size());
      const int recorded = R_GN + (*c.before ? 1 : 0);
      // The side that moves first: the other one when a live move comes before.
      const bool computerFirst = c.computer != (*c.before != 0);
      if (c.computer) scriptComputer(c.move, blackBottom);
      else if (*c.before) scriptComputer(c.before, blackBottom);
      if (c.computer && c.promote >= 0) pickFor(c.promote);
      ChessGame* g = resume(computerFirst ? 2 : 1, bottom);
      ASSERT_NE(g, nullptr);
      if (computerFirst) {
        ASSERT_TRUE(driver_->waitComputer(30));
      }
      if (c.computer) {
        if (*c.before) {
          playerMoves(c.before, blackBottom);
          ASSERT_TRUE(driver_->waitComputer(30));
        }
      } else {
        playerMoves(c.move, blackBottom);
        if (c.promote >= 0) tapPromotionButton(c.promote);
      }

      ASSERT_EQ(R_GN, recorded + 1);
      const std::string& m = c.move;
      const Square f = at(m.substr(0, 2), blackBottom), t = at(m.substr(2, 2), blackBottom);
      EXPECT_EQ(R_GX[recorded], 10 * t.col + f.col);
      EXPECT_EQ(R_GY[recorded], 10 * t.row + f.row);
      const int mover = c.computer ? 6 - bottom : bottom;
      EXPECT_EQ(R_GS[recorded], c.promote >= 0 ? mover + c.kind : c.kind);
      if (c.promote >= 0) {
        EXPECT_EQ(mChess.get_type(t.row, t.col), mover + c.kind);
      }
      // The record replays into the position on the board.
      MStone shown[8][8];
      std::memcpy(shown, MChess::m_dpan, sizeof shown);
      g->update_chess(R_GN);
      for (int r = 0; r < 8; ++r)
        for (int col = 0; col < 8; ++col)
          EXPECT_EQ(mChess.get_type(r, col), shown[r][col].m_nType) << "row " << r << " column " << col;
      rnd_set_clock([] { return std::time_t(1000); });
      // The player's move woke the worker, with nothing left to play; this
      // match and its worker end before the next one starts.
      if (ChessGame::computerThinking()) {
        ASSERT_TRUE(waitForSearch());
      }
      Director::getInstance()->replaceScene(Scene::create());
      driver_->frame();
      driver_->frame();
    }
  }
}

}  // namespace
