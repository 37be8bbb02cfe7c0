#pragma once
// The shops and the help pages through the headless driver, with stand-ins
// for the scenes they return to.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/globals.h"
#include "core/paths.h"
#include "core/savedata.h"
#include "core/scenes.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "profile/help.h"
#include "shop/board_shop.h"
#include "shop/chess_shop.h"
#include "tests/scene_fixture.h"

// A scene the shops and help go back to, known by its name in dumps.
template <SceneId Id>
class StandIn : public vp::Layer {
public:
  CREATE_FUNC(StandIn)
  const char* className() const override {
    switch (Id) {
      case SceneId::Title: return "TitleStandIn";
      case SceneId::WaitRoom: return "WaitRoomStandIn";
      case SceneId::ChessGame: return "ChessGameStandIn";
      default: return "StandIn";
    }
  }
  static vp::Scene* createScene() {
    vp::Scene* s = vp::Scene::create();
    s->addChild(StandIn::create());
    return s;
  }
};

class ShopTest : public SceneTest {
protected:
  ShopTest() : SceneTest("shop") {}

  void SetUp() override {
    initGlobals();
    makeDataFolder();
    loadData();  // as at launch: there is no file yet, but saving now has its path
    startDriver();
    registerSceneFactory(SceneId::ChessShop, [] { return ChessShop::createScene(); });
    registerSceneFactory(SceneId::BoardShop, [] { return BoardShop::createScene(); });
    registerSceneFactory(SceneId::Help, [] { return Help::createScene(); });
    registerSceneFactory(SceneId::Title, [] { return StandIn<SceneId::Title>::createScene(); });
    registerSceneFactory(SceneId::WaitRoom, [] { return StandIn<SceneId::WaitRoom>::createScene(); });
    registerSceneFactory(SceneId::ChessGame, [] { return StandIn<SceneId::ChessGame>::createScene(); });
  }

  void TearDown() override {
    stopDriver();
    removeDataFolder();
  }

  // Opens a scene by id and lets one frame run.
  void open(SceneId id) {
    ASSERT_TRUE(replaceSceneById(id));
    driver_->frame();
  }

  // The layer of the running scene (the shop, help or a stand-in), by name and as a T.
  static std::string topName() { return top() ? top()->className() : ""; }
  template <class T>
  static T* running() {
    return dynamic_cast<T*>(top());
  }

  // Design points of a node from the centre of the screen.
  vp::Vec2 at(const vp::Node* n) const { return n->getWorldPosition() - driver_->centre(); }
};
