#pragma once
// The menu screens through the headless driver: taps at design points from
// the centre, the virtual clock, the host's calls as the host log records them.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/registry.h"
#include "bridge/host_callbacks.h"
#include "bridge/host_log.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/savedata.h"
#include "core/scenes.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "tests/scene_fixture.h"

// A scene that is not part of the menus: a layer that only says which one it is.
class StandIn : public vp::Layer {
public:
  explicit StandIn(const char* name) : name_(name) {}
  const char* className() const override { return name_; }
  static vp::Scene* make(const char* name) {
    vp::Scene* s = vp::Scene::create();
    auto* l = new StandIn(name);
    l->init();
    l->autorelease();
    s->addChild(l);
    return s;
  }

private:
  const char* name_;
};

class MenusTest : public SceneTest {
protected:
  MenusTest() : SceneTest("menus") {}

  void SetUp() override {
    initGlobals();
    makeDataFolder();
    setPaths();
    rnd_set_clock([] { return std::time_t(1000); });
    startDriver();
    registerGameScenes();
    registerSceneFactory(SceneId::Replay, [] { return StandIn::make("Replay"); });
    registerSceneFactory(SceneId::Setting, [] { return StandIn::make("Setting"); });
    registerSceneFactory(SceneId::Help, [] { return StandIn::make("Help"); });
    registerSceneFactory(SceneId::ChessShop, [] { return StandIn::make("ChessShop"); });
    setHostLog((dir_ / "host.log").string());
  }

  void TearDown() override {
    stopDriver();
    setHostLog("");
    rnd_set_clock(nullptr);
    removeDataFolder();
  }

  // The match as a stand-in, for tests that only follow where the menus go.
  static void standInMatch() {
    registerSceneFactory(SceneId::ChessGame, [] { return StandIn::make("ChessGame"); });
  }

  void open(SceneId id) {
    vp::Director::getInstance()->replaceScene(createSceneById(id));
    driver_->frame();
  }

  // The running scene's layer.
  static vp::Node* layer() { return top(); }
  static std::string showing() {
    vp::Node* l = layer();
    return l ? l->className() : "";
  }
  template <class T>
  static T* screen() {
    return dynamic_cast<T*>(layer());
  }

  // A player who has made a profile.
  static void giveProfile(int id = 5, const char* name = "Ada") {
    m_nMyChar = id;
    setNickname(name);
  }

  static int effectCount(const std::string& file) { return countEffects(file); }
  static void hostMessage(char kind, signed char second = 0) {
    const signed char msg[2] = {static_cast<signed char>(kind), second};
    doneGooPlayMessage(msg, 2);
  }

  // Every label on screen draws all its characters.
  static void expectEveryGlyph(vp::Node* n = nullptr) {
    if (!n) n = vp::Director::getInstance()->getRunningScene();
    if (!n) return;
    if (auto* l = dynamic_cast<vp::Label*>(n)) {
      EXPECT_EQ(l->missingGlyphCount(), 0) << l->getString();
    }
    for (vp::Node* c : n->getChildren()) expectEveryGlyph(c);
  }

  std::string shot(const std::string& name) {
    expectEveryGlyph();
    return SceneTest::shot(name);
  }

  // The file paths the read functions of a launch would have built.
  void setPaths() const {
    g_strChessData = (dir_ / "chesssave.dat").string();
    g_strDayTime = (dir_ / "daytime.dat").string();
    g_strUsername = (dir_ / "nickname.dat").string();
  }
  // Every global back to its start value, the files where they were.
  void resetGlobals() const {
    initGlobals();
    setPaths();
  }

  // The saved profile as a new launch would read it.
  static void reload() {
    initGlobals();
    loadData();
    userNicknameRead();
  }
};
