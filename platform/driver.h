// The headless test driver: plays the game on a virtual clock, with taps,
// drags, keys and application events at design points measured from the
// centre of the visible area (x right, y up), and looks at the result as a
// text dump of the scene tree or a rendered PNG. Usable from GoogleTest and
// from script files (one command per line, '#' starts a comment).
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/script.h"
#include "platform/types.h"

namespace vp {

class Node;
class Scene;
class Application;

namespace driver {
// Hooks the game fills in; the platform itself knows no scene or global.
using SceneFactory = std::function<Scene*()>;
// A command gets its arguments; it returns "" on success or a message.
using CommandHandler = std::function<std::string(const std::vector<std::string>& args)>;
void registerScene(const std::string& name, SceneFactory factory);
bool hasScene(const std::string& name);
std::vector<std::string> sceneNames();
void registerCommand(const std::string& name, CommandHandler handler);
// `set NAME VALUE`: true when the name is known and the value fits.
void setSetHook(std::function<bool(const std::string& name, const std::string& value)> hook);
// `wait-computer`: `taken` says the computer's move has been taken; while
// `thinking` says the worker is still busy, the driver waits in real time
// without advancing the clock.
void setWaitComputerHook(std::function<bool()> taken, std::function<bool()> thinking = {});
void clearHooks();  // tests

}  // namespace driver

class Driver {
public:
  // Makes the process headless: off-screen view, recorded audio, virtual clock.
  // The application, when given, receives background/foreground.
  explicit Driver(Application* app = nullptr, int frameWidth = 640, int frameHeight = 960);
  ~Driver();  // releases the scenes (their destructors run)
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Input, at design points from the centre of the visible area.
  void tap(float x, float y);
  void drag(float x1, float y1, float x2, float y2);
  void touchDown(float x, float y);
  void touchMove(float x, float y);
  void touchUp(float x, float y);
  void back();
  void key(const std::string& text);  // "RETURN" sends the return key
  // Advances the virtual clock in frames of 1/60 s (at least one frame).
  void wait(double seconds);
  void frame();
  // Virtual seconds this driver's frames have advanced.
  double elapsed() const { return double(frames_.load(std::memory_order_relaxed)) / 60; }
  // In lockstep the computer's search takes no virtual time: every input,
  // frame and command returns only once the worker is idle, so what a run
  // does follows from its inputs alone and never from how fast a search
  // was. Off by default: `think` and the frame-time tests need frames to run
  // while the worker searches.
  void setLockstep(bool on) { lockstep_ = on; }
  // Searches that outlasted lockstep's real-time limit (the run went on).
  long lockstepStalls() const { return stalls_; }
  // Frames until the predicate holds; false after maxSeconds of virtual time.
  bool waitUntil(const std::function<bool()>& pred, double maxSeconds = 120);
  bool waitComputer(double maxSeconds = 120);
  void background();
  void foreground();

  // Looking.
  std::string dump() const;
  bool dump(const std::string& file) const;
  bool screenshot(const std::string& file);
  // "3/12/0": tags from the running scene down; nullptr when a step is missing.
  Node* findByTagPath(const std::string& path) const;
  Vec2 centre() const;  // world point of the visible centre

  // Scripts: "" on success, else "line N: message". quit() ends the run.
  std::string runLine(const std::string& line);
  std::string run(const driver::ScriptLine& line);
  int runScript(const std::string& file, std::string* error = nullptr);  // 0 ok, 2 bad line
  bool quitRequested() const { return quit_; }

  // The dump of one node (its line without indentation).
  static std::string describeNode(const Node* n, const Vec2& centre);

private:
  Vec2 toWorld(float x, float y) const;
  void settleComputer();
  std::string runCommand(const driver::ScriptLine& line);
  Application* app_;
  bool quit_ = false;
  int nextTouch_ = 1;
  bool lockstep_ = false;
  long stalls_ = 0;
  // Atomic: the game's worker thread may read the clock through a hook.
  std::atomic<long> frames_{0};
};

}  // namespace vp
