/*
 * Plays the game without a screen: touches, keys and application events go straight to the
 * dispatcher and the application, time moves one frame at a time, and the outcome is read back as
 * text or a PNG. Script text passes through the parser into ScriptLine values, which run and
 * runCommand turn into the same calls a test makes directly. An input first flushes a pending
 * scene change, so the next input meets the new scene, and then waits for the worker when lockstep
 * is on. What the game registers lives in one process-wide Hooks object shared by all drivers.
 * Commands answer with a string, empty for success.
 */
#include "platform/driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/audio.h"
#include "platform/director.h"
#include "platform/events.h"
#include "platform/internal.h"
#include "platform/node.h"
#include "platform/text_field.h"

namespace vp {

namespace {
// The three callbacks are empty until they are set, so code here tests each one before calling it.
struct Hooks {
  std::map<std::string, driver::SceneFactory> scenes;
  std::map<std::string, driver::CommandHandler> commands;
  std::function<bool(const std::string&, const std::string&)> set;
  std::function<bool()> taken, thinking;
};
Hooks& hooks() {
  // Created on first use and never deleted, so the hooks stay usable while other static objects
  // are constructed or destroyed.
  static auto* h = new Hooks();
  return *h;
}
constexpr double kFrame = 1.0 / 60;
}  // namespace

namespace driver {
// Registering a name again replaces the earlier factory.
void registerScene(const std::string& name, SceneFactory f) { hooks().scenes[name] = std::move(f); }
bool hasScene(const std::string& name) { return hooks().scenes.count(name) != 0; }
// The map is ordered by key, so the names come out sorted and not in order of registration.
std::vector<std::string> sceneNames() {
  std::vector<std::string> v;
  for (auto& [k, f] : hooks().scenes) v.push_back(k);
  return v;
}
void registerCommand(const std::string& name, CommandHandler h) { hooks().commands[name] = std::move(h); }
void setSetHook(std::function<bool(const std::string&, const std::string&)> h) { hooks().set = std::move(h); }
// Both callbacks are replaced together: leaving out `thinking` clears an earlier one.
void setWaitComputerHook(std::function<bool()> taken, std::function<bool()> thinking) {
  hooks().taken = std::move(taken);
  hooks().thinking = std::move(thinking);
}
// The object is emptied in place, so a reference obtained from hooks() stays valid.
void clearHooks() { hooks() = Hooks(); }
}  // namespace driver

Driver::Driver(Application* app, int w, int h) : app_(app) {
  setHeadless(true);
  Director* d = Director::getInstance();
  // A view that is already headless is kept as it is; w and h count only when a new one is made.
  if (!d->getView() || !d->getView()->isHeadless()) d->setView(createHeadlessView(w, h));
  // The design size is fixed whatever the frame size, so the points a script names need not change
  // with w and h.
  if (d->getView()) d->getView()->setDesignResolutionSize(640, 960, ResolutionPolicy::EXACT_FIT);
  Audio::getInstance()->setBackend(nullptr);  // record, do not play
}

Driver::~Driver() { Director::getInstance()->purge(); }

Vec2 Driver::centre() const {
  Director* d = Director::getInstance();
  const Size s = d->getVisibleSize();
  return d->getVisibleOrigin() + Vec2(s.width / 2, s.height / 2);
}

// With the visible origin at (0,0) and a size of 640 by 960 the centre is (320,480), so (-100,50)
// becomes (220,530).
Vec2 Driver::toWorld(float x, float y) const { return centre() + Vec2(x, y); }

// Polls the hook in real time without running a frame, so the virtual clock stands still. After
// 120 real seconds it counts a stall and returns, which lets the run continue instead of failing
// it.
void Driver::settleComputer() {
  Hooks& h = hooks();
  if (!lockstep_ || !h.thinking) return;
  const auto realLimit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (h.thinking()) {
    if (std::chrono::steady_clock::now() > realLimit) {
      ++stalls_;
      return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

// The id in nextTouch_ stays the same until touchUp, which makes down, moves and up one finger. A
// second touchDown before the touchUp reuses the id, and the dispatcher then cancels the first
// touch.
void Driver::touchDown(float x, float y) {
  Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(nextTouch_, toWorld(x, y));
  Director::getInstance()->flushSceneChange();
  settleComputer();
}

void Driver::touchMove(float x, float y) {
  Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(nextTouch_, toWorld(x, y));
  Director::getInstance()->flushSceneChange();
  settleComputer();
}

void Driver::touchUp(float x, float y) {
  Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(nextTouch_, toWorld(x, y));
  // Raised only after the end has gone out under the old id, so the next gesture counts as a new
  // touch.
  ++nextTouch_;
  Director::getInstance()->flushSceneChange();
  settleComputer();
}

// No frame runs between the two halves, so a tap takes no virtual time.
void Driver::tap(float x, float y) {
  touchDown(x, y);
  touchUp(x, y);
}

// From (0,0) to (100,40) the moves go to (25,10), (50,20), (75,30) and (100,40). The touch then
// ends on the last of these points, and like a tap the whole drag runs no frame.
void Driver::drag(float x1, float y1, float x2, float y2) {
  touchDown(x1, y1);
  // A few intermediate points, as a finger reports them.
  for (int i = 1; i <= 4; ++i) touchMove(x1 + (x2 - x1) * float(i) / 4, y1 + (y2 - y1) * float(i) / 4);
  touchUp(x2, y2);
}

// A scene change left pending by the press is flushed only after the release has gone out too.
void Driver::back() {
  EventDispatcher* e = Director::getInstance()->getEventDispatcher();
  e->dispatchKey(KeyCode::KEY_BACK, true);
  e->dispatchKey(KeyCode::KEY_BACK, false);
  Director::getInstance()->flushSceneChange();
  settleComputer();
}

void Driver::key(const std::string& text) {
  // An attached field takes precedence over the key listeners: RETURN becomes a newline inserted
  // into it. Only without a field does RETURN go out as a press and a release; other text is then
  // dropped.
  TextField* f = TextField::attachedField();
  if (text == "RETURN") {
    if (f) f->insertText("\n");
    else {
      Director::getInstance()->getEventDispatcher()->dispatchKey(KeyCode::KEY_RETURN, true);
      Director::getInstance()->getEventDispatcher()->dispatchKey(KeyCode::KEY_RETURN, false);
    }
  } else if (f) {
    f->insertText(text);
  }
  Director::getInstance()->flushSceneChange();
  settleComputer();
}

// Settles on both sides of the step: before it, so that the frame meets an idle worker, and after
// it, for a search the frame itself may have started.
void Driver::frame() {
  settleComputer();
  Director::getInstance()->mainLoop(float(kFrame));
  // Other threads need only a whole value of this count; it does not order any other memory, so
  // relaxed is enough.
  frames_.fetch_add(1, std::memory_order_relaxed);
  settleComputer();
}

void Driver::wait(double seconds) {
  if (Director::getInstance()->isWallClock()) {
    // Frames until the time has passed, however long each of them took.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The test comes last, so at least one frame runs even for zero seconds.
    do frame();
    while (std::chrono::steady_clock::now() < end);
    return;
  }
  // Rounded to the nearest frame, with a minimum of one: 0.5 s gives 30 frames, 0.02 s is 1.2
  // frames and gives 1, and 0 also gives 1.
  const long frames = std::max(1L, std::lround(seconds / kFrame));
  for (long i = 0; i < frames; ++i) frame();
}

// The predicate is tested before the first frame and again after the last, once more than there
// are frames. A limit of 0.05 s means three frames and up to four tests; a limit of 0 means one
// test and no frame.
bool Driver::waitUntil(const std::function<bool()>& pred, double maxSeconds) {
  const long maxFrames = std::lround(maxSeconds / kFrame);
  for (long i = 0; i <= maxFrames; ++i) {
    if (pred()) return true;
    if (i < maxFrames) frame();
  }
  return false;
}

// Two limits apply: maxSeconds bounds the frames that are run, while the 120 real seconds, counted
// from the call, are checked only while the worker is busy. It also returns false at once when no
// `taken` hook is set.
bool Driver::waitComputer(double maxSeconds) {
  Hooks& h = hooks();
  if (!h.taken) return false;
  const long maxFrames = std::lround(maxSeconds / kFrame);
  const auto realLimit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  long frames = 0;
  while (!h.taken()) {
    if (h.thinking && h.thinking()) {
      // The worker is busy: real time passes, the game's clock does not.
      if (std::chrono::steady_clock::now() > realLimit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    // Exactly maxFrames frames may run, and `taken` is asked once more after the last of them
    // before this gives up.
    if (frames++ >= maxFrames) return false;
    frame();
  }
  return true;
}

void Driver::background() {
  // The application given to the constructor wins over the global instance. With neither, only the
  // flush and the settling happen.
  Application* a = app_ ? app_ : Application::getInstance();
  if (a) a->applicationDidEnterBackground();
  Director::getInstance()->flushSceneChange();
  settleComputer();
}

void Driver::foreground() {
  Application* a = app_ ? app_ : Application::getInstance();
  if (a) a->applicationWillEnterForeground();
  Director::getInstance()->flushSceneChange();
  settleComputer();
}

std::string Driver::describeNode(const Node* n, const Vec2& c) {
  const Vec2 p = n->getWorldPosition() - c;
  // Positions are rounded to whole points, halves away from zero: 12.4 is written as 12 and -12.5
  // as -13.
  auto r = [](float v) {
    long x = std::lround(v);
    return std::to_string(x == 0 ? 0 : x);
  };
  std::string s = std::string(n->className()) + " tag=" + std::to_string(n->getTag()) +
                  " z=" + std::to_string(n->getLocalZOrder()) + " pos=(" + r(p.x) + "," + r(p.y) + ")" + " size=(" +
                  detail::num(n->getContentSize().width) + "," + detail::num(n->getContentSize().height) + ")";
  n->describe(s);
  return s;
}

namespace {
// Writes the parent before its children, in child order and two spaces deeper per level, so the
// indentation alone shows the tree.
void dumpTree(const Node* n, int depth, const Vec2& c, std::string& out) {
  out += std::string(std::size_t(depth) * 2, ' ') + Driver::describeNode(n, c) + "\n";
  for (const Node* k : n->getChildren()) dumpTree(k, depth + 1, c, out);
}

// Searches depth first and backtracks: when a child matches but its subtree lacks the remaining
// steps, the next sibling is tried. Tags may therefore repeat, and the first complete match wins.
// A `*` matches any tag. Steps are compared as text, so 03 does not find tag 3.
Node* findPath(Node* from, const std::vector<std::string>& steps, std::size_t i) {
  if (i == steps.size()) return from;
  for (Node* k : from->getChildren()) {
    if (steps[i] != "*" && steps[i] != std::to_string(k->getTag())) continue;
    if (Node* hit = findPath(k, steps, i + 1)) return hit;
  }
  return nullptr;
}
}  // namespace

std::string Driver::dump() const {
  std::string out;
  // Without a running scene the dump is an empty string, and the file version then writes an empty
  // file and still succeeds.
  if (Scene* s = Director::getInstance()->getRunningScene()) dumpTree(s, 0, centre(), out);
  return out;
}

bool Driver::dump(const std::string& file) const {
  std::ofstream f(file, std::ios::binary);
  if (!f) return false;
  f << dump();
  // A full disk shows only when the buffer goes out.
  f.close();
  return !f.fail();
}

namespace {
// The image writer does not report a write that fails once its buffer goes
// out, so the file is read back: a whole PNG ends with its IEND chunk.
bool holdsWholePng(const std::string& file) {
  static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  static const char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', '\xAE', '\x42', '\x60', '\x82'};
  // Opened at its end, so that the first position read is the size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  // Both parts together take 20 bytes. A shorter file cannot be whole, and this also keeps the
  // seek back from the end inside the file.
  if (size < std::streamoff(sizeof kSignature + sizeof kEnd)) return false;
  char head[8], tail[12];
  in.seekg(0);
  in.read(head, sizeof head);
  in.seekg(size - std::streamoff(sizeof tail));
  in.read(tail, sizeof tail);
  // A short read puts the stream in a failed state, so the stream is tested before the two buffers
  // are compared.
  return bool(in) && std::equal(head, head + 8, kSignature) && std::equal(tail, tail + 12, kEnd);
}
}  // namespace

bool Driver::screenshot(const std::string& file) {
  View* v = Director::getInstance()->getView();
  return v && v->saveScreenshot(file) && holdsWholePng(file);
}

// Empty parts are skipped, so /3//12 means the same as 3/12, and an empty path or a lone slash
// gives the scene itself.
Node* Driver::findByTagPath(const std::string& path) const {
  Scene* s = Director::getInstance()->getRunningScene();
  if (!s) return nullptr;
  std::vector<std::string> steps;
  std::stringstream ss(path);
  for (std::string part; std::getline(ss, part, '/');)
    if (!part.empty()) steps.push_back(part);
  if (steps.empty()) return s;
  return findPath(s, steps, 0);
}

std::string Driver::runLine(const std::string& raw) {
  driver::ScriptLine l;
  if (std::string msg = driver::readScriptLine(raw, &l); !msg.empty()) return msg;
  return run(l);
}

std::string Driver::run(const driver::ScriptLine& l) {
  std::string msg = runCommand(l);
  settleComputer();  // a scene built or a command of the game's may have woken the worker
  return msg;
}

// Arguments and numbers are read by index without a check, so a ScriptLine built by hand must hold
// as many as its command uses. Built-in names are compared before the game's own, so a handler
// registered under one of them, such as `wait`, is not reached.
std::string Driver::runCommand(const driver::ScriptLine& l) {
  const std::string& cmd = l.name;
  const auto& a = l.args;
  const float* v = l.numbers;
  if (cmd.empty()) return "";
  if (cmd == "tap") {
    tap(v[0], v[1]);
  } else if (cmd == "drag") {
    drag(v[0], v[1], v[2], v[3]);
  } else if (cmd == "touch-down") {
    touchDown(v[0], v[1]);
  } else if (cmd == "touch-move") {
    touchMove(v[0], v[1]);
  } else if (cmd == "touch-up") {
    touchUp(v[0], v[1]);
  } else if (cmd == "back") {
    back();
  } else if (cmd == "key") {
    if (l.text != "RETURN" && !TextField::attachedField()) return "key: no text field has the keyboard";
    key(l.text);
  } else if (cmd == "wait") {
    wait(v[0]);
  } else if (cmd == "wait-computer") {
    // waitComputer returns false for a missing hook as well as for a timeout, so the hook is
    // tested first to give the right message.
    if (!hooks().taken) return "wait-computer: no match has registered its computer player";
    if (!waitComputer(120)) return "wait-computer: the computer's move was not taken within 120 s";
  } else if (cmd == "background") {
    background();
  } else if (cmd == "foreground") {
    foreground();
  } else if (cmd == "set") {
    if (!hooks().set) return "set: the game has registered no globals";
    if (!hooks().set(a[0], a[1])) return "set: unknown name or bad value: " + a[0] + " " + a[1];
  } else if (cmd == "scene") {
    auto it = hooks().scenes.find(a[0]);
    if (it == hooks().scenes.end()) return "scene: unknown scene " + a[0];
    Scene* s = it->second();
    // Tested before the Director is touched, so a failed factory leaves the running scene in
    // place.
    if (!s) return "scene: " + a[0] + " could not be built";
    Director* d = Director::getInstance();
    if (d->getRunningScene()) d->replaceScene(s);
    else d->runWithScene(s);
    // Makes the switch happen within this command, so the next line of a script acts on the new
    // scene.
    d->flushSceneChange();
  } else if (cmd == "dump") {
    if (!dump(a[0])) return "dump: cannot write " + a[0];
  } else if (cmd == "screenshot") {
    if (!screenshot(a[0])) return "screenshot: cannot write " + a[0];
  } else if (cmd == "quit") {
    // runScript tests this flag after each command. The destructor purges the Director again
    // later, so purge must bear a second call.
    quit_ = true;
    Director::getInstance()->purge();
  } else if (cmd == "repeat" || cmd == "end") {
    // runScript handles both names itself, so they get here only through run or runLine.
    return cmd + ": only in a script file";
  } else if (auto it = hooks().commands.find(cmd); it != hooks().commands.end()) {
    return it->second(a);
  } else if (cmd == "host") {
    // Reached only while no handler named `host` is registered, since the map is searched first.
    return "host: the host bridge has not registered its callbacks";
  } else {
    return "unknown command " + cmd;
  }
  return "";
}

namespace {
// The whole text of a script file, or false with the reason in `why`. Only a
// regular file of a bounded size is read: a FIFO would block, a device
// never end, a folder read as nothing.
bool readScriptFile(const std::string& file, std::string& text, std::string& why) {
  // Non-blocking, so that a FIFO without a writer opens at once and is refused.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = "cannot read script " + file + ": " + std::strerror(errno);
    return false;
  }
  // Closes the descriptor on each of the returns below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks about the open descriptor and not the path, so the file that is checked is the one that
  // is read.
  if (::fstat(fd, &st) != 0) {
    why = "cannot read script " + file + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    why = file + ": is a folder, not a script";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = file + ": not a regular file";
    return false;
  }
  const std::string tooLong = file + ": longer than the " + std::to_string(driver::kMaxScriptBytes) +
                              " bytes a script may have";
  if (st.st_size > static_cast<off_t>(driver::kMaxScriptBytes)) {
    why = tooLong;
    return false;
  }
  // The file may grow while it is read: one byte past the limit says so.
  text.assign(driver::kMaxScriptBytes + 1, '\0');
  std::size_t got = 0;
  // A read may deliver less than was asked for, so this goes on until the end of the file or a
  // full buffer; a read interrupted by a signal is tried again.
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot read script " + file + ": " + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A file of exactly the limit passes; only the extra byte makes it too long.
  if (got > driver::kMaxScriptBytes) {
    why = tooLong;
    return false;
  }
  // Cuts off the zero bytes the buffer was filled with beyond what was read.
  text.resize(got);
  return true;
}
}  // namespace

// Returns 2 for a file that cannot be read, a line that does not parse or a command that fails,
// and 0 at the end or after quitting. `error` may be null and is written only on failure.
int Driver::runScript(const std::string& file, std::string* error) {
  std::string text, why;
  if (!readScriptFile(file, text, why)) {
    if (error) *error = why;
    return 2;
  }
  // A flag left over from an earlier script would end this one after its first command.
  quit_ = false;
  // Read whole before anything runs: a mistyped line stops the script
  // before it has played half a game.
  std::vector<driver::ScriptLine> lines;
  std::string msg = driver::readScript(text, &lines);
  if (!msg.empty()) {
    if (error) *error = file + ": " + msg;
    return 2;
  }
  // One open repeat: `left` counts the passes still to finish, the current one included. The last
  // entry of `loops` is the innermost.
  struct Pass {
    std::size_t repeat;  // index of the repeat line
    long left, done;
  };
  std::vector<Pass> loops;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const driver::ScriptLine& line = lines[i];
    if (line.name == "repeat") {
      // `match` is the index of the matching end line, and the loop's own increment then steps
      // past it. Nothing was pushed, so that end must not be visited.
      if (line.count == 0) i = line.match;  // past its end
      else loops.push_back({i, line.count, 0});
      continue;
    }
    if (line.name == "end") {
      // Needs an open repeat, so repeat and end lines must be properly paired in the parsed list.
      Pass& p = loops.back();
      ++p.done;
      // Goes back to the repeat line, and the increment moves on to the body, so the repeat is not
      // pushed twice. For a count of 3, `left` falls to 2, 1 and 0, and the body runs three times.
      if (--p.left > 0) i = p.repeat;  // the body again
      else loops.pop_back();
      continue;
    }
    msg = run(line);
    if (!msg.empty()) {
      if (error) {
        *error = file + ": line " + std::to_string(line.number);
        // Passes are reported from 1: a failure after one finished pass is in pass 2. Only the
        // innermost repeat is named.
        if (!loops.empty())
          *error += " (pass " + std::to_string(loops.back().done + 1) + " of the repeat at line " +
                    std::to_string(lines[loops.back().repeat].number) + ")";
        *error += ": " + msg;
      }
      return 2;
    }
    if (quit_) break;
    if (Director::getInstance()->isEnding()) {  // the game ended itself
      quit_ = true;
      Director::getInstance()->purge();
      break;
    }
  }
  return 0;
}

}  // namespace vp
