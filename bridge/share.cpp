/*
 * Saves the current frame, then writes the game text kept in a mutex-guarded string. Both file
 * names grow from one timestamped base, and a failed picture ends the call before the game is
 * looked at.
 */
#include "bridge/share.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <utility>

#include "core/paths.h"
#include "core/safe_file.h"
#include "core/save_failure.h"
#include "platform/director.h"

namespace {
// The host may ask for the picture from a thread of its own.
std::mutex g_gameMutex;
std::string g_game;
}  // namespace

void setSharedGame(std::string pgn) {
  std::lock_guard<std::mutex> lock(g_gameMutex);
  g_game = std::move(pgn);
}

std::string saveShareScreenshot() {
  vp::View* pView = vp::Director::getInstance()->getView();
  if (!pView) return "";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof name, "share-%Y%m%d-%H%M%S", &local);
  const std::string base = writableFile(name);
  if (base.empty()) return "";
  const std::string path = base + ".png";
  if (!pView->saveScreenshot(path)) return "";
  std::string game;
  {
    // Copied out so that the lock is not held during the file write.
    std::lock_guard<std::mutex> lock(g_gameMutex);
    game = g_game;
  }
  if (!game.empty()) {
    const std::string pgn = base + ".pgn";
    // Cleared so the report cannot carry an earlier call's error.
    errno = 0;
    if (!writeFileAtomic(pgn, game.data(), game.size())) reportSaveFailure(pgn, errno);
  }
  return path;
}
