// Any sequence of host callbacks, taps, Back, frames and trips to the
// background, delivered to a live title or a live match of any mode (online
// as white or black, tournament, VS, practice), or to the lobby or the shop
// that show the ring balance. The game never crashes, its
// boards always hold two kings and pieces only, and its record stays within
// bounds.
//
// Input: byte 0 picks the screen; then operations, one byte each followed by
// their arguments (missing bytes read as zero).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/registry.h"
#include "bridge/host_callbacks.h"
#include "core/clock.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/scenes.h"
#include "engine/codes.h"
#include "engine/mchess.h"
#include "fuzz_input.h"
#include "fuzz_scenes.h"
#include "match/chess_game.h"
#include "platform/driver.h"
#include "platform/platform.h"

namespace {

bool matchShowing() {
  vp::Scene* s = vp::Director::getInstance()->getRunningScene();
  if (!s) return false;
  for (vp::Node* n : s->getChildren())
    if (dynamic_cast<ChessGame*>(n)) return true;
  return false;
}

void checkBoards() {
  FUZZ_CHECK(R_GN >= 0 && R_GN <= kGiboMaxMoves);
  if (!matchShowing()) return;
  checkBoard(MChess::m_dpan);
  int kings[2] = {0, 0};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const MStone& s = MChess::m_dpan[y][x];
      if (is_piece(s.m_nType) && kind_of(s.m_nType) == kKing) ++kings[s.m_nColor == kBlack];
    }
  FUZZ_CHECK(kings[0] == 1 && kings[1] == 1);
}

const char kKinds[] = {'g', 'c', 'w', 'b', 's', 'm', 'p', 'o', 'd', 'e'};

// One operation; false once the input is used up.
bool step(FuzzInput& in, vp::Driver& driver) {
  if (in.done()) return false;
  const uint8_t op = in.byte();
  switch (op % 16) {
    case 0: {  // a message of any length and bytes
      signed char msg[32];
      const size_t n = in.byte() % sizeof msg;
      for (size_t i = 0; i < n; ++i) msg[i] = static_cast<signed char>(in.byte());
      doneGooPlayMessage(n ? msg : nullptr, n);
      break;
    }
    case 1: {  // a message of a kind the game knows, any arguments
      signed char msg[kHostMessageSize] = {};
      msg[0] = kKinds[in.byte() % sizeof kKinds];
      for (int i = 1; i <= 4; ++i) msg[i] = static_cast<signed char>(in.byte());
      doneGooPlayMessage(msg, sizeof msg);
      break;
    }
    case 2: {  // an opponent's move on the board, or a passed turn
      signed char msg[kHostMessageSize] = {'m'};
      const uint8_t b = in.byte();
      msg[1] = static_cast<signed char>(b == 0xff ? 10 : b % 8);
      for (int i = 2; i <= 4; ++i) msg[i] = static_cast<signed char>(in.byte() % 8);
      doneGooPlayMessage(msg, sizeof msg);
      break;
    }
    case 3: {
      signed char msg[4];
      const size_t n = in.byte() % 5;
      for (size_t i = 0; i < n; ++i) msg[i] = static_cast<signed char>(in.byte());
      doneGooPlayOtherScore(n ? msg : nullptr, n);
      break;
    }
    case 4: {
      const int32_t wins = in.int32();
      doneGooPlayWinLose(wins, in.int32());
      break;
    }
    case 5: doneCountryCode(in.int32()); break;
    case 6: doneLanguageCode(in.int32()); break;
    case 7: doneMiddleAdLoc(in.int32()); break;
    case 8: doneFreeCharge(in.int32()); break;
    case 9: doneGamePause(); break;
    case 10: driver.wait(0.05 * (1 + in.byte() % 32)); break;
    case 11: {  // a tap anywhere on the screen
      const float x = (static_cast<int>(in.byte()) - 128) * 2.5f;
      driver.tap(x, (static_cast<int>(in.byte()) - 128) * 3.75f);
      break;
    }
    case 12: {  // a tap on a square of the board
      const uint8_t b = in.byte();
      driver.tap(-255.0f + 73.0f * (b % 8), 267.0f - 74.0f * ((b / 8) % 8));
      break;
    }
    case 13: driver.back(); break;
    case 14:
      driver.background();
      driver.wait(0.05 * (in.byte() % 8));
      driver.foreground();
      break;
    default: driver.frame(); break;
  }
  letTheComputerFinish();
  checkBoards();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  vp::Driver& driver = startGame();
  m_nMyChar = 1;
  m_nEnemyChar = 2;
  m_bVib = 1;
  ex_bInitGame = 1;
  // Games against the computer at its quickest, so that a run spends its
  // time on messages rather than on the search.
  m_nPracticeDiff = 0;

  const uint8_t screen = in.byte() % 8;
  if (screen == 0) {
    vp::Director::getInstance()->replaceScene(createSceneById(SceneId::Title));
  } else if (screen >= 6) {
    // The screens that show the ring balance a grant changes.
    vp::Director::getInstance()->replaceScene(createSceneById(screen == 6 ? SceneId::WaitRoom : SceneId::ChessShop));
  } else {
    static const int kMode[] = {0, 0, 0, 1, 2, 3};
    m_nSelectedMenu = kMode[screen];
    ex_nMyPiece = screen == 2 ? kBlack : kWhite;
    m_nSelectedStone = in.byte() % 2;
    vp::Director::getInstance()->replaceScene(createSceneById(SceneId::ChessGame));
  }
  driver.frame();
  letTheComputerFinish();
  checkBoards();
  for (int steps = 0; steps < 400 && step(in, driver); ++steps) {
  }
  leaveScenes();
  FUZZ_CHECK(!matchShowing());
  return 0;
}
