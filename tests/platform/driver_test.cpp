/*
 * Exercises the driver that plays the game without a player: single lines go through runLine,
 * whole files through runScript, and readScript shows what a file parses to. The Probe scene gives
 * dump and the tag paths a small known tree. Scenes, commands and hooks are registered through
 * driver:: functions, apart from the fixture's driver object, and their lambdas may capture test
 * locals, so a test that registers them ends by calling clearHooks. Before :: the compiler looks
 * up only namespaces and types, which is why driver:: and the member driver can share a name.
 */
#include "fixture.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

using namespace vp;

namespace {
// The sprite, label, menu and shade have tags of their own, so a path such as 1/5/9 leads to one
// node. The hidden label and shade and the disabled item make dump print its "hidden" and
// "disabled" marks.
struct Probe : Layer {
  CREATE_FUNC(Probe)
  static Scene* createScene() {
    Scene* s = Scene::create();
    s->addChild(Probe::create(), 0, 1);
    return s;
  }
  bool init() override {
    Layer::init();
    Sprite* box = Sprite::create("box.png", Rect(0, 10, 80, 40));
    // Node positions count from the lower left corner of the 640 by 960 screen, dumped ones from
    // its centre: 420 - 320 = 100 and 430 - 480 = -50.
    box->setPosition(320 + 100, 480 - 50);
    box->setScale(1.2f);
    box->setOpacity(120);
    box->setColor(Color3B(142, 220, 217));
    addChild(box, 3, 5);
    Label* l = Label::createWithSystemFont("two\nlines", "Arial", 20);
    l->setTextColor(Color4B(255, 0, 0, 255));
    // Half of 80 by 40. The box scales about this point, so the 1.2 does not move it and the label
    // dumps at (100,-50) like its parent.
    l->setPosition(Vec2(40, 20));  // the box's centre
    l->setVisible(false);
    box->addChild(l, 1, 9);
    auto* item =
        MenuItemImage::create("box.png", "", [](Ref*) { Director::getInstance()->replaceScene(createScene()); });
    item->setEnabled(false);
    item->setPosition(320, 480);
    addChild(Menu::create(item, nullptr), 4, 6);
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 150));
    shade->setVisible(false);
    addChild(shade, 10, 2);
    return true;
  }
};

std::string writeScript(const std::filesystem::path& dir, const std::string& text) {
  const auto p = dir / "run.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // runScript opens the file.
  std::ofstream(p) << text;
  return p.string();
}
}  // namespace

TEST_F(PlatformTest, DumpListsTheTreeWithWorldPositionsFromTheCentre) {
  makeImage("box.png", 80, 60, Color4B::WHITE);
  driver::registerScene("Probe", [] { return Probe::createScene(); });
  ASSERT_EQ(driver->runLine("scene Probe"), "");
  // The expected text stops inside the label's size, which depends on the font; the rest of that
  // line is looked for separately below.
  const std::string expect =
      "Scene tag=-1 z=0 pos=(-320,-480) size=(640,960)\n"
      "  Probe tag=1 z=0 pos=(-320,-480) size=(640,960)\n"
      "    Sprite tag=5 z=3 pos=(100,-50) size=(80,40) image=\"box.png\" rect=(0,10,80,40) scale=1.2 opacity=120 color=(142,220,217)\n"
      "      Label tag=9 z=1 pos=(100,-50) size=(";
  const std::string got = driver->dump();
  EXPECT_EQ(got.substr(0, expect.size()), expect);
  EXPECT_NE(got.find("text=\"two\\nlines\" color=(255,0,0) hidden\n"), std::string::npos) << got;
  EXPECT_NE(got.find("    Menu tag=6 z=4 pos=(-320,-480) size=(0,0)\n"
                     "      MenuItemImage tag=-1 z=0 pos=(0,0) size=(80,60) disabled\n"),
      std::string::npos)
      << got;
  EXPECT_NE(got.find("    LayerColor tag=2 z=10 pos=(-320,-480) size=(640,960) opacity=150 color=(0,0,0) hidden\n"),
      std::string::npos)
      << got;
  // A path starts below the scene and takes one tag per level: Probe 1, Sprite 5, Label 9. A star
  // matches at its level whatever the tag.
  EXPECT_EQ(driver->findByTagPath("1/5/9"), driver->findByTagPath("*/5/9"));
  EXPECT_EQ(driver->findByTagPath("1/5/9")->getTag(), 9);
  EXPECT_EQ(driver->findByTagPath("1/5/8"), nullptr);
  driver::clearHooks();
}

TEST_F(PlatformTest, ScriptsRunThroughTheGamesHooksAndRefuseWhatTheyCannotRead) {
  makeImage("box.png", 80, 60, Color4B::WHITE);
  driver::registerScene("Probe", [] { return Probe::createScene(); });
  std::map<std::string, std::string> globals;
  // Returning false is how the hook disowns a name; the "set m_nNothing 3" case below relies on it
  // to get "unknown name".
  driver::setSetHook([&](const std::string& n, const std::string& v) {
    if (n != "m_nRing") return false;
    globals[n] = v;
    return true;
  });
  std::vector<std::string> hostArgs;
  // The handler gets the words after the command's name and answers with an error text, the empty
  // string meaning success.
  driver::registerCommand("host", [&](const std::vector<std::string>& a) {
    hostArgs = a;
    return std::string();
  });
  const std::string shot = (dir / "s.png").string(), dumped = (dir / "d.txt").string();
  const std::string good =
      "# a comment\n\nscene Probe   # and another\nset m_nRing 20000\nwait 0.5\ntap 0 0\n"
      "host goo b 1\nscreenshot " +
      shot + "\ndump " + dumped + "\nquit\nnot reached\n";
  std::string err;
  EXPECT_EQ(driver->runScript(writeScript(dir, good), &err), 0) << err;
  EXPECT_EQ(globals["m_nRing"], "20000");
  EXPECT_EQ(hostArgs, (std::vector<std::string>{"goo", "b", "1"}));
  EXPECT_TRUE(std::filesystem::file_size(shot) > 0);
  EXPECT_TRUE(std::filesystem::file_size(dumped) > 0);
  EXPECT_TRUE(driver->quitRequested());
  EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);  // quit ran the destructors

  struct Case {
    const char* line;
    const char* says;
  } bad[] = {
      {"tap 1", "tap needs X Y"},
      {"tap a b", "tap needs X Y"},
      {"drag 0 0 1", "drag needs"},
      {"touch-move 5", "touch-move needs X Y"},
      {"wait -1", "wait needs"},
      {"wait soon", "wait needs"},
      {"scene Nowhere", "unknown scene Nowhere"},
      {"set m_nNothing 3", "unknown name"},
      {"set m_nRing", "set needs NAME VALUE"},
      {"wait-computer", "no match"},
      {"fly 1 2", "unknown command fly"},
      {"back now", "takes no argument"},
  };
  for (const auto& c : bad) {
    const std::string script = "wait 0\n" + std::string(c.line) + "\nwait 0\n";
    EXPECT_EQ(driver->runScript(writeScript(dir, script), &err), 2) << c.line;
    EXPECT_NE(err.find("line 2: "), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  // A game that ends itself ends the script there, with its scenes released.
  driver::registerScene("Ender", [] {
    Scene* s = Scene::create();
    s->schedule([](float) { Director::getInstance()->end(); }, 0.5f, "end");
    return s;
  });
  // The scene ends the game at 0.5 s, inside the wait. The last line names no command, yet the
  // result is 0: an unknown command is refused only when its turn comes.
  EXPECT_EQ(driver->runScript(writeScript(dir, "scene Ender\nwait 1\nnot a command\n"), &err), 0) << err;
  EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
  driver::clearHooks();
  EXPECT_NE(driver->runLine("host goo b 1").find("host: "), std::string::npos);
}

TEST_F(PlatformTest, WaitComputerWaitsForTheWorkerWithoutRunningTheClock) {
  Layer* layer = runLayerScene();
  // The worker thread writes this flag while the test thread reads it, hence the atomic. The
  // worker touches neither taken nor ticks, so those stay plain.
  std::atomic<bool> thinking{true};
  bool taken = false;
  int ticks = 0;
  layer->schedule(
      [&](float) {
        ++ticks;
        if (!thinking) taken = true;  // the match takes the move at its tick
      },
      1.0f, "timer");
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    thinking = false;
  });
  // The first hook tells whether the move was taken, the second whether the worker is still busy.
  // While it is busy the driver waits in real time; then it runs the clock until the timer's first
  // tick takes the move.
  driver::setWaitComputerHook([&] { return taken; }, [&] { return thinking.load(); });
  EXPECT_EQ(driver->runLine("wait-computer"), "");
  worker.join();
  EXPECT_TRUE(taken);
  EXPECT_EQ(ticks, 1);  // no virtual time passed while the worker thought
  // A move that never comes is reported after 120 virtual seconds.
  taken = false;
  driver::setWaitComputerHook([] { return false; });
  EXPECT_NE(driver->runLine("wait-computer"), "");
  // One second went by until the tick of the first wait, then the 120 of the wait that gave up:
  // 121. The tolerance leaves room for whole frames.
  EXPECT_NEAR(Director::getInstance()->totalTime(), 121, 0.1);
  driver::clearHooks();
}

TEST_F(PlatformTest, TheSoundLogKeepsTheRecentCallsOfALongSession) {
  Audio* a = Audio::getInstance();
  const std::size_t calls = 3 * Audio::kLogLimit;
  for (std::size_t i = 0; i < calls; ++i) a->playEffect("snd/move" + std::to_string(i) + ".ogg");
  EXPECT_LE(a->log().size(), Audio::kLogLimit);
  // The bounds let the log drop old calls in batches, as long as at least half of the limit stays.
  EXPECT_GE(a->log().size(), Audio::kLogLimit / 2);
  EXPECT_EQ(a->log().back(), "effect snd/move" + std::to_string(calls - 1) + ".ogg");
  // What is kept is the latest, in order.
  const std::size_t n = a->log().size();
  EXPECT_EQ(a->log()[n - 2], "effect snd/move" + std::to_string(calls - 2) + ".ogg");
}

// A script is read whole before it runs: a line that cannot read stops it
// before the first command has played anything.
TEST_F(PlatformTest, AScriptThatDoesNotReadRunsNothing) {
  int taps = 0;
  driver::registerCommand("count", [&](const std::vector<std::string>&) {
    ++taps;
    return std::string();
  });
  std::string err;
  EXPECT_EQ(driver->runScript(writeScript(dir, "count\n# note\n\ncount\ntap 1 2 3\ncount\n"), &err), 2);
  EXPECT_NE(err.find("line 5: tap needs X Y"), std::string::npos) << err;
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(driver->runScript(writeScript(dir, "count\n# note\n\ncount  # twice\r\n"), &err), 0) << err;
  EXPECT_EQ(taps, 2);

  std::vector<driver::ScriptLine> lines;
  // A comment begins after any blank, a carriage return or a vertical tab too.
  EXPECT_EQ(driver::readScript("\r#note\r\n\v# note\n\f#\n", &lines), "");
  EXPECT_TRUE(lines.empty());
  // The blank second line moves key to number 3, and the blanks around its text are cut while the
  // one inside stays.
  EXPECT_EQ(driver::readScript("wait 0.5\n\n  key hello world  \ndrag 1 2 3 4 # there", &lines), "");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].number, 1);
  EXPECT_EQ(lines[0].numbers[0], 0.5f);
  EXPECT_EQ(lines[1].number, 3);
  EXPECT_EQ(lines[1].text, "hello world");
  EXPECT_EQ(lines[2].number, 4);
  EXPECT_EQ(lines[2].args.size(), 4u);
  EXPECT_EQ(lines[2].numbers[3], 4.0f);
  driver::clearHooks();
}
