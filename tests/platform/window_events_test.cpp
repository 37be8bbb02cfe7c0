/*
 * Feeds SDL events through detail::handleWindowEvent and checks what comes out at the other end:
 * application callbacks, touches, keys, text input and the director's ending. The later tests put
 * a window view on SDL's dummy video driver and measure screenshots, drawn frames or the run of
 * the real loop. They share the one Director, so each of them, once done, purges it, puts a
 * headless view back and only then quits SDL's video subsystem. Hints that choose a driver are set
 * before the subsystem starts, because SDL reads them at that moment.
 */
#include "fixture.h"

#include <SDL_image.h>

#include "platform/backend/sdl/sdl_events.h"

using namespace vp;

namespace {
// Keeps the background and foreground calls in order. The list is not cleared between steps, so
// expectations compare the whole history, not just the latest call.
struct RecordingApp : Application {
  std::vector<std::string> calls;
  // Builds no scene: a test that needs one sets it up itself.
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { calls.push_back("background"); }
  void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

// The other fields stay zero, so the event names window 0, an id that SDL gives to no real window.
SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
// Motion and button events are different members of SDL's union, so the type decides which one is
// filled; a motion ignores the button argument. The held-button mask of a motion stays 0 even in
// the middle of a drag, so a "moved" in a log can only come from the press that was fed before it.
SDL_Event mouse(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}
SDL_Event key(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  return e;
}
}  // namespace

TEST_F(PlatformTest, WindowEventsBecomeApplicationTouchAndKeyEvents) {
  RecordingApp app;
  detail::WindowInput input;
  // Fetched once and used by every feed below, so the director must keep this view until the test
  // ends.
  const View& view = *Director::getInstance()->getView();
  auto feed = [&](const SDL_Event& e) { detail::handleWindowEvent(e, app, view, input); };

  // Minimising or hiding enters the background once; restoring returns once.
  for (Uint8 w : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN,
           SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_RESTORED})
    feed(windowEvent(w));
  // Six events make four calls: minimised enters, hidden adds nothing, restored returns, shown
  // adds nothing, and the last hidden and restored make the second pair.
  EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));

  Layer* layer = runLayerScene();
  std::vector<std::string> log;
  auto* touches = EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [&](Touch* t, Event*) {
    log.push_back("began " + std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
    // Claiming the touch is what brings its moved and ended callbacks; with false the log would
    // stop at "began".
    return true;
  };
  touches->onTouchMoved = [&](Touch*, Event*) { log.push_back("moved"); };
  touches->onTouchEnded = [&](Touch* t, Event*) {
    log.push_back("ended " + std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
  };
  auto* keys = EventListenerKeyboard::create();
  // Listens to releases only, so a press on its own would leave no trace in the log.
  keys->onKeyReleased = [&](KeyCode k, Event*) { log.push_back("key " + std::to_string(int(k))); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, layer);
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);

  feed(mouse(SDL_MOUSEMOTION, 0, 5, 5));                    // no button held: nothing
  feed(mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));  // window top-left is design (0, 960)
  feed(mouse(SDL_MOUSEMOTION, 0, 320, 480));
  feed(mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 320, 480));
  feed(mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1));  // the mouse's back button
  feed(mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 1, 1));
  feed(key(SDL_KEYDOWN, SDLK_ESCAPE));
  feed(key(SDL_KEYUP, SDLK_ESCAPE));
  // This view has one window pixel to a design point with y turned over, so a release at (320,
  // 480) gives 960 - 480 = 480. The back button and Escape both arrive as the same key code, once
  // per press and release.
  EXPECT_EQ(log, (std::vector<std::string>{"began 0,960", "moved", "ended 320,480", "key 6", "key 6"}));

  // A finger on a touch screen comes as the mouse SDL makes from it.
  log.clear();
  for (SDL_Event e : {mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 64, 96), mouse(SDL_MOUSEMOTION, 0, 80, 96),
           mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 80, 96)}) {
    // The device id also sits in a different union member for motion and for buttons, so it is set
    // by type, as in mouse().
    if (e.type == SDL_MOUSEMOTION) e.motion.which = SDL_TOUCH_MOUSEID;
    else e.button.which = SDL_TOUCH_MOUSEID;
    feed(e);
  }
  // 96 pixels down is 960 - 96 = 864. One entry per step also shows that a finger is not reported
  // twice.
  EXPECT_EQ(log, (std::vector<std::string>{"began 64,864", "moved", "ended 80,864"}));

  // With a field attached, typing and Return go to it instead.
  TextField* f = TextField::create("", "Arial", 20);
  layer->addChild(f);
  f->attachWithIME();
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL's text buffer is a fixed array inside the event; snprintf keeps to its size and ends it
  // with a NUL.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "ab");
  feed(text);
  feed(key(SDL_KEYDOWN, SDLK_BACKSPACE));
  feed(key(SDL_KEYDOWN, SDLK_RETURN));
  // "ab" less one Backspace leaves "a". Return adds no character and detaches the field.
  EXPECT_EQ(f->getText(), "a");
  EXPECT_FALSE(f->isAttachedWithIME());

  // Fed last, since the director counts as ending from here on.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  feed(quit);
  EXPECT_TRUE(Director::getInstance()->isEnding());
}

TEST_F(PlatformTest, AWindowThatIsBeingMadeDoesNotEnterTheBackground) {
  // A real window, on SDL's display-less video driver.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* w = SDL_CreateWindow("Vellumor", 0, 0, 480, 720, SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  RecordingApp app;
  detail::WindowInput input;
  const View& view = *Director::getInstance()->getView();
  // Pumping moves what the driver has into SDL's queue, then polling empties it, so each case
  // starts with no events left from the one before.
  auto drain = [&] {
    SDL_PumpEvents();
    for (SDL_Event e; SDL_PollEvent(&e);) detail::handleWindowEvent(e, app, view, input);
  };
  drain();
  // The cases run in order on one window, and expect is everything recorded since the start, not
  // what the case itself adds.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> expect;
  } cases[] = {
      // Shown, hidden and shown again before the loop reads any of it: the
      // window is on screen, nothing happened to the game.
      {"made",
          [&] {
            // The queue now holds a "hidden" event although the window ends up shown. Acting on
            // each event alone would record a background and a foreground; the case expects
            // neither.
            SDL_ShowWindow(w);
            SDL_HideWindow(w);
            SDL_ShowWindow(w);
          },
          {}},
      {"hidden", [&] { SDL_HideWindow(w); }, {"background"}},
      {"hidden again",
          [&] {
            // The window is already in the background here and ends hidden, so the brief showing
            // must add no foreground call.
            SDL_ShowWindow(w);
            SDL_HideWindow(w);
          },
          {"background"}},
      {"shown", [&] { SDL_ShowWindow(w); }, {"background", "foreground"}},
  };
  for (const auto& c : cases) {
    c.change();
    drain();
    EXPECT_EQ(app.calls, c.expect) << c.what;
  }
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(PlatformTest, NoDisplayMeansNoWindowRatherThanAnInvisibleOne) {
  // Without a display SDL would quietly pick its invisible driver.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  // SDL takes the driver from this variable as well as from the hint, so both have to be cleared.
  // The change lasts for the whole process.
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "vellumor-no-sound");
  std::unique_ptr<View> view = createWindowView("Vellumor", 480, 720);
  const char* driver = SDL_GetCurrentVideoDriver();
  // Some drivers need neither X11 nor Wayland, and there a window can really open, so the check
  // would say nothing. A null driver means that video is not running, and the test goes on.
  if (driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy")
    GTEST_SKIP() << "this machine has a display driver without a display server: " << driver;
  EXPECT_EQ(view, nullptr);
  // The failure has to tell the player about the option that works without a display.
  EXPECT_NE(std::string(SDL_GetError()).find("--headless"), std::string::npos);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {
// The box of the pixels of one colour in an RGBA32 screenshot; w < 0 when none.
struct Box {
  // Both corners are inclusive, hence the + 1: columns 3 to 5 are 3 wide. The start values lose to
  // the first matching pixel; with no match w() is -1 - 2^30 + 1, far below zero.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  int w() const { return x1 - x0 + 1; }
  int h() const { return y1 - y0 + 1; }
};
// Returns one box around all matches, however scattered: for black it spans both bars and what
// lies between them. The surface must be RGBA32, as the pixel step is 4 bytes.
Box boxOf(SDL_Surface* s, Uint8 r, Uint8 g, Uint8 b) {
  Box box;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      // Rows are pitch bytes apart, which may be more than 4 * w when SDL pads them.
      const Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      // The three differences are added up, so (100, 100, 90) still counts as the grey 90 with 20,
      // while the test's colours are much further apart. Alpha is not looked at.
      if (std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) > 24) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
    }
  return box;
}
}  // namespace

// Whatever shape the window is given, the game shows at the largest size that
// keeps its 2 : 3 shape, centred between dark bars, and a tap lands on what
// is drawn under it: measured on the window's own pixels.
TEST_F(PlatformTest, AResizedWindowKeepsTheGamesShapeAndTapsLandOnWhatIsDrawn) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "vellumor-no-sound");  // no sound thread
  Director* d = Director::getInstance();
  d->setView(createWindowView("Vellumor", 480, 720));
  ASSERT_NE(d->getView(), nullptr);
  d->getView()->setDesignResolutionSize(640, 960, ResolutionPolicy::EXACT_FIT);
  SDL_Window* window = nullptr;
  // The window is looked up by its title among SDL's ids, which count up from 1; ids of destroyed
  // windows give null and are passed over.
  for (Uint32 id = 1; id < 64 && !window; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == "Vellumor") window = w;
  ASSERT_NE(window, nullptr);

  Layer* layer = runLayerScene();
  // Covers the whole design below everything else, so its grey marks how far the game area reaches
  // in a screenshot.
  Sprite* backdrop = Sprite::createSolid(Size(640, 960), Color3B(90, 90, 90));
  backdrop->setPosition(320, 480);
  layer->addChild(backdrop, -1);
  std::vector<std::string> hits;
  // Offsets are from the design's centre with y upwards: "a" sits at (120, 780), in the upper
  // left.
  struct Button {
    float x, y;
    const char* name;
    Color4B colour;
  } buttons[] = {{-200, 300, "a", Color4B(250, 0, 0, 255)}, {200, -300, "b", Color4B(0, 250, 0, 255)},
      {0, 0, "c", Color4B(0, 0, 250, 255)}};
  for (const auto& b : buttons) {
    makeImage(std::string(b.name) + ".png", 60, 60, b.colour);
    auto* item =
        MenuItemImage::create(std::string(b.name) + ".png", "", [&hits, name = b.name](Ref*) { hits.push_back(name); });
    item->setPosition(320 + b.x, 480 + b.y);
    layer->addChild(Menu::create(item, nullptr));
  }
  // half of it off the left edge: the bars must not show it
  Sprite* stray = Sprite::createSolid(Size(100, 100), Color3B(250, 0, 250));
  // Reaches from x = -70 to 30 in the design, so a strip of 30 points must show and the rest must
  // be cut off.
  stray->setPosition(-20, 700);
  layer->addChild(stray);
  std::vector<Vec2> touches;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch* t, Event*) {
    touches.push_back(t->getLocation());
    // Not claiming the touch lets it go on to the menus, so this listener notes where a press
    // lands without taking the button's tap.
    return false;
  };
  d->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);  // before the menus

  RecordingApp app;
  detail::WindowInput input;
  // The expected areas are 480x720 without bars, about 533x800 with bars at the sides, 300x450
  // with 225 pixels above and below, and about 467x700.
  struct Frame {
    const char* shape;
    int w, h;
  } frames[] = {{"design's own", 480, 720}, {"wide", 1200, 800}, {"tall", 300, 900}, {"square", 700, 700}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.shape);
    SDL_SetWindowSize(window, f.w, f.h);
    // The resize events are not passed to handleWindowEvent here, so the picture and the taps must
    // follow the new size without that.
    SDL_PumpEvents();
    const std::string shot = (dir / (std::string(f.shape) + ".png")).string();
    ASSERT_TRUE(d->getView()->saveScreenshot(shot));
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr);
    // Conversion makes a second surface, so the loaded one is freed at once and this one at the
    // end of the turn.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(img->w, f.w);
    ASSERT_EQ(img->h, f.h);
    // the game area: 2 : 3, as large as fits, centred; the rest black
    Box area = boxOf(img, 90, 90, 90);
    for (const auto& b : buttons) {
      const Box bb = boxOf(img, b.colour.r, b.colour.g, b.colour.b);
      area.x0 = std::min(area.x0, bb.x0);
      area.x1 = std::max(area.x1, bb.x1);
    }
    EXPECT_NEAR(double(area.w()) / area.h(), 2.0 / 3.0, 0.005);
    // Touching the window on one axis is what makes the area the largest that fits.
    EXPECT_TRUE(area.w() == f.w || area.h() == f.h) << area.w() << "x" << area.h();
    // The leftover may be odd: 1200 - 533 = 667 splits into 333 and 334, hence a difference of 1.
    EXPECT_LE(std::abs(area.x0 - (f.w - 1 - area.x1)), 1);
    EXPECT_LE(std::abs(area.y0 - (f.h - 1 - area.y1)), 1);
    if (area.x0 > 0) {
      EXPECT_EQ(boxOf(img, 0, 0, 0).h(), f.h) << "bars at the sides";
    }
    const Box stray = boxOf(img, 250, 0, 250);
    // Needed before the next check: an empty box has x0 = 2^30, which would pass it without
    // anything being drawn.
    ASSERT_GT(stray.w(), 0);
    EXPECT_GE(stray.x0, area.x0) << "drawn over the bar";
    if (area.y0 > 0) {
      EXPECT_EQ(boxOf(img, 0, 0, 0).w(), f.w) << "bars above and below";
    }
    // square buttons stay square, and a tap hits the one drawn under it
    hits.clear();
    for (const auto& b : buttons) {
      const Box bb = boxOf(img, b.colour.r, b.colour.g, b.colour.b);
      ASSERT_GT(bb.w(), 0) << b.name;
      EXPECT_LE(std::abs(bb.w() - bb.h()), 1) << b.name;
      // The + 1 turns inclusive pixels into edges: columns 10 to 19 have their centre at 15.
      const float cx = (bb.x0 + bb.x1 + 1) / 2.0f, cy = (bb.y0 + bb.y1 + 1) / 2.0f;
      // These are parts of the full width, and the edge is at 0.5. For a button 45 pixels wide,
      // 0.4 is 18 pixels out and hits, 0.6 is 27 and misses.
      for (float k : {0.0f, 0.4f, 0.6f}) {  // the centre, inside the edge, just outside
        const int x = int(std::lround(cx + k * bb.w())), y = int(std::lround(cy));
        detail::handleWindowEvent(mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y), app, *d->getView(), input);
        detail::handleWindowEvent(mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y), app, *d->getView(), input);
      }
    }
    // Two hits each, for the centre and the point inside the edge; a third would mean that the tap
    // outside counted.
    EXPECT_EQ(hits, (std::vector<std::string>{"a", "a", "b", "b", "c", "c"}));
    // a press on a bar is no touch, and a press on the game is
    touches.clear();
    // Takes the middle of the left or top bar, and the window's middle on an axis without bars:
    // (150, 112) in the tall window. With no bars at all this point is in the game, so the check
    // is left out.
    const int barX = area.x0 > 0 ? area.x0 / 2 : f.w / 2, barY = area.y0 > 0 ? area.y0 / 2 : f.h / 2;
    if (area.x0 > 0 || area.y0 > 0) {
      detail::handleWindowEvent(mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, barX, barY), app, *d->getView(), input);
      detail::handleWindowEvent(mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, barX, barY), app, *d->getView(), input);
      EXPECT_TRUE(touches.empty());
    }
    detail::handleWindowEvent(mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, area.x0 + 2, area.y0 + 2), app, *d->getView(),
        input);
    detail::handleWindowEvent(mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, area.x0 + 2, area.y0 + 2), app, *d->getView(),
        input);
    ASSERT_EQ(touches.size(), 1u);
    const double px = 640.0 / area.w();  // design points per pixel
    // The third pixel from the corner has its middle at 2.5. At 480 wide a pixel is 1.33 points,
    // so x is about 3.33, and one pixel either way is allowed.
    EXPECT_NEAR(touches[0].x, 2.5 * px, px);
    EXPECT_NEAR(touches[0].y, 960 - 2.5 * px, px);
    SDL_FreeSurface(img);
  }
  d->purge();
  // Replaces the window view while SDL's video is still running; the next line stops it.
  d->setView(createHeadlessView(640, 960));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A window is drawn again only when what it shows changed or the player did
// something; timers and actions keep their pace either way.
TEST_F(PlatformTest, AWindowIsDrawnOnlyWhenWhatItShowsChanges) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "vellumor-no-sound");
  Director* d = Director::getInstance();
  d->setView(createWindowView("Vellumor", 480, 720));
  ASSERT_NE(d->getView(), nullptr);
  d->getView()->setDesignResolutionSize(640, 960, ResolutionPolicy::EXACT_FIT);
  makeImage("piece.png", 40, 40, Color4B(200, 30, 30, 255));
  makeImage("other.png", 40, 40, Color4B(30, 200, 30, 255));
  Layer* layer = runLayerScene();
  Sprite* s = Sprite::create("piece.png");
  s->setPosition(100, 100);
  layer->addChild(s);
  Label* label = Label::createWithSystemFont("30", "Arial", 24);
  label->setPosition(300, 300);
  layer->addChild(label);
  int ticks = 0;
  layer->schedule([&](float) { ++ticks; }, 0, "tick");
  // Runs n frames of a fixed 1/60 s without waiting for real time and returns how many of them
  // were drawn.
  auto frames = [&](int n) {
    const std::uint64_t before = d->drawnFrameCount();
    for (int i = 0; i < n; ++i) d->mainLoop(1.0f / 60);
    return int(d->drawnFrameCount() - before);
  };
  EXPECT_EQ(frames(1), 1);  // the first frame
  EXPECT_EQ(frames(10), 0);
  // 1 + 10 frames ran the timer, though only one was drawn.
  EXPECT_EQ(ticks, 11);

  RecordingApp app;
  detail::WindowInput input;
  // Each case starts from what the one before left, so the order matters: the sprite stays hidden
  // after "hidden", and the label is removed only in the last case. A move of 0.1 s is 6 frames at
  // 1/60 s, so 6 of its 12 are drawn.
  struct Case {
    const char* what;
    std::function<void()> change;
    int frames, drawn;
  } cases[] = {
      {"nothing", [] {}, 5, 0},
      {"moved", [&] { s->setPosition(120, 100); }, 5, 1},
      {"tinted", [&] { s->setColor(Color3B(142, 220, 217)); }, 5, 1},
      {"faded", [&] { s->setOpacity(120); }, 5, 1},
      {"scaled", [&] { s->setScale(1.2f); }, 5, 1},
      {"new texture", [&] { s->setTexture("other.png"); }, 5, 1},
      {"smaller rectangle", [&] { s->setTextureRect(Rect(0, 0, 20, 20)); }, 5, 1},
      {"hidden", [&] { s->setVisible(false); }, 5, 1},
      {"same text", [&] { label->setString("30"); }, 5, 0},
      {"new text", [&] { label->setString("29"); }, 5, 1},
      {"a move for 0.1 s", [&] { label->runAction(MoveBy::create(0.1f, Vec2(60, 0))); }, 12, 6},
      {"a delay", [&] { label->runAction(DelayTime::create(0.1f)); }, 12, 0},
      {"a key", [&] { detail::handleWindowEvent(key(SDL_KEYUP, SDLK_SPACE), app, *d->getView(), input); }, 5, 1},
      {"the mouse passing",
          [&] { detail::handleWindowEvent(mouse(SDL_MOUSEMOTION, 0, 5, 5), app, *d->getView(), input); }, 5, 0},
      {"a window event",
          [&] { detail::handleWindowEvent(windowEvent(SDL_WINDOWEVENT_EXPOSED), app, *d->getView(), input); }, 5, 1},
      {"a child removed", [&] { layer->removeChild(label); }, 5, 1},
  };
  for (const auto& c : cases) {
    const int before = ticks;
    c.change();
    EXPECT_EQ(frames(c.frames), c.drawn) << c.what;
    // The timer must tick in the frames that are not drawn too.
    EXPECT_EQ(ticks - before, c.frames) << c.what;
  }
  // a screenshot always draws what is there now
  const std::uint64_t before = d->drawnFrameCount();
  ASSERT_TRUE(d->getView()->saveScreenshot((dir / "now.png").string()));
  // The last case has already drawn its change, so this one frame is due to the screenshot alone.
  EXPECT_EQ(d->drawnFrameCount(), before + 1);
  d->purge();
  d->setView(createHeadlessView(640, 960));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A window where nothing moves sleeps until its next timer instead of
// running frames: timers still fire on time (never early), and an action
// started meanwhile runs frame by frame to its end.
TEST_F(PlatformTest, AnIdleWindowSleepsUntilItsNextTimer) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "vellumor-no-sound");
  Director* d = Director::getInstance();
  d->setView(createWindowView("Vellumor", 480, 720));
  ASSERT_NE(d->getView(), nullptr);
  d->getView()->setDesignResolutionSize(640, 960, ResolutionPolicy::EXACT_FIT);
  Layer* layer = runLayerScene();
  Sprite* s = Sprite::createSolid(Size(40, 40), Color3B(200, 30, 30));
  s->setPosition(100, 100);
  layer->addChild(s);
  std::vector<float> passed;
  layer->schedule(
      [&](float dt) {
        passed.push_back(dt);
        // Starts at about 0.5 s and lasts 0.1 s, so the move is over before the third tick at
        // about 0.75 s.
        if (passed.size() == 2) s->runAction(MoveBy::create(0.1f, Vec2(60, 0)));
        if (passed.size() == 6) d->end();
      },
      0.25f, "tick");
  bool gaveUp = false;
  // A way out after 10 s, so that a loop whose ticks stop coming fails the test instead of hanging
  // it.
  layer->scheduleOnce(
      [&](float) {
        gaveUp = true;
        d->end();
      },
      10, "bound");
  RecordingApp app;
  const std::uint64_t before = d->frameCount();
  // Runs in real time until a callback ends the director, normally at the sixth tick, after about
  // 1.5 s.
  EXPECT_EQ(runWindowLoop(app), 0);
  EXPECT_FALSE(gaveUp);
  ASSERT_EQ(passed.size(), 6u);
  // The margin covers float rounding only. There is no upper limit, as a busy machine may wake the
  // loop late.
  for (float dt : passed) EXPECT_GE(dt, 0.25f - 1e-4f);
  EXPECT_FLOAT_EQ(s->getPosition().x, 160);
  // 1.5 s at 60 frames a second would be 90 frames; the move takes about 6
  // of them, each timer one, and the window's own events a few.
  EXPECT_LT(d->frameCount() - before, 40u);
  d->purge();
  d->setView(createHeadlessView(640, 960));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
