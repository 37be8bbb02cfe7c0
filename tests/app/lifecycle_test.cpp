/*
 * Drives the application from launch to destruction and checks what each stage leaves behind: the
 * view, the saved data, the log of sounds, notifications and host calls. Most tests run in process
 * on the headless driver from the base fixture; the one for scripts starts the built executable
 * through the shell. Much of the state is global to the process, so a test that changes it has to
 * put it back or reset it before the next one runs.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <SDL.h>

#include "app/app_delegate.h"
#include "app/registry.h"
#include "bridge/host_callbacks.h"
#include "bridge/host_log.h"
#include "core/globals.h"
#include "core/savedata.h"
#include "core/screen.h"
#include "core/sound.h"
#include "menus/logo.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "tests/app/app_fixture.h"

namespace fs = std::filesystem;

namespace {
class LifecycleTest : public AppTest {
protected:
  LifecycleTest() : AppTest("vellumor-app-") {}
  void SetUp() override {
    AppTest::SetUp();
    // The sound log and the posted log belong to process-wide singletons, so entries from an
    // earlier test would otherwise be counted here.
    vp::Audio::getInstance()->reset();
    vp::NotificationCenter::getInstance()->clearPostedLog();
  }
  void TearDown() override {
    // The log is let go before the base class deletes the folder it lies in.
    setHostLog("");
    AppTest::TearDown();
  }
  std::vector<std::string> hostCalls() {
    // One entry per line of the log. If the file does not exist the stream fails at once and the
    // result is empty, which reads as no calls.
    std::ifstream in(dir / "host.log");
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
};
}  // namespace

TEST_F(LifecycleTest, LaunchSetsTheViewUpLoadsTheDataAndShowsTheLogo) {
  ASSERT_TRUE(app->applicationDidFinishLaunching());
  vp::Director* d = vp::Director::getInstance();
  EXPECT_EQ(d->getVisibleSize(), vp::Size(640, 960));
  EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
  EXPECT_FALSE(d->isDisplayStats());
  // The data steps ran in the folder asked for, and a first start saved the defaults.
  EXPECT_TRUE(fs::exists(dir / "data" / "chesssave.dat"));
  // The reported folder ends in a slash although the one passed in has none.
  EXPECT_EQ(app->dataDir(), (dir / "data").string() + "/");
  EXPECT_EQ(m_nRing, 3000);
  EXPECT_EQ(m_cMoreGame, 1);
  ASSERT_NE(d->getRunningScene(), nullptr);
  EXPECT_NE(dynamic_cast<Logo*>(d->getRunningScene()->getChildren().at(0)), nullptr);
}

TEST_F(LifecycleTest, LaunchWithoutAViewAsksForTheSurfaceAndOpensTheWindow) {
  // A real window on SDL's display-less driver; no sound device.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "vellumor-no-sound");
  vp::Director* d = vp::Director::getInstance();
  // The fixture has already given the director a headless view. It has to go, or the launch would
  // find a view and not open a window.
  d->purge();
  d->setView(nullptr);
  vp::setHeadless(false);
  // Zeroed first, so the values checked below can only come from the launch.
  vp::Application::setContextAttrs(vp::ContextAttrs{0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(app->applicationDidFinishLaunching());
  const vp::ContextAttrs& a = vp::Application::getContextAttrs();
  EXPECT_EQ((std::vector<int>{a.red, a.green, a.blue, a.alpha, a.depth, a.stencil}),
      (std::vector<int>{8, 8, 8, 8, 24, 8}));
  ASSERT_NE(d->getView(), nullptr);
  EXPECT_FALSE(d->getView()->isHeadless());
  EXPECT_EQ(d->getVisibleSize(), vp::Size(640, 960));
  SDL_Window* window = nullptr;
  // The test has no handle to the window the launch opened, so it tries SDL's ids, which start at
  // 1, and recognises it by its title.
  for (Uint32 id = 1; id < 64 && !window; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == "Vellumor") window = w;
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // 480 by 720 is three quarters of the 640 by 960 design size, so the proportions match.
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 720);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
  ASSERT_NE(d->getRunningScene(), nullptr);
  EXPECT_NE(dynamic_cast<Logo*>(d->getRunningScene()->getChildren().at(0)), nullptr);
  d->purge();
  d->setView(nullptr);  // closes the window
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The headless flag and view are restored for the tests that follow in this process.
  vp::setHeadless(true);
  d->setView(vp::createHeadlessView(640, 960));
}

TEST_F(LifecycleTest, LogoShowsWhiteAndTheLogoAndCountsItsTicks) {
  ASSERT_TRUE(app->applicationDidFinishLaunching());
  auto* logo = dynamic_cast<Logo*>(vp::Director::getInstance()->getRunningScene()->getChildren().at(0));
  ASSERT_NE(logo, nullptr);
  logo->retain();  // at 3 s the title replaces it, and the count is read after that
  EXPECT_EQ(mWinSize, vp::Size(640, 960));
  EXPECT_EQ(origin, vp::Vec2(0, 0));
  const std::string dump = driver->dump();
  EXPECT_NE(
      dump.find(
          "    Sprite tag=-1 z=0 pos=(0,0) size=(640,960) solid\n"
          "    Sprite tag=-1 z=0 pos=(0,0) size=(420,240) image=\"logo/logo.png\" rect=(0,0,420,240) scale=1.2\n"),
      std::string::npos)
      << dump;
  // Construction preloaded the effects.
  EXPECT_EQ(std::count_if(vp::Audio::getInstance()->log().begin(), vp::Audio::getInstance()->log().end(),
                [](const std::string& l) { return l.rfind("preload snd/", 0) == 0; }),
      11);
  // The waits add up to 0.99, 1.01 and 3.01 seconds, so the count is read just before and just
  // after the first tick and again just after the third.
  driver->wait(0.99);
  EXPECT_EQ(logo->count, 0);
  driver->wait(0.02);
  EXPECT_EQ(logo->count, 1);
  driver->wait(2.0);
  EXPECT_EQ(logo->count, 3);
  logo->release();
  const std::string shot = (dir / "logo.png").string();
  ASSERT_TRUE(driver->screenshot(shot));
  // The copy goes to the build folder because TearDown deletes the test's own.
  fs::create_directories(VELLUMOR_BINARY_DIR "/shots");
  fs::copy_file(shot, VELLUMOR_BINARY_DIR "/shots/logo.png", fs::copy_options::overwrite_existing);
}

// Each case sets the selected menu and the match flag, sends the application to the background and
// back, and compares who was told. Pausing and resuming are expected in every case, while the
// notification and the host call depend on the two values.
TEST_F(LifecycleTest, BackgroundPausesInOrderAndForegroundResumes) {
  ASSERT_TRUE(app->applicationDidFinishLaunching());
  ASSERT_TRUE(setHostLog((dir / "host.log").string()));
  m_fBgmVolume = 0.5f;
  playBackgroundMusic("snd/play_bgm.ogg");
  struct Case {
    int menu;
    unsigned char gameScene;
    bool posts;
    bool tellsHost;
  } cases[] = {
      {3, 1, true, false},   // practice match: pause behind the in-match menu
      {1, 1, true, false},   // tournament match
      {0, 1, false, true},   // online match: the host is told instead
      {3, 0, false, false},  // no match on screen
      {0, 0, false, false},  // the title
  };
  vp::Node* observer = vp::Node::create();  // stands in for the match
  // The test holds its own reference across all the rounds and gives it back at the end.
  observer->retain();
  for (const auto& c : cases) {
    m_nSelectedMenu = c.menu;
    ex_bIsGameScene = c.gameScene;
    // Cleared so that the 1 expected after the return is known to come from this round.
    ex_bCall = 0;
    bool heardWhileRunning = false;
    vp::NotificationCenter::getInstance()->addObserver(
        observer,
        [&](vp::Ref*) {
          // Posted first: the frame loop and the music still run.
          heardWhileRunning = vp::Director::getInstance()->isAnimating() &&
                              vp::Audio::getInstance()->isBackgroundMusicPlaying();
        },
        "gameinmenu");
    vp::NotificationCenter::getInstance()->clearPostedLog();
    // The log must start empty in each round: the online case writes a line, and the cases after
    // it expect none.
    setHostLog((dir / "host.log").string());
    driver->background();
    EXPECT_EQ(vp::NotificationCenter::getInstance()->postedLog().size(), c.posts ? 1u : 0u) << c.menu;
    EXPECT_EQ(heardWhileRunning, c.posts);
    EXPECT_FALSE(vp::Director::getInstance()->isAnimating());
    EXPECT_TRUE(vp::Audio::getInstance()->isBackgroundMusicPaused());
    const auto calls = hostCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "doMultiPlayDelayEnd"), c.tellsHost ? 1 : 0) << c.menu;
    // Nothing moves while in the background.
    const double t = vp::Director::getInstance()->totalTime();
    // The driver is asked for a second of frames, yet the director's total time must not move.
    driver->wait(1.0);
    EXPECT_EQ(vp::Director::getInstance()->totalTime(), t);

    driver->foreground();
    EXPECT_EQ(ex_bCall, 1);
    EXPECT_TRUE(vp::Director::getInstance()->isAnimating());
    EXPECT_TRUE(vp::Audio::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(vp::Audio::getInstance()->currentMusic(), "snd/play_bgm.ogg");
    // The handler captures a variable of this round by reference, so it must be gone before the
    // round ends. It would also be registered twice in the next one.
    vp::NotificationCenter::getInstance()->removeAllObservers(observer);
  }
  observer->release();
}

TEST_F(LifecycleTest, DestructionShutsTheSoundDown) {
  ASSERT_TRUE(app->applicationDidFinishLaunching());
  m_fBgmVolume = 0.5f;
  playBackgroundMusic("snd/main_bgm.ogg");
  ASSERT_TRUE(vp::Audio::getInstance()->isBackgroundMusicPlaying());
  delete driver;  // the scenes go first, as when the process ends
  // Nulled because TearDown deletes both pointers again, and deleting null does nothing.
  driver = nullptr;
  delete app;
  app = nullptr;
  ASSERT_FALSE(vp::Audio::getInstance()->log().empty());
  // The shutdown must be the last thing asked of the sound, so nothing may play or preload after
  // it.
  EXPECT_EQ(vp::Audio::getInstance()->log().back(), "end");
  EXPECT_FALSE(vp::Audio::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(LifecycleTest, AGrantSentDuringTheLastFrameIsSavedWhenTheGameCloses) {
  ASSERT_TRUE(app->applicationDidFinishLaunching());
  driver->wait(0.1);
  // The host's thread hands the grant over after the last frame has drained
  // its queue: no frame is left to apply it.
  std::thread([] { doneFreeCharge(500); }).join();
  // Still the starting amount: the grant is waiting in the queue and has not been applied.
  EXPECT_EQ(m_nRing, 3000);
  delete driver;
  driver = nullptr;
  delete app;
  app = nullptr;
  // Resetting the globals first proves that the 3500, 3000 plus the grant of 500, is read from the
  // file and is not left over in memory.
  initGlobals();
  ASSERT_EQ(loadData(), 1);
  EXPECT_EQ(m_nRing, 3500);
  // With the loop gone, a later grant is applied and saved on the host's thread.
  std::thread([] { doneFreeCharge(7); }).join();
  initGlobals();
  ASSERT_EQ(loadData(), 1);
  EXPECT_EQ(m_nRing, 3507);
}

TEST_F(LifecycleTest, ASecondGameOnTheFolderSaysSoInAMessageWindowWhenItHasOne) {
  fs::create_directories(dir / "data");
  // Another game holds the folder.
  const int other = ::open((dir / "data").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  // A flock lock belongs to the open file description, not to the process. The game's own open of
  // the folder therefore conflicts with this one although both happen in the same process.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  std::vector<std::string> shown;
  vp::setMessageWindowHook(
      [&](const std::string& title, const std::string& text) { shown.push_back(title + ": " + text); });
  // With a window the refusal is shown through the hook; headless, the launch fails the same way
  // but the hook must stay silent.
  for (bool windowed : {true, false}) {
    shown.clear();
    vp::setHeadless(!windowed);
    // Declared inside the loop, so each round starts with a new application and the first refusal
    // cannot influence the second.
    AppDelegate second((dir / "data").string());
    EXPECT_FALSE(second.applicationDidFinishLaunching());
    EXPECT_TRUE(second.folderBusy());
    const std::string sentence = "Vellumor: Another game is running on the folder " + (dir / "data").string() +
                                 "/; close it first.";
    EXPECT_EQ(shown, windowed ? std::vector<std::string>{sentence} : std::vector<std::string>{}) << windowed;
  }
  // The hook captures a local vector by reference, so it must not stay installed after the test.
  vp::setHeadless(true);
  vp::setMessageWindowHook(nullptr);
  ::close(other);
}

namespace {
// Runs the built program and returns its exit code, or -1 when it did not exit normally, for
// example on a signal. Its error output goes through a temporary file into err. The arguments are
// pasted into a shell command without quoting, so the paths in them must hold no blanks.
int runVellumor(const std::string& args, std::string& err) {
  const std::string errFile = fs::temp_directory_path() / ("vellumor-err-" + std::to_string(getpid()));
  const std::string cmd = std::string(VELLUMOR_BINARY_DIR "/vellumor ") + args + " 2>" + errFile;
  const int rc = std::system(cmd.c_str());
  std::ifstream in(errFile);
  std::stringstream ss;
  ss << in.rdbuf();
  err = ss.str();
  fs::remove(errFile);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace

TEST_F(LifecycleTest, TheExecutableRunsScriptsAndNamesTheLineItCannotRead) {
  const fs::path script = dir / "run.txt";
  const fs::path dumped = dir / "tree.txt";
  // The stream is a temporary that closes at the end of the statement, so the script is complete
  // on disk before the program reads it.
  std::ofstream(script) << "# start\nwait 1\nscene Logo\ndump " << dumped.string() << "\nquit\n";
  const std::string common = " --data-dir " + (dir / "data").string() + " --res-dir " VELLUMOR_RES_DIR;
  std::string err;
  EXPECT_EQ(runVellumor("--headless --script " + script.string() + common, err), 0) << err;
  std::ifstream in(dumped);
  std::string first;
  std::getline(in, first);
  // The scene's position is minus half the 640 by 960 size, which puts its lower left corner there
  // relative to the centre.
  EXPECT_EQ(first, "Scene tag=-1 z=0 pos=(-320,-480) size=(640,960)");
  EXPECT_TRUE(fs::exists(dir / "data" / "chesssave.dat"));

  // The bad command follows a blank line, so the expected number 3 also shows that blank lines are
  // counted.
  std::ofstream(script) << "wait 1\n\ntap here\nquit\n";
  EXPECT_EQ(runVellumor("--headless --script " + script.string() + common, err), 2);
  EXPECT_NE(err.find("line 3: tap needs X Y"), std::string::npos) << err;
  EXPECT_EQ(runVellumor("--bogus", err), 2);
  EXPECT_NE(err.find("unknown option --bogus"), std::string::npos) << err;
}

TEST_F(LifecycleTest, AnUnusableDataFolderStillStartsTheGameOnItsDefaults) {
  // Directories cannot be created under /proc, not even by root, so the folder fails whoever runs
  // the test.
  AppDelegate blocked("/proc/vellumor-cannot-be-here/data");
  ASSERT_TRUE(blocked.applicationDidFinishLaunching());
  // An empty name stands for having no data folder; the game still reaches a scene with the
  // default 3000 rings.
  EXPECT_EQ(blocked.dataDir(), "");
  EXPECT_EQ(m_nRing, 3000);
  EXPECT_NE(vp::Director::getInstance()->getRunningScene(), nullptr);
  EXPECT_FALSE(fs::exists("/proc/vellumor-cannot-be-here"));
}
