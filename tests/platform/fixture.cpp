/*
 * Sets up and takes down the surroundings of each platform test and builds the images and scenes
 * they ask for. The count of live objects is taken before the driver exists and compared after it
 * is gone, so whatever a test retains it must release.
 */
#include "fixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

using namespace vp;

void PlatformTest::SetUp() {
  // Empties the pool first, or objects left there by an earlier test would raise the starting
  // count and hide a leak.
  AutoreleasePool::instance().drain();
  liveAtStart = liveRefCount();
  dir = std::filesystem::temp_directory_path() / ("vellumor-platform-" + std::to_string(getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "res");
  FileUtils::getInstance()->setResourceRoot((dir / "res").string());
  FileUtils::getInstance()->clearMissingFiles();
  driver = new Driver();
  Audio::getInstance()->reset();
  NotificationCenter::getInstance()->clearPostedLog();
}

void PlatformTest::TearDown() {
  // The order matters: the driver lets go of its objects, the pool frees what waits there, and
  // only then is the count fair.
  delete driver;  // purges the scenes, timers, actions and textures
  AutoreleasePool::instance().drain();
  EXPECT_EQ(liveRefCount(), liveAtStart) << "objects left alive";
  std::filesystem::remove_all(dir);
}

void PlatformTest::makeImage(const std::string& name, int w, int h, Color4B c) {
  const auto path = dir / "res" / name;
  std::filesystem::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // A failed ASSERT leaves only this helper; the calling test goes on, already marked as failed.
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0);
  SDL_FreeSurface(s);
}

Layer* PlatformTest::runLayerScene() {
  Scene* scene = Scene::create();
  Layer* layer = Layer::create();
  scene->addChild(layer);
  Director::getInstance()->runWithScene(scene);
  return layer;
}
