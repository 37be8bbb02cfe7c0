#include "app/app_delegate.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "app/registry.h"
#include "app/window_file.h"
#include "bridge/game_thread.h"
#include "bridge/host.h"
#include "core/globals.h"
#include "core/launch.h"
#include "core/match_mode.h"
#include "core/paths.h"
#include "core/save_failure.h"
#include "core/scenes.h"
#include "platform/platform.h"
#include "ui/notice.h"

AppDelegate::AppDelegate(std::string dataDir) : dataDir_(std::move(dataDir)) {}

AppDelegate::~AppDelegate() {
  // The loop has run its last frame; a grant the host sent during it is
  // applied and saved now rather than lost with the process.
  closeGameThread();
  setSaveFailureHandler(nullptr);
  vp::setWindowPlacementHandler(nullptr);
  vp::Audio::getInstance()->end();
}

void AppDelegate::initContextAttrs() {
  vp::ContextAttrs attrs;
  attrs.red = 8;
  attrs.green = 8;
  attrs.blue = 8;
  attrs.alpha = 8;
  attrs.depth = 24;
  attrs.stencil = 8;
  vp::Application::setContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
  // Host callbacks from here on wait for this thread's loop.
  markGameThread();
  // The player's folder: made when missing; when it cannot be made the
  // game runs on its defaults and saves nothing. A second game on the same
  // folder, or any game on a folder that is not the player's own, does not
  // start at all.
  vp::FileUtils* files = vp::FileUtils::getInstance();
  const std::string wanted = dataDir_.empty() ? vp::FileUtils::defaultWritablePath() : dataDir_;
  dataDir_ = files->setWritablePath(wanted) ? files->getWritablePath() : "";
  if (dataDir_.empty())
    std::fprintf(stderr, "vellumor: cannot use the folder %s; nothing will be saved\n", wanted.c_str());
  setWritablePath(dataDir_);
  const FolderLock lock = lockWritableFolder();
  if (lock == FolderLock::Busy || lock == FolderLock::Refused) {
    std::string why = lock == FolderLock::Busy
                          ? "another game is running on the folder " + dataDir_ + "; close it first"
                          : folderRefusal();
    std::fprintf(stderr, "vellumor: %s\n", why.c_str());
    // Started from a desktop menu, the player sees no terminal.
    if (!why.empty()) why[0] = char(std::toupper(static_cast<unsigned char>(why[0])));
    vp::showMessageWindow("Vellumor", why + ".");
    setWritablePath("");
    folderBusy_ = true;
    return false;
  }

  vp::Director* director = vp::Director::getInstance();
  if (!director->getView()) {
    // The window opens where the player left it, and its place is kept
    // when the loop ends (an unchanged place is not written again).
    const std::optional<vp::WindowPlacement> saved = loadWindowPlacement();
    vp::setStartWindowPlacement(saved);
    vp::setWindowPlacementHandler([saved](const vp::WindowPlacement& now) {
      if (now != saved) saveWindowPlacement(now);
    });
    initContextAttrs();
    auto view = vp::createDefaultView("Vellumor");
    if (!view) return false;
    director->setView(std::move(view));
  }
  director->getView()->setDesignResolutionSize(640, 960, vp::ResolutionPolicy::EXACT_FIT);
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60);

  director->setFrameStartHook(runHandedOverWork);
  // A save that fails is shown over the screen, on the game's thread; one
  // during the start-up steps waits for the first scene.
  setSaveFailureHandler([this](SaveFailure why) {
    runOnGameThread([this, why] {
      if (vp::Director::getInstance()->getRunningScene()) ui::showSaveFailedNotice(why);
      else launchFailure_ = why;
    });
  });
  launchDataSteps();

  registerGameScenes();
  director->runWithScene(createSceneById(SceneId::Logo));
  if (launchFailure_) ui::showSaveFailedNotice(*launchFailure_);
  launchFailure_.reset();
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  if (!isOnline() && ex_bIsGameScene) vp::NotificationCenter::getInstance()->postNotification("gameinmenu");
  vp::Director::getInstance()->stopAnimation();
  vp::Audio::getInstance()->pauseBackgroundMusic();
  if (ex_bIsGameScene && isOnline()) doMultiPlayDelayEnd();
}

void AppDelegate::applicationWillEnterForeground() {
  ex_bCall = 1;
  vp::Director::getInstance()->startAnimation();
  vp::Audio::getInstance()->resumeBackgroundMusic();
}
