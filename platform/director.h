// The director runs one scene at a time on a design resolution of 640 x 960
// points stretched to the view (exact fit), and the frame loop at 60 frames a
// second. A scene change takes effect once the current event or callback has
// returned, so a button may replace its own scene safely.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window_geometry.h"

struct SDL_Renderer;

namespace vp {

class Scene;
class Node;
class EventDispatcher;
class Texture2D;
struct Transform;

struct ContextAttrs {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

enum class ResolutionPolicy { EXACT_FIT };

// Draws textured quads and filled rectangles in world points. A frame is
// first recorded (every draw goes through drawTexture and fillRect), then put
// on the target by finishFrame, which can tell an unchanged frame from the
// one drawn last.
class Renderer {
public:
  explicit Renderer(SDL_Renderer* r) : sdl_(r) {}
  ~Renderer();  // forgets the textures uploaded to it
  SDL_Renderer* sdl() const { return sdl_; }
  // The whole frame shows the design area.
  void setFrame(const Size& design, int pixelsW, int pixelsH);
  // The design area shows in the pixel rectangle (x, y, w, h) of a w x h
  // frame; the rest of the frame stays dark.
  void setFrame(const Size& design, int pixelsW, int pixelsH, const Rect& viewport);
  void clear();
  // Starts recording a frame.
  void beginFrame();
  // Clears the target and draws the recorded frame, unless `onlyIfChanged`
  // and it is the frame drawn last; true when it drew.
  bool finishFrame(bool onlyIfChanged);
  // Draws the rectangle `texRect` (pixels, top-left origin) of `tex` onto the
  // local box (0, 0)-(w, h) placed by `world`, flipped if asked, modulated by colour/alpha.
  void drawTexture(Texture2D* tex, const Rect& texRect, const Size& box, const Transform& world,
      const Color4B& modulate, bool flipX = false, bool flipY = false);
  void fillRect(const Size& box, const Transform& world, const Color4B& color);
  Vec2 toPixels(const Vec2& world) const;

private:
  struct Quad {
    Texture2D* tex;  // nullptr: a filled rectangle
    std::uint64_t serial;
    float xy[4][2], uv[4][2];
    Color4B colour;
    bool operator==(const Quad& o) const;
  };
  void put(const Quad& q);
  void quad(Texture2D* tex, const Size& box, const Transform& world, const Color4B& c, const float uv[4][2]);

  SDL_Renderer* sdl_;
  Size design_{640, 960};
  int pixelsW_ = 640, pixelsH_ = 960;
  Rect viewport_{0, 0, 640, 960};
  std::vector<Quad> frame_, shown_;
  bool recording_ = false;
};

// Where frames go: the desktop window or an off-screen surface.
class View {
public:
  virtual ~View() = default;
  virtual Renderer& renderer() = 0;
  virtual Size frameSize() const = 0;  // pixels
  virtual void present() = 0;
  virtual bool saveScreenshot(const std::string& pngPath) = 0;
  virtual bool isHeadless() const = 0;
  void setDesignResolutionSize(float w, float h, ResolutionPolicy p);
  Size getDesignResolutionSize() const { return design_; }
  // The frame pixels the design area is drawn into: all of them (exact fit)
  // unless the view keeps the design's shape.
  virtual Rect viewport() const;
  // Window points (y down) to design points (y up); points on the bars
  // around the design area fall outside (0, 0)-(width, height).
  virtual Vec2 toDesign(float windowX, float windowY) const;

protected:
  Size design_{640, 960};
};

class Director {
public:
  static Director* getInstance();
  void setView(std::unique_ptr<View> view);
  View* getView() const { return view_.get(); }
  EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }

  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return running_; }
  // The design area: all of it is visible under exact fit.
  Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
  Size getVisibleSize() const;
  Size getWinSize() const { return getVisibleSize(); }

  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double getAnimationInterval() const { return interval_; }
  void setDisplayStats(bool on) { stats_ = on; }
  bool isDisplayStats() const { return stats_; }
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  void end() { ending_ = true; }  // the loop stops after this frame
  bool isEnding() const { return ending_; }

  // One frame: pending scene change, timers, actions, drawing, pool drain.
  // Does nothing but the scene change and the drain while the loop is stopped.
  // A window is drawn and presented only when the frame differs from the one
  // on screen or a redraw was asked for.
  void mainLoop(float dt);
  void drawScene();  // always draws (screenshots)
  // The next frame is drawn even if nothing in it changed (input, a window
  // uncovered or resized).
  void setNeedsRedraw() { redraw_ = true; }
  std::uint64_t drawnFrameCount() const { return drawn_; }  // frames put on the window
  // Runs at the start of every frame, stopped or not, on the loop's thread:
  // how work handed over from other threads reaches the game.
  void setFrameStartHook(std::function<void()> hook) { frameStartHook_ = std::move(hook); }
  // Applies a requested scene change now and drains the pool (between frames).
  void flushSceneChange();
  // How long the loop may sleep before a frame has anything to do: 0 while
  // something moves or a scene change or redraw waits, infinity when only an
  // event can change what shows.
  double secondsToNextFrame() const;
  double totalTime() const { return time_; }  // frame time run so far
  // Headless runs that talk to other processes: each frame waits for its
  // interval on the wall clock, and its time is the wall time since the last
  // frame, whatever the caller passes.
  void setWallClock(bool on) {
    wallClock_ = on;
    lastFrame_ = {};
  }
  bool isWallClock() const { return wallClock_; }
  std::uint64_t frameCount() const { return frames_; }
  // Releases the scenes and everything they hold (tests and shutdown).
  void purge();

private:
  Director();
  void applyPendingScene();
  bool drawFrame(bool onlyIfChanged);
  std::unique_ptr<View> view_;
  std::unique_ptr<EventDispatcher> dispatcher_;
  Scene* running_ = nullptr;
  Scene* next_ = nullptr;
  double interval_ = 1.0 / 60;
  bool stats_ = false;
  bool animating_ = true;
  bool ending_ = false;
  double time_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t drawn_ = 0;
  bool redraw_ = true;
  std::function<void()> frameStartHook_;
  bool wallClock_ = false;
  std::chrono::steady_clock::time_point lastFrame_{};
};

// The game's application object derives from this.
class Application {
public:
  Application();
  virtual ~Application();
  static Application* getInstance();
  virtual void initContextAttrs() {}
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  static void setContextAttrs(const ContextAttrs& a);
  static const ContextAttrs& getContextAttrs();
};

// Creating views for the launch sequence: the desktop window ("Vellumor",
// 480 x 720, resizable) or, in headless runs, an off-screen frame.
std::unique_ptr<View> createWindowView(const std::string& title, int width, int height);
// Where the next window opens (fitted to the displays there are), instead of
// centred at its default size; and who is told its place when the window
// loop ends (the application keeps it for the next start).
void setStartWindowPlacement(const std::optional<WindowPlacement>& placement);
void setWindowPlacementHandler(std::function<void(const WindowPlacement&)> handler);
std::unique_ptr<View> createHeadlessView(int width, int height);
// Which kind createDefaultView() makes; set by the executable and the driver.
void setHeadless(bool headless);
bool isHeadless();
std::unique_ptr<View> createDefaultView(const std::string& title);

// Runs the desktop loop until end() or the window closes: events, frames at
// the animation interval while anything moves, otherwise asleep until the
// next event, timer or wake-up; background/foreground on minimise/restore.
int runWindowLoop(Application& app);
// Asks the desktop loop to stop as if the window were closed; safe from any
// thread, and before the loop has started (it then returns at once).
void requestWindowQuit();
// Wakes the desktop loop from its wait for the next event or timer, so that
// work handed to its thread runs in the next frame; safe from any thread,
// and nothing happens while no desktop loop runs.
void wakeWindowLoop();

// For what a player who started the game from a menu would otherwise never
// see: a small message window on the desktop, returning once it is closed.
// Nothing shows in headless runs or without a display.
void showMessageWindow(const std::string& title, const std::string& text);
// Tests: a message that would show goes here instead; nullptr undoes it.
void setMessageWindowHook(std::function<void(const std::string& title, const std::string& text)> hook);

}  // namespace vp
