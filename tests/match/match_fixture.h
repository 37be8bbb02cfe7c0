#pragma once
// A match played through the headless driver: taps at design points from
// the centre of the screen, the virtual clock, the scene tree.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/globals_table.h"
#include "board/board_geometry.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/scenes.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/driver_hooks.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "tests/scene_fixture.h"

struct Square {
  int row, col;
};

// "e2" with white at the bottom: file a is column 0, rank 1 is row 7.
inline Square sq(const char* s) { return {8 - (s[1] - '0'), s[0] - 'a'}; }

// A scene the match leaves for: an empty layer tagged by the scene's id.
constexpr int kStandInTag = 5000;
template <SceneId Id>
vp::Scene* standIn() {
  vp::Scene* s = vp::Scene::create();
  s->addChild(vp::Layer::create(), 0, kStandInTag + static_cast<int>(Id));
  return s;
}

class MatchTest : public SceneTest {
protected:
  MatchTest() : SceneTest("match") {}

  void SetUp() override {
    initGlobals();
    makeDataFolder();
    rnd_set_clock([] { return std::time_t(1000); });
    m_nMyChar = 1;
    m_nEnemyChar = 2;
    m_nSelectedMenu = 3;
    m_nSelectedStone = 0;
    m_nPracticeDiff = 0;
    ex_bInitGame = 1;
    startDriver();
    registerMatchDriverHooks();
    vp::driver::setSetHook(setGlobalByName);
  }

  void TearDown() override {
    stopDriver();
    vp::driver::clearHooks();
    rnd_set_clock(nullptr);
    removeDataFolder();
  }

  // Builds a match scene in the mode set up by the test.
  ChessGame* start() {
    vp::Director::getInstance()->replaceScene(ChessGame::createScene());
    driver_->frame();
    return game();
  }

  static ChessGame* game() { return layer<ChessGame>(); }

  void tap(Square s) { driver_->tap(squareX(s.col), 267.0f - 74.0f * s.row); }
  void move(const char* from, const char* to) {
    tap(sq(from));
    tap(sq(to));
  }
  // A list of moves "e2e4 e7e5 ..." played by touch.
  void play(const std::string& moves) {
    for (std::size_t i = 0; i + 4 <= moves.size(); i += 5) {
      const std::string m = moves.substr(i, 4);
      move(m.substr(0, 2).c_str(), m.substr(2, 2).c_str());
    }
  }

  // Taps button `tag` (0 queen .. 3 knight) of the open promotion popup.
  void tapPromotionButton(int tag) {
    vp::Node* popup = game()->getChildByTag(5);
    ASSERT_NE(popup, nullptr);
    vp::Node* button = nullptr;
    for (vp::Node* n : popup->getChildren())
      if (dynamic_cast<vp::Menu*>(n))
        for (vp::Node* item : n->getChildren())
          if (item->getTag() == tag) button = item;
    ASSERT_NE(button, nullptr);
    const vp::Vec2 at = button->getWorldPosition() - driver_->centre();
    driver_->tap(at.x, at.y);
  }

  // Waits in real time, without running frames, until the worker has played;
  // then the next tick must take the move.
  static bool waitForSearch(double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ChessGame::m_bAiFinish.load(std::memory_order_acquire)) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Index of the first effect line for `file` at or after `from`, or -1.
  static int effectIndex(const std::string& file, int from = 0) {
    const auto& log = vp::Audio::getInstance()->log();
    for (int i = from; i < static_cast<int>(log.size()); ++i)
      if (log[i].find("effect " + file) == 0) return i;
    return -1;
  }

  // Sets up a game as the record holds it, as a match rebuilt after the
  // menu's help, settings or shop does. Entries are "e2e4" moves or
  // teleports (the record replays without rule checks).
  ChessGame* resume(const std::vector<std::string>& entries, int turn) {
    setRecord(entries);
    return resume(turn);
  }
  static void setRecord(const std::vector<std::string>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Square f = sq(entries[i].substr(0, 2).c_str()), t = sq(entries[i].substr(2, 2).c_str());
      R_GX[i] = static_cast<signed char>(10 * t.col + f.col);
      R_GY[i] = static_cast<signed char>(10 * t.row + f.row);
      R_GS[i] = 12;
    }
    R_GN = static_cast<int>(entries.size());
  }
  ChessGame* resume(int turn, int bottom = 0) {
    m_uStone = bottom;
    m_eStone = 6 - bottom;
    m_curturn = turn;
    m_curstone = turn == 1 ? bottom : 6 - bottom;
    m_bPtop = m_nSelectedMenu == 2;
    m_nGameTime = 900;
    m_bSelected = 0;
    m_msize = 0;
    ex_bInitGame = 0;
    return start();
  }
};
