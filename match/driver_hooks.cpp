// The match's hooks for the headless driver: the scene by name, the
// "wait-computer" predicates, and script commands that play the player's side.
#include "match/driver_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/mchess.h"
#include "match/board_geometry.h"
#include "match/chess_game.h"
#include "platform/driver.h"
#include "records/gibo.h"

namespace {

ChessGame* runningMatch() {
  Scene* s = Director::getInstance()->getRunningScene();
  if (!s) return nullptr;
  for (Node* n : s->getChildren())
    if (auto* g = dynamic_cast<ChessGame*>(n)) return g;
  return nullptr;
}

int touchId = 1000;

// A tap as the player makes it: down and up at one world point.
void tapWorld(const Vec2& p) {
  EventDispatcher* d = Director::getInstance()->getEventDispatcher();
  const int id = ++touchId;
  d->dispatchTouchBegan(id, p);
  d->dispatchTouchEnded(id, p);
}

Vec2 squareWorld(const ChessGame* g, int row, int col) {
  (void)g;
  const Vec2 o = Director::getInstance()->getVisibleOrigin();
  const Size v = Director::getInstance()->getVisibleSize();
  return Vec2(o.x + v.width / 2 + squareX(col), o.y + v.height / 2 + 267.0f - 74.0f * row);
}

int pieceValue(int code) {
  static const int kValue[6] = {0, 900, 500, 330, 320, 100};
  return (code >= 0 && code < 12) ? kValue[code % 6] : 0;
}

struct Choice {
  int fy = -1, fx = -1, ty = -1, tx = -1;
  int score = -1000000;
};

// A plain but careful player: takes the most valuable piece it can, avoids
// squares the opponent could take on at once, and never leaves its king
// in check. Runs only while the main thread owns the engine.
Choice chooseMove() {
  Choice best;
  const int colour = m_curstone;
  int rows[27], cols[27], arows[27], acols[27];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (mChess.get_color(y, x) != colour) continue;
      const int mover = mChess.get_type(y, x);
      const int n = mChess.find_alert(rows, cols, y, x, arows, acols);
      for (int i = 0; i < n; ++i) {
        // is_move checks against the moves find_alert has just listed.
        if (!mChess.is_move(y, x, rows[i], cols[i])) continue;
        mChess.undo_move(MChess::m_pan, mChess.m_curMove, 0);
        int score = pieceValue(mChess.get_type(rows[i], cols[i])) * 10;
        if (arows[i] != -1) score -= pieceValue(mover) * 10;
        if (mover % 6 == 0) score -= 50;                     // keep the king home
        if (mover % 6 == 5) score += 5 + (colour == m_uStone ? y - rows[i] : rows[i] - y);
        score += (7 - std::abs(2 * cols[i] - 7)) / 2;        // a little towards the centre
        if (score > best.score) best = {y, x, rows[i], cols[i], score};
      }
    }
  }
  return best;
}

std::string playMove() {
  ChessGame* g = runningMatch();
  if (!g) return "no match on screen";
  if (g->m_pNextScene) return "the match is leaving";
  if (Node* popup = g->getChildByTag(5)) {
    // A promotion waits: take the queen, the first button.
    for (Node* n : popup->getChildren()) {
      if (auto* menu = dynamic_cast<Menu*>(n)) {
        for (Node* item : menu->getChildren()) {
          if (item->getTag() == 0) {
            tapWorld(item->getWorldPosition());
            return "";
          }
        }
      }
    }
    return "promotion popup without buttons";
  }
  if (mChess.m_bCheckMate || mChess.m_bStaleMate || g->m_bPopup) return "the game is over";
  if (!m_bPtop && m_curturn == 2) return "the computer is to move";
  const Choice c = chooseMove();
  if (c.fy < 0) return "no legal move";
  tapWorld(squareWorld(g, c.fy, c.fx));
  tapWorld(squareWorld(g, c.ty, c.tx));
  return "";
}

}  // namespace

void registerMatchDriverHooks() {
  vp::driver::registerScene("ChessGame", [] { return ChessGame::createScene(); });
  vp::driver::setWaitComputerHook([] { return !ChessGame::computerThinking(); },
                                  [] { return ChessGame::workerBusy(); });
  vp::driver::registerCommand("play-move", [](const std::vector<std::string>&) { return playMove(); });
  // expect-record N: the move record holds at least N entries.
  vp::driver::registerCommand("expect-record", [](const std::vector<std::string>& args) -> std::string {
    if (args.empty()) return "expect-record needs a count";
    const int want = std::atoi(args[0].c_str());
    if (R_GN >= want) return "";
    return "the record holds " + std::to_string(R_GN) + " moves, fewer than " + args[0];
  });
}
