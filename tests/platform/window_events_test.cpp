#include "fixture.h"

#include "platform/backend/sdl/sdl_events.h"

using namespace vp;

namespace {
struct RecordingApp : Application {
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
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
} // namespace

TEST_F(PlatformTest, WindowEventsBecomeApplicationTouchAndKeyEvents) {
    RecordingApp app;
    detail::WindowInput input;
    const View& view = *Director::getInstance()->getView();
    auto feed = [&](const SDL_Event& e) { detail::handleWindowEvent(e, app, view, input); };

    // Minimising or hiding enters the background once; restoring returns once.
    for (Uint8 w : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN,
                    SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_RESTORED})
        feed(windowEvent(w));
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));

    Layer* layer = runLayerScene();
    std::vector<std::string> log;
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](Touch* t, Event*) {
        log.push_back("began " + std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
        return true;
    };
    touches->onTouchMoved = [&](Touch*, Event*) { log.push_back("moved"); };
    touches->onTouchEnded = [&](Touch* t, Event*) {
        log.push_back("ended " + std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
    };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode k, Event*) { log.push_back("key " + std::to_string(int(k))); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, layer);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);

    feed(mouse(SDL_MOUSEMOTION, 0, 5, 5));  // no button held: nothing
    feed(mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));  // window top-left is design (0, 960)
    feed(mouse(SDL_MOUSEMOTION, 0, 320, 480));
    feed(mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 320, 480));
    feed(mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1));  // the mouse's back button
    feed(mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 1, 1));
    feed(key(SDL_KEYDOWN, SDLK_ESCAPE));
    feed(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_EQ(log, (std::vector<std::string>{"began 0,960", "moved", "ended 320,480", "key 6", "key 6"}));

    // A finger on a touch screen comes as the mouse SDL makes from it.
    log.clear();
    for (SDL_Event e : {mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 64, 96), mouse(SDL_MOUSEMOTION, 0, 80, 96),
                        mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 80, 96)}) {
        if (e.type == SDL_MOUSEMOTION) e.motion.which = SDL_TOUCH_MOUSEID;
        else e.button.which = SDL_TOUCH_MOUSEID;
        feed(e);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"began 64,864", "moved", "ended 80,864"}));

    // With a field attached, typing and Return go to it instead.
    TextField* f = TextField::create("", "Arial", 20);
    layer->addChild(f);
    f->attachWithIME();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "ab");
    feed(text);
    feed(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    feed(key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_EQ(f->getText(), "a");
    EXPECT_FALSE(f->isAttachedWithIME());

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
    auto drain = [&] {
        SDL_PumpEvents();
        for (SDL_Event e; SDL_PollEvent(&e);) detail::handleWindowEvent(e, app, view, input);
    };
    drain();
    struct Case { const char* what; std::function<void()> change; std::vector<std::string> expect; } cases[] = {
        // Shown, hidden and shown again before the loop reads any of it: the
        // window is on screen, nothing happened to the game.
        {"made", [&] { SDL_ShowWindow(w); SDL_HideWindow(w); SDL_ShowWindow(w); }, {}},
        {"hidden", [&] { SDL_HideWindow(w); }, {"background"}},
        {"hidden again", [&] { SDL_ShowWindow(w); SDL_HideWindow(w); }, {"background"}},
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
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "vellumor-no-sound");
    std::unique_ptr<View> view = createWindowView("Vellumor", 480, 720);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy")
        GTEST_SKIP() << "this machine has a display driver without a display server: " << driver;
    EXPECT_EQ(view, nullptr);
    EXPECT_NE(std::string(SDL_GetError()).find("--headless"), std::string::npos);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(PlatformTest, ATapInAStretchedWindowHitsTheButtonAtItsDesignPoint) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "vellumor-no-sound");  // no sound thread
    Director* d = Director::getInstance();
    d->setView(createWindowView("Vellumor", 480, 720));
    ASSERT_NE(d->getView(), nullptr);
    d->getView()->setDesignResolutionSize(640, 960, ResolutionPolicy::EXACT_FIT);
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && !window; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == "Vellumor") window = w;
    ASSERT_NE(window, nullptr);

    makeImage("button.png", 60, 60, Color4B::WHITE);
    Layer* layer = runLayerScene();
    std::vector<std::string> hits;
    struct Button { float x, y; const char* name; } buttons[] = {{-200, 300, "a"}, {200, -300, "b"}, {0, 0, "c"}};
    for (const auto& b : buttons) {
        auto* item = MenuItemImage::create("button.png", "", [&hits, name = b.name](Ref*) { hits.push_back(name); });
        item->setPosition(320 + b.x, 480 + b.y);
        layer->addChild(Menu::create(item, nullptr));
    }
    RecordingApp app;
    detail::WindowInput input;
    // Window sizes of another shape than the design's: the design area is stretched.
    struct Frame { int w, h; } frames[] = {{480, 720}, {300, 900}, {780, 400}};
    for (const auto& f : frames) {
        SDL_SetWindowSize(window, f.w, f.h);
        hits.clear();
        for (const auto& b : buttons)
            for (float dx : {0.0f, 25.0f, 36.0f}) {  // the centre, inside the edge, just outside
                const int x = int(std::lround((320 + b.x + dx) * float(f.w) / 640));
                const int y = int(std::lround((480 - b.y) * float(f.h) / 960));
                detail::handleWindowEvent(mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y), app, *d->getView(), input);
                detail::handleWindowEvent(mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y), app, *d->getView(), input);
            }
        EXPECT_EQ(hits, (std::vector<std::string>{"a", "a", "b", "b", "c", "c"})) << f.w << "x" << f.h;
    }
    d->purge();
    d->setView(createHeadlessView(640, 960));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
