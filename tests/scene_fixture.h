#pragma once
// What the scene suites set up alike: a fresh data folder named after the
// test, the headless driver over the generated content, the check that every
// file the scenes asked for exists, and small helpers on the running scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/paths.h"
#include "platform/driver.h"
#include "platform/platform.h"

class SceneTest : public ::testing::Test {
protected:
  // `suite` names the data folder and the screenshots.
  explicit SceneTest(const char* suite) : suite_(suite) {}

  // An empty "vellumor-<suite>-<pid>-<test>" in the temporary folder, where
  // the game writes.
  void makeDataFolder() {
    dir_ = std::filesystem::temp_directory_path() /
           ("vellumor-" + suite_ + "-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setWritablePath(dir_.string());
  }
  void removeDataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The headless driver over the generated content, with nothing played or
  // missing yet.
  void startDriver() {
    vp::FileUtils::getInstance()->setResourceRoot(VELLUMOR_RES_DIR);
    driver_ = std::make_unique<vp::Driver>();
    vp::Audio::getInstance()->clearLog();
    vp::FileUtils::getInstance()->clearMissingFiles();
  }
  // Every image, sound and font the scenes asked for exists; then the driver goes.
  void stopDriver() {
    for (const std::string& name : vp::FileUtils::getInstance()->missingFiles()) ADD_FAILURE() << "missing " << name;
    driver_.reset();
  }

  // The running scene's first layer, and the first of type T.
  static vp::Node* top() {
    vp::Scene* s = vp::Director::getInstance()->getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
  }
  template <class T>
  static T* layer() {
    vp::Scene* s = vp::Director::getInstance()->getRunningScene();
    if (!s) return nullptr;
    for (vp::Node* n : s->getChildren())
      if (auto* t = dynamic_cast<T*>(n)) return t;
    return nullptr;
  }

  // Taps a node where it is drawn.
  void tapNode(const vp::Node* n) {
    ASSERT_NE(n, nullptr);
    const vp::Vec2 at = n->getWorldPosition() - driver_->centre();
    driver_->tap(at.x, at.y);
  }

  static int countEffects(const std::string& file) {
    int n = 0;
    for (const std::string& line : vp::Audio::getInstance()->log())
      if (line.rfind("effect " + file, 0) == 0) ++n;
    return n;
  }

  // The host's calls, one a line, from "host.log" in the data folder (where
  // a test points the host log), and how many of them are `name`.
  std::vector<std::string> hostCalls() const {
    std::ifstream in(dir_ / "host.log");
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
  int hostCallCount(const std::string& name) const {
    int n = 0;
    for (const std::string& l : hostCalls())
      if (l == name || l.rfind(name + " ", 0) == 0) ++n;
    return n;
  }

  // Saves the screen as "<suite>-<name>.png" in the build folder.
  std::string shot(const std::string& name) {
    const std::string path = std::string(VELLUMOR_BINARY_DIR) + "/" + suite_ + "-" + name + ".png";
    EXPECT_TRUE(driver_->screenshot(path)) << path;
    return path;
  }

  std::filesystem::path dir_;
  std::unique_ptr<vp::Driver> driver_;

private:
  std::string suite_;
};
