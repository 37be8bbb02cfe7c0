#pragma once
// The whole application over the headless driver, with its data in a fresh
// folder of its own for each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/app_delegate.h"
#include "core/globals.h"
#include "platform/driver.h"
#include "platform/platform.h"

class AppTest : public ::testing::Test {
protected:
  // `prefix` names the test's folder in the temporary directory.
  explicit AppTest(const char* prefix) : prefix_(prefix) {}

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          (prefix_ + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    vp::FileUtils::getInstance()->setResourceRoot(VELLUMOR_RES_DIR);
    initGlobals();
    app = new AppDelegate((dir / "data").string());
    driver = new vp::Driver(app);
  }
  void TearDown() override {
    delete driver;
    delete app;
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  AppDelegate* app = nullptr;
  vp::Driver* driver = nullptr;

private:
  std::string prefix_;
};
