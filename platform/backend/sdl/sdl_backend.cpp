// The desktop: an SDL window with its renderer, SDL_mixer sound, and the loop
// that turns window, mouse and keyboard events into the layer's events.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/audio.h"
#include "platform/backend/sdl/sdl_events.h"
#include "platform/director.h"
#include "platform/events.h"
#include "platform/text_field.h"
#include "platform/window_geometry.h"

namespace vp {

namespace {

class WindowView : public View {
public:
  bool open(const std::string& title, int w, int h, const std::optional<WindowPlacement>& saved) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Without a display SDL falls back to an invisible window: the game
    // would run with nothing on screen. Only a driver asked for by name may.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && (!asked || !*asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
      SDL_SetError("no display to show it on (--headless runs without a window)");
      return false;
    }
    const ContextAttrs& a = Application::getContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A click that brings the window to the front is also a tap on the
    // board or a button; SDL's X11 driver drops it by default, so the
    // player's first click after using another window did nothing.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (saved) {
      const WindowPlacement p = fitWindowPlacement(*saved, displayAreas());
      x = p.x, y = p.y, w = p.width, h = p.height;
      if (p.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
    if (!window_) return false;
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    // The window's own place until it is moved: also what a full-screen
    // start goes back to.
    windowed_ = WindowPlacement{x, y, w, h, false};
    if (x == int(SDL_WINDOWPOS_CENTERED)) SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) return false;
    renderer_ = std::make_unique<Renderer>(sdl_);
    return true;
  }
  ~WindowView() override {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
  }
  Renderer& renderer() override { return *renderer_; }
  Size frameSize() const override {
    int w = 0, h = 0;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    return Size(float(w), float(h));
  }
  // A window may take any shape: the design area keeps its own at the
  // largest size that fits, centred, with dark bars on the other sides.
  Rect viewport() const override { return letterboxViewport(frameSize(), design_); }
  // Asked at each event, so a window resized or made full screen a moment
  // ago maps by its new size.
  Vec2 toDesign(float x, float y) const override {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return windowToDesign(Vec2(x, y), Size(float(w), float(h)), frameSize(), design_);
  }
  void present() override { SDL_RenderPresent(sdl_); }
  bool isHeadless() const override { return false; }
  bool saveScreenshot(const std::string& path) override {
    const Size f = frameSize();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, int(f.width), int(f.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    Director::getInstance()->drawScene();
    bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
  }
  SDL_Window* window() const { return window_; }

  bool isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
  // Follows the window while it is an ordinary one: full screen and
  // maximised are states it returns from, not sizes to reopen at.
  // The position kept is the frame's, not the inside's: a window manager
  // places a new window's frame where it is asked to, and a window reopened
  // at its inside's corner would creep down by its title bar at each start.
  void noteMovedOrResized() {
    const Uint32 f = SDL_GetWindowFlags(window_);
    if (f & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = 0;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    windowed_.x -= left;
    windowed_.y -= top;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  }
  WindowPlacement placement() const {
    WindowPlacement p = windowed_;
    p.fullscreen = isFullscreen();
    return p;
  }

private:
  static std::vector<Rect> displayAreas() {
    std::vector<Rect> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
      SDL_Rect r;
      if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
        out.emplace_back(float(r.x), float(r.y), float(r.w), float(r.h));
    }
    return out;
  }

  SDL_Window* window_ = nullptr;
  WindowPlacement windowed_;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

class MixerAudio : public AudioBackend {
public:
  bool open() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    Mix_AllocateChannels(16);
    open_ = true;
    return true;
  }
  ~MixerAudio() override { shutdown(); }
  Mix_Chunk* chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    chunks_[path] = c;
    return c;
  }
  void preloadEffect(const std::string& path) override { chunk(path); }
  bool playMusic(const std::string& path, bool loop) override {
    if (!open_) return false;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(path.c_str());
    return music_ && Mix_PlayMusic(music_, loop ? -1 : 1) == 0;
  }
  void stopMusic() override {
    if (open_) Mix_HaltMusic();
  }
  void pauseMusic() override {
    if (open_) Mix_PauseMusic();
  }
  void resumeMusic() override {
    if (open_) Mix_ResumeMusic();
  }
  void setMusicVolume(float v) override {
    if (open_) Mix_VolumeMusic(int(v * MIX_MAX_VOLUME));
  }
  int playEffect(const std::string& path, bool loop, float, float, float gain) override {
    Mix_Chunk* c = open_ ? chunk(path) : nullptr;
    if (!c) return -1;
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch >= 0) Mix_Volume(ch, int(effects_ * gain * MIX_MAX_VOLUME));
    return ch;
  }
  void stopAllEffects() override {
    if (open_) Mix_HaltChannel(-1);
  }
  void setEffectsVolume(float v) override { effects_ = v; }
  void shutdown() override {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    for (auto& [p, c] : chunks_)
      if (c) Mix_FreeChunk(c);
    chunks_.clear();
    Mix_CloseAudio();
    open_ = false;
  }

private:
  bool open_ = false;
  Mix_Music* music_ = nullptr;
  std::map<std::string, Mix_Chunk*> chunks_;
  float effects_ = 1;
};

}  // namespace

namespace {
std::optional<WindowPlacement> g_startPlacement;
std::function<void(const WindowPlacement&)> g_placementHandler;
}  // namespace

void setStartWindowPlacement(const std::optional<WindowPlacement>& p) { g_startPlacement = p; }
void setWindowPlacementHandler(std::function<void(const WindowPlacement&)> handler) {
  g_placementHandler = std::move(handler);
}

std::unique_ptr<View> createWindowView(const std::string& title, int width, int height) {
  auto v = std::make_unique<WindowView>();
  if (!v->open(title, width, height, g_startPlacement)) {
    std::fprintf(stderr, "vellumor: cannot open a window: %s\n", SDL_GetError());
    return nullptr;
  }
  auto audio = std::make_unique<MixerAudio>();
  if (audio->open()) Audio::getInstance()->setBackend(std::move(audio));
  else std::fprintf(stderr, "vellumor: no sound device: %s\n", SDL_GetError());
  return v;
}

namespace {
// Full screen at the desktop's own resolution: no mode switch, so leaving it
// gives back the window as it was.
void toggleFullscreen(SDL_Window* w) {
  if (!w) return;
  const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    std::fprintf(stderr, "vellumor: cannot switch full screen: %s\n", SDL_GetError());
}

bool onDesignArea(const View& view, const Vec2& p) {
  const Size d = view.getDesignResolutionSize();
  return p.x >= 0 && p.y >= 0 && p.x <= d.width && p.y <= d.height;
}
}  // namespace

void detail::handleWindowEvent(const SDL_Event& e, Application& app, const View& view, WindowInput& st) {
  EventDispatcher* events = Director::getInstance()->getEventDispatcher();
  // What the player does, and a window uncovered or resized, shows in the next frame.
  if (e.type != SDL_MOUSEMOTION || st.mouseDown) Director::getInstance()->setNeedsRedraw();
  switch (e.type) {
    case SDL_QUIT: Director::getInstance()->end(); break;
    case SDL_WINDOWEVENT: {
      // Events are read after the fact: a window that is being made sends
      // shown, hidden, shown at once. Go by the state the window is in now,
      // not by a change that has already been undone.
      SDL_Window* w = SDL_GetWindowFromID(e.window.windowID);
      const bool known = w != nullptr;
      const bool away = known && (SDL_GetWindowFlags(w) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        if (!st.inBackground && (away || !known)) {
          st.inBackground = true;
          app.applicationDidEnterBackground();
        }
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
        if (st.inBackground && !away) {
          st.inBackground = false;
          app.applicationWillEnterForeground();
        }
      }
      break;
    }
    // A finger on a touch screen arrives here too, as SDL's mouse made from touch.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && !st.mouseDown) {
        // a press on the bars around the game is no touch at all
        const Vec2 p = view.toDesign(float(e.button.x), float(e.button.y));
        if (!onDesignArea(view, p)) break;
        st.mouseDown = true;
        events->dispatchTouchBegan(1, p);
      } else if (e.button.button == SDL_BUTTON_X1) {
        events->dispatchKey(KeyCode::KEY_BACK, true);
      }
      break;
    case SDL_MOUSEMOTION:
      if (st.mouseDown) events->dispatchTouchMoved(1, view.toDesign(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && st.mouseDown) {
        st.mouseDown = false;
        events->dispatchTouchEnded(1, view.toDesign(float(e.button.x), float(e.button.y)));
      } else if (e.button.button == SDL_BUTTON_X1) {
        events->dispatchKey(KeyCode::KEY_BACK, false);
      }
      break;
    case SDL_TEXTINPUT:
      if (TextField* f = TextField::attachedField()) f->insertText(e.text.text);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Keycode k = e.key.keysym.sym;
      TextField* f = TextField::attachedField();
      if (k == SDLK_F11) {
        if (down && !e.key.repeat) toggleFullscreen(SDL_GetWindowFromID(e.key.windowID));
      } else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
        if (!e.key.repeat) events->dispatchKey(KeyCode::KEY_BACK, down);
      } else if (f && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) {
        if (down) f->insertText("\n");
      } else if (f && k == SDLK_BACKSPACE) {
        if (down) f->deleteBackward();
      } else if (!e.key.repeat) {
        KeyCode c = k == SDLK_RETURN      ? KeyCode::KEY_RETURN
                    : k == SDLK_BACKSPACE ? KeyCode::KEY_BACKSPACE
                    : k == SDLK_SPACE     ? KeyCode::KEY_SPACE
                    : k == SDLK_LEFT      ? KeyCode::KEY_LEFT_ARROW
                    : k == SDLK_RIGHT     ? KeyCode::KEY_RIGHT_ARROW
                    : k == SDLK_UP        ? KeyCode::KEY_UP_ARROW
                    : k == SDLK_DOWN      ? KeyCode::KEY_DOWN_ARROW
                                          : KeyCode::KEY_OTHER;
        events->dispatchKey(c, down);
      }
      break;
    }
    default: break;
  }
  Director::getInstance()->flushSceneChange();
}

namespace {
std::atomic<bool> g_quitAsked{false};
std::atomic<bool> g_loopRunning{false};
std::atomic<Uint32> g_wakeEvent{0};
std::atomic<bool> g_wakePending{false};  // one wake-up on its way is enough
}  // namespace

void requestWindowQuit() {
  g_quitAsked = true;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);  // wakes a loop asleep in the background; refused before SDL is up
}

void wakeWindowLoop() {
  const Uint32 type = g_wakeEvent.load();
  if (!g_loopRunning.load() || type == 0 || g_wakePending.exchange(true)) return;
  SDL_Event wake{};
  wake.type = type;
  if (SDL_PushEvent(&wake) != 1) g_wakePending = false;
}

namespace {
std::function<void(const std::string&, const std::string&)>& messageHook() {
  static std::function<void(const std::string&, const std::string&)> hook;
  return hook;
}

// SDL's timeout for a wait of `seconds`: rounded up, so a timer is due when
// the wait ends; -1 waits for an event alone.
int waitMilliseconds(double seconds) {
  if (seconds > 24 * 3600) return -1;
  return std::max(0, int(std::ceil(seconds * 1000)));
}
}  // namespace

void setMessageWindowHook(std::function<void(const std::string& title, const std::string& text)> hook) {
  messageHook() = std::move(hook);
}

void showMessageWindow(const std::string& title, const std::string& text) {
  if (isHeadless()) return;
  if (messageHook()) return messageHook()(title, text);
  // Fails quietly without a display: the terminal has already been told.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

int runWindowLoop(Application& app) {
  Director* d = Director::getInstance();
  View* view = d->getView();
  if (!view || view->isHeadless()) return 1;
  if (g_wakeEvent.load() == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type != Uint32(-1)) g_wakeEvent = type;
  }
  g_wakePending = false;  // a wake-up left from an earlier loop may be gone with its queue
  g_loopRunning = true;
  detail::WindowInput input;
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = double(SDL_GetPerformanceFrequency());
  double pending = 0;
  SDL_StartTextInput();
  while (!d->isEnding() && !g_quitAsked) {
    const double step = d->getAnimationInterval();
    SDL_Event e;
    bool have;
    // A screen where nothing moves sleeps until the next event or timer
    // instead of running frames that draw nothing.
    bool idle = false;
    if (!d->isAnimating()) {
      have = SDL_WaitEventTimeout(&e, 100);  // in the background
    } else if (const double due = d->secondsToNextFrame(); due > step) {
      idle = true;
      const double slept = double(SDL_GetPerformanceCounter() - last) / freq;
      have = SDL_WaitEventTimeout(&e, waitMilliseconds(due - slept - pending));
    } else {
      have = SDL_PollEvent(&e);
    }
    while (have) {
      if (e.type == g_wakeEvent.load()) g_wakePending = false;  // the frame below runs what woke it
      else detail::handleWindowEvent(e, app, *view, input);
      if (e.type == SDL_WINDOWEVENT &&
          (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        if (auto* w = dynamic_cast<WindowView*>(view)) w->noteMovedOrResized();
      have = SDL_PollEvent(&e);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    pending += double(now - last) / freq;
    last = now;
    if (!d->isAnimating()) {
      pending = 0;
      d->mainLoop(0);  // scene changes and the pool still happen
      continue;
    }
    if (idle) {
      // One frame for the whole wait: timers see the time that passed.
      d->mainLoop(float(pending));
      pending = 0;
      continue;
    }
    if (pending >= step) {
      pending = pending > 4 * step ? step : pending;  // after a stall, do not race to catch up
      d->mainLoop(float(step));
      pending -= step;
    } else {
      SDL_Delay(Uint32((step - pending) * 1000));
    }
  }
  g_loopRunning = false;
  SDL_StopTextInput();
  g_quitAsked = false;
  if (auto* w = dynamic_cast<WindowView*>(view); w && g_placementHandler) g_placementHandler(w->placement());
  return 0;
}

}  // namespace vp
