#pragma once
// The record list, the viewer and the settings played through the headless
// driver in a fresh writable folder, with the scenes they open replaced by
// stand-ins that say which one was asked for.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/registry.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/launch.h"
#include "core/paths.h"
#include "core/savedata.h"
#include "core/scenes.h"
#include "engine/mchess.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "tests/scene_fixture.h"

// A scene that only records which id it was opened as.
template <SceneId Id>
vp::Scene* standIn() {
  vp::Scene* s = vp::Scene::create();
  s->setTag(1000 + static_cast<int>(Id));
  return s;
}

inline std::tm g_recordsNow{};
inline std::tm recordsNow() { return g_recordsNow; }

struct Square {
  int row, col;
};
// "e2" with white at the bottom: file a is column 0, rank 1 is row 7.
inline Square sq(const std::string& s) { return {8 - (s[1] - '0'), s[0] - 'a'}; }

inline int mChessTypeAt(Square s) { return mChess.get_type(s.row, s.col); }

class RecordsTest : public SceneTest {
protected:
  RecordsTest() : SceneTest("records") {}

  void SetUp() override {
    initGlobals();
    makeDataFolder();
    g_recordsNow = std::tm{};
    g_recordsNow.tm_year = 126;
    g_recordsNow.tm_mon = 10;  // November
    g_recordsNow.tm_mday = 9;
    g_recordsNow.tm_hour = 8;
    g_recordsNow.tm_min = 7;
    setLocalTimeSource(&recordsNow);
    // The file paths, as start-up builds them.
    loadData();
    rms_loadgiboinfo();
    for (int s = 0; s < kGiboSlots; ++s) rms_loadgibo(s);
    startDriver();
    registerGameScenes();
    registerSceneFactory(SceneId::Title, &standIn<SceneId::Title>);
    registerSceneFactory(SceneId::Tournament, &standIn<SceneId::Tournament>);
    registerSceneFactory(SceneId::ChessGame, &standIn<SceneId::ChessGame>);
  }

  void TearDown() override {
    stopDriver();
    setLocalTimeSource(nullptr);
    setWritablePath("");
    initGlobals();
    removeDataFolder();
  }

  // Opens a scene by id as another scene would, and lets it settle.
  void open(SceneId id) {
    ASSERT_TRUE(replaceSceneById(id));
    driver_->frame();
  }

  // The stand-in (or real scene) on screen: its id, or -1 for a real one.
  static int standInOnScreen() {
    vp::Scene* s = vp::Director::getInstance()->getRunningScene();
    return s && s->getTag() >= 1000 ? s->getTag() - 1000 : -1;
  }
  static bool onScreen(SceneId id) { return standInOnScreen() == static_cast<int>(id); }

  void tap(float x, float y) {
    driver_->tap(x, y);
    driver_->frame();
  }
  void back() {
    driver_->back();
    driver_->frame();
  }

  // Record entries "e2e4" in white-at-the-bottom squares, each with its kind.
  static void setRecord(const std::vector<std::pair<std::string, int>>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Square f = sq(entries[i].first.substr(0, 2)), t = sq(entries[i].first.substr(2, 2));
      R_GX[i] = static_cast<signed char>(10 * t.col + f.col);
      R_GY[i] = static_cast<signed char>(10 * t.row + f.row);
      R_GS[i] = static_cast<signed char>(entries[i].second);
    }
    R_GN = static_cast<int>(entries.size());
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
};
