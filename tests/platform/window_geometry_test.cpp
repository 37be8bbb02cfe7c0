// The desktop window's arithmetic: taps land on the design point under them
// at any window shape, density or full screen; a remembered window reopens
// on a display; the window file's line is read strictly.
#include "platform/window_geometry.h"

#include <gtest/gtest.h>

#include <string>

using namespace vp;

namespace {
const Size kDesign(640, 960);
}

TEST(WindowGeometry, TapsMapToTheDesignPointAtAnyWindowSize) {
  struct Case {
    const char* what;
    Size window, frame;
    Vec2 tap, design;
  };
  const Case cases[] = {
      // the default window: 3/4 of the design, no bars
      {"default window, centre", {480, 720}, {480, 720}, {240, 360}, {320, 480}},
      {"default window, top left", {480, 720}, {480, 720}, {0, 0}, {0, 960}},
      {"default window, bottom right", {480, 720}, {480, 720}, {480, 720}, {640, 0}},
      // full screen on a wide display: bars left and right (1080 high ->
      // 720 wide, starting at 600)
      {"full screen 1920x1080, centre", {1920, 1080}, {1920, 1080}, {960, 540}, {320, 480}},
      {"full screen 1920x1080, design's left edge", {1920, 1080}, {1920, 1080}, {600, 1080}, {0, 0}},
      {"full screen 1920x1080, a button", {1920, 1080}, {1920, 1080}, {600 + 135, 1080 - 219}, {120, 194.6667f}},
      // a wide window keeps the same mapping as full screen of its shape
      {"tall window: bars above and below", {640, 1280}, {640, 1280}, {320, 160 + 960}, {320, 0}},
      // a high-density screen: twice the pixels for each point
      {"double density, centre", {480, 720}, {960, 1440}, {240, 360}, {320, 480}},
      {"double density full screen", {1920, 1080}, {3840, 2160}, {600, 0}, {0, 960}},
  };
  for (const Case& c : cases) {
    const Vec2 p = windowToDesign(c.tap, c.window, c.frame, kDesign);
    EXPECT_NEAR(p.x, c.design.x, 0.01f) << c.what;
    EXPECT_NEAR(p.y, c.design.y, 0.01f) << c.what;
  }
}

TEST(WindowGeometry, BarsAndEmptyWindowsAreOffTheDesign) {
  auto off = [](const Vec2& p) { return p.x < 0 || p.y < 0 || p.x > 640 || p.y > 960; };
  EXPECT_TRUE(off(windowToDesign({300, 540}, {1920, 1080}, {1920, 1080}, kDesign))) << "left bar";
  EXPECT_TRUE(off(windowToDesign({1700, 540}, {1920, 1080}, {1920, 1080}, kDesign))) << "right bar";
  EXPECT_TRUE(off(windowToDesign({320, 50}, {640, 1280}, {640, 1280}, kDesign))) << "top bar";
  EXPECT_TRUE(off(windowToDesign({10, 10}, {0, 0}, {0, 0}, kDesign))) << "a window with no size yet";

  const Rect v = letterboxViewport({1920, 1080}, kDesign);
  EXPECT_EQ(v.origin.x, 600);
  EXPECT_EQ(v.origin.y, 0);
  EXPECT_EQ(v.size.width, 720);
  EXPECT_EQ(v.size.height, 1080);
}

TEST(WindowGeometry, ARememberedWindowReopensOnADisplay) {
  const Rect main(0, 0, 1920, 1050), right(1920, 0, 1280, 1024);
  struct Case {
    const char* what;
    WindowPlacement saved;
    std::vector<Rect> displays;
    WindowPlacement want;
  };
  const Case cases[] = {
      {"kept as it was", {100, 80, 480, 720, false}, {main}, {100, 80, 480, 720, false}},
      {"full screen is kept", {100, 80, 480, 720, true}, {main}, {100, 80, 480, 720, true}},
      {"on the second display", {2000, 50, 600, 900, false}, {main, right}, {2000, 50, 600, 900, false}},
      // the display it was on is gone: centred on the main one
      {"display unplugged", {2000, 50, 600, 900, false}, {main}, {660, 75, 600, 900, false}},
      {"far above the screen", {100, -5000, 480, 720, false}, {main}, {720, 165, 480, 720, false}},
      // a title bar above the top edge cannot be grabbed: moved down
      {"title bar above the top", {100, -30, 480, 720, false}, {main}, {100, 0, 480, 720, false}},
      {"larger than the display", {0, 0, 3000, 2000, false}, {main}, {0, 0, 1920, 1050, false}},
      {"smaller than the least", {10, 10, 20, 30, false}, {main}, {10, 10, kMinWindowWidth, kMinWindowHeight, false}},
      {"no display known", {5, 6, 480, 720, false}, {}, {5, 6, 480, 720, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(fitWindowPlacement(c.saved, c.displays), c.want) << c.what;
}

TEST(WindowGeometry, TheWindowLineRoundTripsAndDamageIsRefused) {
  for (const WindowPlacement& p :
      {WindowPlacement{100, 80, 480, 720, false}, WindowPlacement{-1280, -20, 1920, 1080, true}}) {
    const auto back = parseWindowPlacement(formatWindowPlacement(p));
    ASSERT_TRUE(back.has_value()) << formatWindowPlacement(p);
    EXPECT_EQ(*back, p);
  }
  EXPECT_EQ(formatWindowPlacement({1, 2, 300, 400, false}), "window 1 2 300 400 windowed\n");
  const char* damaged[] = {"", "\n", "window", "window 1 2 300 400", "window 1 2 300 400 maximised\n",
      "window 1 2 300 windowed\n", "window 1 2 300 400 windowed extra\n", "windows 1 2 300 400 windowed\n",
      "window  1 2 300 400 windowed\n", "window +1 2 300 400 windowed\n", "window 1 2 x 400 windowed\n",
      "window 1 2 300 400 windowed\n\n", "window 1 2 0 400 windowed\n", "window 1 2 300 -400 windowed\n",
      "window 1 2 99999999 400 windowed\n", "window 1 2 300 400 windowed\r\n",
      "window 99999999999999999999 2 300 400 windowed\n"};
  for (const char* text : damaged) EXPECT_FALSE(parseWindowPlacement(text).has_value()) << '"' << text << '"';
  EXPECT_FALSE(parseWindowPlacement(std::string("window 1 2 300 400 windowed\0x", 29)).has_value()) << "a NUL";
}
