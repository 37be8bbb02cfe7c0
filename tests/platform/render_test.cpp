#include "fixture.h"

#include <SDL.h>
#include <SDL_image.h>

using namespace vp;

TEST_F(PlatformTest, FontChainDrawsKoreanAndJapaneseWithoutMissingGlyphs) {
  struct Case {
    const char* text;
    const char* font;
    int missing;
  } cases[] = {
      {"Do you want to quit\nthe game?", "Arial", 0}, {"게임을 종료하시겠습니까?", "Arial", 0},
      {"ゲームを終了しますか?", "fonts/arial.ttf", 0},
      {"ログインしてからマルチプレー、\n友達を招待,リーダーボード、", "Arial", 0},
      {"a\xF4\x8F\xBF\xBF"
       "b",
          "Arial", 1},  // a code point no font has
  };
  for (const auto& c : cases) {
    Label* l = Label::createWithSystemFont(c.text, c.font, 30);
    EXPECT_EQ(l->missingGlyphCount(), c.missing) << c.text;
    EXPECT_GT(l->getContentSize().width, 20) << c.text;
  }
  // Lines stack; a box width wraps words and keeps the box.
  const float one = Label::createWithSystemFont("Ring", "Arial", 24)->getContentSize().height;
  EXPECT_NEAR(Label::createWithSystemFont("Ring\nRing", "Arial", 24)->getContentSize().height, 2 * one, 1);
  Label* boxed = Label::createWithSystemFont("one two three four five six seven", "Arial", 24, Size(130, 0),
      TextHAlignment::CENTER);
  EXPECT_EQ(boxed->getContentSize().width, 130);
  EXPECT_GE(boxed->getContentSize().height, 3 * one - 1);
  Label* jp = Label::createWithSystemFont("ゲームを終了しますかゲームを終了しますか", "Arial", 24, Size(130, 0));
  EXPECT_GE(jp->getContentSize().height, 2 * one - 1);  // ideographs break without spaces
}

// Each font file is one face whose size changes from label to label: sizes
// taken in turn must not leak into each other, in the Latin face or the CJK one.
TEST_F(PlatformTest, LabelsOfDifferentSizesShareFacesWithoutMixingSizes) {
  const char* texts[] = {"Ring", "게임 Ring", "ゲーム"};
  for (const char* t : texts) {
    const Size small = Label::createWithSystemFont(t, "Arial", 20)->getContentSize();
    const Size big = Label::createWithSystemFont(t, "Arial", 40)->getContentSize();
    const Size again = Label::createWithSystemFont(t, "fonts/arial.ttf", 20)->getContentSize();
    EXPECT_NEAR(big.width, 2 * small.width, 0.1 * small.width + 2) << t;
    EXPECT_NEAR(big.height, 2 * small.height, 0.1 * small.height + 2) << t;
    EXPECT_EQ(again.width, small.width) << t;
    EXPECT_EQ(again.height, small.height) << t;
  }
}

namespace {
struct Pixel {
  int r, g, b;
};
// `s` is RGBA32.
Pixel pixelAt(SDL_Surface* s, int x, int y) {
  const Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return Pixel{p[0], p[1], p[2]};
}
// Pixels in a box (frame coordinates, y down) that are far from the background.
int inkIn(SDL_Surface* s, int x0, int y0, int w, int h, Pixel bg) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      Pixel p = pixelAt(s, x, y);
      if (std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 150) ++n;
    }
  return n;
}
}  // namespace

TEST_F(PlatformTest, ScreenshotOfASpriteLabelsAndAMenu) {
  makeImage("photo.png", 120, 120, Color4B(200, 30, 30, 255));
  makeImage("ok.png", 168, 148, Color4B(30, 160, 60, 255));
  Layer* layer = runLayerScene();
  layer->addChild(LayerColor::create(Color4B(235, 235, 225, 255)), -1);
  Sprite* photo = Sprite::create("photo.png");
  photo->setPosition(320 - 200, 480 + 300);
  layer->addChild(photo);
  const char* texts[] = {"Do you want to quit\nthe game?", "게임을 종료하시겠습니까?", "ゲームを終了しますか?"};
  for (int i = 0; i < 3; ++i) {
    Label* l = Label::createWithSystemFont(texts[i], "Arial", 30, Size::ZERO, TextHAlignment::CENTER);
    l->setTextColor(Color4B::BLACK);
    l->setPosition(320, 480 + 100 - 100 * i);
    layer->addChild(l, 2);
  }
  auto* ok = MenuItemSprite::createFromRects("ok.png", Rect(0, 0, 168, 74), Rect(0, 74, 168, 74), nullptr);
  ok->setPosition(320 - 100, 480 - 300);
  layer->addChild(Menu::create(ok, nullptr), 3);
  // Half-transparent black over the lower part, as popups darken the screen.
  layer->addChild(LayerColor::create(Color4B(0, 0, 0, 150), 640, 100), 4);

  const std::string shot = (dir / "scene.png").string();
  ASSERT_TRUE(driver->screenshot(shot));
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  EXPECT_EQ(img->w, 640);
  EXPECT_EQ(img->h, 960);
  // Frame y runs down: design y 780 is frame row 180.
  Pixel photoPx = pixelAt(img, 120, 180), okPx = pixelAt(img, 220, 780), bg = pixelAt(img, 600, 20);
  EXPECT_EQ(photoPx.r, 200);
  EXPECT_EQ(photoPx.g, 30);
  EXPECT_EQ(okPx.g, 160);
  EXPECT_EQ(bg.r, 235);
  EXPECT_LT(pixelAt(img, 600, 940).r, 120);  // under the dark band
  EXPECT_GT(pixelAt(img, 600, 940).r, 60);
  // Each line of text left ink where it stands, and none far to the side.
  for (int i = 0; i < 3; ++i) EXPECT_GT(inkIn(img, 120, 380 - 20 + 100 * i - 10, 400, 60, bg), 200) << texts[i];
  EXPECT_EQ(inkIn(img, 560, 360, 70, 240, bg), 0);
  SDL_FreeSurface(img);
  // Kept for people to look at.
  std::filesystem::create_directories(VELLUMOR_BINARY_DIR "/shots");
  std::filesystem::copy_file(shot, VELLUMOR_BINARY_DIR "/shots/platform_scene.png",
      std::filesystem::copy_options::overwrite_existing);
}

TEST_F(PlatformTest, ASmallerFrameStretchesTheDesignAreaToFit) {
  makeImage("corner.png", 64, 96, Color4B(0, 0, 255, 255));
  Director::getInstance()->setView(createHeadlessView(320, 240));  // not even the same shape
  Director::getInstance()->getView()->setDesignResolutionSize(640, 960, ResolutionPolicy::EXACT_FIT);
  View* v = Director::getInstance()->getView();
  struct Case {
    float wx, wy;
    Vec2 design;
  } cases[] = {{0, 0, {0, 960}}, {160, 120, {320, 480}}, {320, 240, {640, 0}}};
  for (const auto& c : cases) EXPECT_EQ(v->toDesign(c.wx, c.wy), c.design) << c.wx << "," << c.wy;
  Layer* layer = runLayerScene();
  Sprite* s = Sprite::create("corner.png");
  s->setAnchorPoint(Vec2::ZERO);
  layer->addChild(s);  // the lower-left tenth of the design area
  const std::string shot = (dir / "small.png").string();
  ASSERT_TRUE(driver->screenshot(shot));
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  EXPECT_EQ(img->w, 320);
  EXPECT_EQ(pixelAt(img, 15, 230).b, 255);  // inside 32 x 24 at the bottom left
  EXPECT_EQ(pixelAt(img, 40, 230).b, 0);
  EXPECT_EQ(pixelAt(img, 15, 210).b, 0);
  SDL_FreeSurface(img);
  Director::getInstance()->purge();
  Director::getInstance()->setView(createHeadlessView(640, 960));
}

TEST_F(PlatformTest, TextKeepsItsSizeInPointsOnAFinerFrame) {
  const Size atDesign = Label::createWithSystemFont("게임을 종료 quit?", "Arial", 30)->getContentSize();
  const Size boxed = Label::createWithSystemFont("one two three four", "Arial", 24, Size(130, 0))->getContentSize();
  Director::getInstance()->setView(createHeadlessView(1280, 1920));
  Director::getInstance()->getView()->setDesignResolutionSize(640, 960, ResolutionPolicy::EXACT_FIT);
  const Size fine = Label::createWithSystemFont("게임을 종료 quit?", "Arial", 30)->getContentSize();
  EXPECT_NEAR(fine.width, atDesign.width, atDesign.width * 0.03);  // hinting differs a little
  EXPECT_NEAR(fine.height, atDesign.height, 2);
  const Size fineBoxed = Label::createWithSystemFont("one two three four", "Arial", 24, Size(130, 0))->getContentSize();
  EXPECT_EQ(fineBoxed.width, 130);
  EXPECT_NEAR(fineBoxed.height, boxed.height, 2);  // wraps at the same words
  Director::getInstance()->setView(createHeadlessView(640, 960));
}
