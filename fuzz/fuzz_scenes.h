#pragma once
// What the scene-level file targets share: the headless game with its
// content, one driver for the whole run, a fixed clock, and checks of the
// boards and the record after each step.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

#include "app/registry.h"
#include "bridge/game_thread.h"
#include "bridge/host_callbacks.h"
#include "core/clock.h"
#include "core/gibo.h"
#include "core/random.h"
#include "core/scenes.h"
#include "engine/codes.h"
#include "engine/mchess.h"
#include "fuzz_folder.h"
#include "match/chess_game.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "tests/evening.h"

// One driver for the whole run, so that loaded textures stay cached.
inline vp::Driver*& fuzzDriverSlot() {
  static vp::Driver* driver = nullptr;
  return driver;
}
inline vp::Driver& fuzzDriver() {
  if (!fuzzDriverSlot()) {
    setLocalTimeSource(evening);
    fuzzDriverSlot() = new vp::Driver();
  }
  return *fuzzDriverSlot();
}

// A fresh game state on the fuzz folder, the scenes registered.
inline vp::Driver& startGame() {
  vp::Driver& d = fuzzDriver();
  startFresh();
  // Host messages as the game's loop delivers them: the next once the last
  // was taken, nothing left over from the run before.
  resetHostMessages();
  vp::Director::getInstance()->setFrameStartHook(runHandedOverWork);
  rnd_set_clock([] { return std::time_t(1000); });
  registerGameScenes();
  vp::FileUtils::getInstance()->clearMissingFiles();
  vp::Audio::getInstance()->clearLog();
  return d;
}

// The computer's search runs on the match's worker in real time; waiting
// for it keeps a run the same from one execution to the next.
inline void letTheComputerFinish() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ChessGame::workerBusy()) {
    FUZZ_CHECK(std::chrono::steady_clock::now() < limit);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

// Every square holds nothing or a piece of its own colour.
inline void checkBoard(const MStone (&pan)[8][8]) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const MStone& s = pan[y][x];
      FUZZ_CHECK(
          (s.m_nType == kEmpty && s.m_nColor == kEmpty) || (is_piece(s.m_nType) && s.m_nColor == colour_of(s.m_nType)));
    }
}

inline void showScene(SceneId id, double seconds) {
  vp::Driver& d = fuzzDriver();
  vp::Director::getInstance()->replaceScene(createSceneById(id));
  d.frame();
  d.wait(seconds);
  letTheComputerFinish();
}

// Leaves whatever is on screen; a match's destructor joins its worker.
inline void leaveScenes() {
  vp::Director::getInstance()->replaceScene(vp::Scene::create());
  fuzzDriver().frame();
  FUZZ_CHECK(!ChessGame::workerBusy());
  // The driver empties the caches when it goes, so it must go before they
  // do: registered once they exist, it runs first at the exit.
  static const bool cleanUp = std::atexit([] {
    delete fuzzDriverSlot();
    fuzzDriverSlot() = nullptr;
  }) == 0;
  (void)cleanUp;
}
