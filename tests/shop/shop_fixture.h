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

class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobals();
    dir_ = std::filesystem::temp_directory_path() /
           ("vellumor-shop-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    setWritablePath(dir_.string());
    loadData();  // as at launch: there is no file yet, but saving now has its path
    driver_ = std::make_unique<vp::Driver>();
    registerSceneFactory(SceneId::ChessShop, [] { return ChessShop::createScene(); });
    registerSceneFactory(SceneId::BoardShop, [] { return BoardShop::createScene(); });
    registerSceneFactory(SceneId::Help, [] { return Help::createScene(); });
    registerSceneFactory(SceneId::Title, [] { return StandIn<SceneId::Title>::createScene(); });
    registerSceneFactory(SceneId::WaitRoom, [] { return StandIn<SceneId::WaitRoom>::createScene(); });
    registerSceneFactory(SceneId::ChessGame, [] { return StandIn<SceneId::ChessGame>::createScene(); });
    vp::Audio::getInstance()->clearLog();
    vp::FileUtils::getInstance()->clearMissingFiles();
  }

  void TearDown() override {
    // Every image and sound the scenes asked for exists.
    for (const std::string& name : vp::FileUtils::getInstance()->missingFiles()) ADD_FAILURE() << "missing " << name;
    driver_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Opens a scene by id and lets one frame run.
  void open(SceneId id) {
    ASSERT_TRUE(replaceSceneById(id));
    driver_->frame();
  }

  // The layer of the running scene (the shop, help or a stand-in).
  static vp::Node* top() {
    vp::Scene* s = vp::Director::getInstance()->getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
  }
  static std::string topName() { return top() ? top()->className() : ""; }
  template <class T>
  static T* running() { return dynamic_cast<T*>(top()); }

  // Taps a node where it is drawn.
  void tapNode(const vp::Node* n) {
    const vp::Vec2 at = n->getWorldPosition() - driver_->centre();
    driver_->tap(at.x, at.y);
  }
  // Design points of a node from the centre of the screen.
  vp::Vec2 at(const vp::Node* n) const { return n->getWorldPosition() - driver_->centre(); }

  static int countEffects(const std::string& file) {
    int n = 0;
    for (const std::string& line : vp::Audio::getInstance()->log())
      if (line.find("effect " + file) == 0) ++n;
    return n;
  }

  std::string shot(const std::string& name) {
    const std::string path = std::string(VELLUMOR_BINARY_DIR) + "/shop-" + name + ".png";
    EXPECT_TRUE(driver_->screenshot(path)) << path;
    return path;
  }

  std::filesystem::path dir_;
  std::unique_ptr<vp::Driver> driver_;
};
