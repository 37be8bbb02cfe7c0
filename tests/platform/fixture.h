#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/driver.h"
#include "platform/platform.h"

// Every test gets a fresh headless driver over a private resource folder,
// and must give back every object it made.
class PlatformTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a solid-colour PNG of w x h pixels as resource `name`.
  void makeImage(const std::string& name, int w, int h, vp::Color4B fill);
  // A running scene with one full-screen layer; returns the layer.
  vp::Layer* runLayerScene();
  std::filesystem::path dir;
  vp::Driver* driver = nullptr;
  long liveAtStart = 0;
};
