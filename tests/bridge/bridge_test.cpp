// The bridge without a Java VM: host calls as log lines, the callbacks'
// effects on the globals, the "host" script command and the mailbox between
// two threads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/registry.h"
#include "bridge/game_thread.h"
#include "bridge/host.h"
#include "bridge/host_callbacks.h"
#include "bridge/host_command.h"
#include "bridge/host_log.h"
#include "bridge/share.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/savedata.h"
#include "platform/driver.h"
#include "platform/notification.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own data folder, default globals and an empty message queue. The bridge
// works on process-wide globals, so a test that skipped this reset would see the rings, flags and
// messages of the one before.
class Bridge : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name together keep the folders apart when several test processes
    // run side by side.
    dir_ = fs::temp_directory_path() / ("vellumor-bridge-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The path has to be in place before loadData, which settles where later saves go; the globals
    // get their defaults first because loading without a file leaves them as they are.
    setWritablePath(dir_.string());
    initGlobals();
    loadData();        // no file yet: defaults stay, the save path is set
    markGameThread();  // the test is the game's thread
    resetHostMessages();
  }
  void TearDown() override {
    resetHostMessages();
    // The log is switched off before the folder that holds it is deleted.
    setHostLog("");
    setWritablePath("");
    fs::remove_all(dir_);
  }

  // A log that was never written reads as an empty list, so a test can compare the result directly
  // with the lines it wants.
  std::vector<std::string> logLines() const {
    std::ifstream in(dir_ / "host.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Copies all 13 bytes into an array that compares as a whole, so stale or unpadded bytes at the
  // end fail a test as well as wrong ones at the front.
  std::array<signed char, 13> mailbox() const {
    std::array<signed char, 13> a{};
    std::memcpy(a.data(), ex_cGooMsg, a.size());
    return a;
  }
  // Reads the profile file back into fresh globals.
  void reloadProfile() {
    // Wiping the globals first proves that the values checked afterwards came from the disk. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    initGlobals();
    ASSERT_EQ(loadData(), 1);
  }

  fs::path dir_;
};

TEST_F(Bridge, EveryHostCallWritesOneLogLine) {
  ASSERT_TRUE(setHostLog((dir_ / "host.log").string()));
  // Each entry pairs a call with the exact line it must log. Booleans appear as 1 or 0, and
  // doFullAdView logs 40 whether it is given 7 or nothing.
  const std::vector<std::pair<std::function<void()>, std::string>> calls = {
      {[] { doAdView(true); }, "doAdView 1"},
      {[] { doAdView(false); }, "doAdView 0"},
      {[] { doViewBanner(); }, "doViewBanner"},
      {[] { doFullAdView(7); }, "doFullAdView 40"},
      {[] { doFullAdView(); }, "doFullAdView 40"},
      {[] { doHome(); }, "doHome"},
      {[] { doShare(); }, "doShare"},
      {[] { doGooPlayLogIn(); }, "doGooPlayLogIn"},
      {[] { doGooPlayLogOut(); }, "doGooPlayLogOut"},
      {[] { doLeaderboards(); }, "doLeaderboards"},
      {[] { doAchievement(); }, "doAchievement"},
      {[] { doSelectPlayers(); }, "doSelectPlayers"},
      {[] { doInvitationInbox(); }, "doInvitationInbox"},
      {[] { doMultiPlayRoomEnter(); }, "doMultiPlayRoomEnter"},
      {[] { doBroadCastStart(); }, "doBroadCastStart"},
      {[] { doPieceMove(7, 6, 5, -4); }, "doPieceMove 7 6 5 -4"},
      {[] { doPieceMove(10, 10, 10, 10); }, "doPieceMove 10 10 10 10"},
      {[] { doPromotion(3); }, "doPromotion 3"},
      {[] { doReMutlPlayStart(); }, "doReMutlPlayStart"},
      {[] { doMutiPlayResult(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, true, false, true); },
          "doMutiPlayResult 1 2 3 4 5 6 7 8 9 10 11 12 13 1 0 1"},
      {[] { doMutlPlayEnd(); }, "doMutlPlayEnd"},
      {[] { doMultiPlayDelayEnd(); }, "doMultiPlayDelayEnd"},
  };
  std::vector<std::string> want;
  for (const auto& [call, line] : calls) {
    call();
    want.push_back(line);
  }
  // Comparing the whole log also catches a call that writes two lines or none, and lines out of
  // order.
  EXPECT_EQ(logLines(), want);
}

TEST_F(Bridge, MiddleAdvertOnlyOnceTheHostReportedALocation) {
  ASSERT_TRUE(setHostLog((dir_ / "host.log").string()));
  doMiddleAdView(true);  // no location yet
  // A negative location does not count as reported, so the advert call after it is dropped like
  // the first one. Only the two calls after 120 reach the log.
  doneMiddleAdLoc(-3);
  doMiddleAdView(true);
  doneMiddleAdLoc(120);
  EXPECT_EQ(m_nMiddleAdLoc, 120);
  doMiddleAdView(true);
  doMiddleAdView(false);
  EXPECT_EQ(logLines(), (std::vector<std::string>{"doMiddleAdView 1", "doMiddleAdView 0"}));
}

TEST_F(Bridge, HostLogThatCannotBeOpenedIsOff) {
  // The folder "missing" is never created, so the file cannot be opened. Turning the log off with
  // an empty name, further down, counts as success.
  EXPECT_FALSE(setHostLog((dir_ / "missing" / "host.log").string()));
  doHome();  // must not crash
  EXPECT_TRUE(setHostLog(""));
}

TEST_F(Bridge, MessageFillsTheMailboxThenRaisesTheFlag) {
  struct Case {
    const char* what;
    std::vector<signed char> in;  // empty: a null array
    std::array<signed char, 13> box;
    // The sign-in state expected afterwards. Each case starts from 7, so 7 here means the message
    // left the state alone; only a first byte of 'g' copies the second byte into it, sign
    // included.
    int gooPlay;
  };
  std::vector<signed char> longer(20);
  for (int i = 0; i < 20; ++i) longer[i] = static_cast<signed char>('a' + i);
  const Case cases[] = {
      {"sign-in, padded", {'g', 1}, {'g', 1}, 1},
      {"sign-out", {'g', 0, 9}, {'g', 0, 9}, 0},
      {"signed byte", {'g', -2}, {'g', -2}, -2},
      {"colour, no sign-in change", {'c', 6}, {'c', 6}, 7},
      {"cut at 13", longer, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm'}, 7},
      {"null array", {}, {}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The 0x55 filling shows that the call itself clears the tail: without padding, a two-byte
    // message would leave 0x55 from the third byte on.
    std::memset(ex_cGooMsg, 0x55, sizeof ex_cGooMsg);
    ex_nGooPlay = 7;
    // An empty mailbox lets the next message go straight in; with the flag still up it would wait
    // in the queue and the box would show the previous case.
    m_bGoogleMsgAck = false;
    doneGooPlayMessage(c.in.empty() ? nullptr : c.in.data(), c.in.size());
    EXPECT_EQ(mailbox(), c.box);
    EXPECT_EQ(ex_nGooPlay, c.gooPlay);
    EXPECT_TRUE(m_bGoogleMsgAck.load(std::memory_order_acquire));
  }
}

// A promoting move is two messages back to back: the second waits until a
// scene has taken the first, and a full queue refuses only the newest.
TEST_F(Bridge, MessagesWaitInTheOrderTheyCame) {
  const signed char move[] = {'m', 1, 2, 3, 4};
  const signed char choice[] = {'p', 3};
  doneGooPlayMessage(move, sizeof move);
  doneGooPlayMessage(choice, sizeof choice);
  EXPECT_EQ(mailbox(), (std::array<signed char, 13>{'m', 1, 2, 3, 4}));
  // The count includes the message lying in the mailbox, so one in the box and one queued make 2.
  EXPECT_EQ(hostMessagesWaiting(), 2u);
  runHandedOverWork();  // a frame with nothing taken moves nothing
  EXPECT_EQ(mailbox()[0], 'm');
  // Clearing the flag is how a scene says it has taken the message. The next one moves up when the
  // handed-over work runs after that.
  m_bGoogleMsgAck.store(false);
  runHandedOverWork();
  EXPECT_TRUE(m_bGoogleMsgAck.load());
  EXPECT_EQ(mailbox(), (std::array<signed char, 13>{'p', 3}));
  EXPECT_EQ(hostMessagesWaiting(), 1u);
  m_bGoogleMsgAck.store(false);
  runHandedOverWork();
  EXPECT_FALSE(m_bGoogleMsgAck.load());
  EXPECT_EQ(hostMessagesWaiting(), 0u);

  // One in the mailbox and a full queue behind it: the newest is dropped, with a word on stderr.
  for (std::size_t i = 0; i <= kHostMailboxDepth; ++i) {
    const signed char m[] = {'m', static_cast<signed char>(i)};
    doneGooPlayMessage(m, sizeof m);
  }
  ::testing::internal::CaptureStderr();
  const signed char late[] = {'o'};
  doneGooPlayMessage(late, sizeof late);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("'o'"), std::string::npos) << said;
  EXPECT_NE(said.find("dropped"), std::string::npos) << said;
  // Draining yields the accepted messages by number and then nothing, so the refused 'o' neither
  // replaced an older message nor arrived late.
  for (std::size_t i = 0; i <= kHostMailboxDepth; ++i) {
    ASSERT_TRUE(m_bGoogleMsgAck.load()) << i;
    EXPECT_EQ(mailbox()[0], 'm');
    EXPECT_EQ(mailbox()[1], static_cast<signed char>(i));
    m_bGoogleMsgAck.store(false);
    runHandedOverWork();
  }
  EXPECT_FALSE(m_bGoogleMsgAck.load());
}

TEST_F(Bridge, OtherScoreWritesOnlyTheFirstTwoBytes) {
  const signed char full[13] = {'m', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Fills all 13 bytes with known values, so that the bytes the score callback must leave alone
  // can be recognised afterwards.
  doneGooPlayMessage(full, sizeof full);
  m_bGoogleMsgAck = false;
  ex_nGooPlay = 0;
  const signed char score[] = {'g', 1, 99, 99};
  doneGooPlayOtherScore(score, sizeof score);
  EXPECT_EQ(mailbox(), (std::array<signed char, 13>{'g', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(ex_nGooPlay, 0);  // only the message callback signs in
  EXPECT_TRUE(m_bGoogleMsgAck.load());
  m_bGoogleMsgAck = false;
  // A single byte still writes two places: the second becomes 0 instead of keeping the old 1,
  // while the third stays 2.
  const signed char one[] = {'x'};
  doneGooPlayOtherScore(one, 1);
  EXPECT_EQ(ex_cGooMsg[0], 'x');
  EXPECT_EQ(ex_cGooMsg[1], 0);
  EXPECT_EQ(ex_cGooMsg[2], 2);
}

TEST_F(Bridge, PlainCallbacksSetTheirGlobals) {
  doneGooPlayWinLose(12, 34);
  EXPECT_EQ(ex_nUserWin, 12);
  EXPECT_EQ(ex_nUserLose, 34);
  // Only code 1 switches the flag on. The 82 after it has to leave 0, and the second 1 shows that
  // the flag can come back after being cleared.
  for (auto [code, kor] : {std::pair{1, 1}, {0, 0}, {82, 0}, {1, 1}, {-1, 0}}) {
    doneCountryCode(code);
    EXPECT_EQ(m_bIsKor, kor) << code;
  }
  EXPECT_FALSE(m_bGoogleMsgAck.load());
  EXPECT_FALSE(m_bChangeRing.load());
}

TEST_F(Bridge, LanguageIsTakenOnlyOnTheFirstRunAndSaved) {
  // m_bVib at 1 marks a first run. Taking a language sets it to 0 and saves both, which is why the
  // later codes are ignored even after the profile has been read again.
  ASSERT_EQ(m_bVib, 1);
  doneLanguageCode(2);
  EXPECT_EQ(m_nCountry, 2);
  EXPECT_EQ(m_bVib, 0);
  doneLanguageCode(0);
  EXPECT_EQ(m_nCountry, 2);
  reloadProfile();
  EXPECT_EQ(m_nCountry, 2);
  EXPECT_EQ(m_bVib, 0);
  doneLanguageCode(1);
  EXPECT_EQ(m_nCountry, 2);
}

TEST_F(Bridge, LanguageTheProfileByteCannotHoldIsStoredAsEnglish) {
  // The profile keeps the language in one signed byte, -128 to 127. Codes outside that range
  // become 0 before saving; simply cutting 257 to a byte would have come back as 1.
  for (auto [code, kept] : {std::pair{257, 0}, {-129, 0}, {1 << 20, 0}, {127, 127}, {-128, -128}, {5, 5}}) {
    initGlobals();
    // The previous round saved a profile with the first run already over. Removing it makes
    // loadData keep the defaults, so m_bVib is 1 again.
    fs::remove(dir_ / "chesssave.dat");
    loadData();  // a first run again
    ASSERT_EQ(m_bVib, 1);
    doneLanguageCode(code);
    EXPECT_EQ(m_nCountry, kept) << code;
    reloadProfile();
    EXPECT_EQ(m_nCountry, kept) << code;
    EXPECT_EQ(m_bVib, 0) << code;
  }
}

// A grant, a pause or the language from a host thread must not run beside
// the game loop: it waits for the loop's next frame.
TEST_F(Bridge, CallbacksFromAHostThreadRunOnTheGameThread) {
  const int start = m_nRing;
  auto* nc = vp::NotificationCenter::getInstance();
  nc->clearPostedLog();
  std::thread host([] {
    doneFreeCharge(7);
    doneGamePause();
    doneLanguageCode(2);
    doneFreeCharge(5);
    doneGooPlayWinLose(3, 4);
    doneCountryCode(1);
    doneMiddleAdLoc(90);
  });
  // Joining before the checks means every callback has already returned, so unchanged globals show
  // that the work was queued and not merely late.
  host.join();
  EXPECT_EQ(m_nRing, start);
  EXPECT_EQ(ex_nUserWin, 0);
  EXPECT_EQ(m_bIsKor, 0);
  EXPECT_EQ(m_nMiddleAdLoc, 0);
  EXPECT_EQ(m_nCountry, 0);
  EXPECT_TRUE(nc->postedLog().empty());
  EXPECT_FALSE(m_bChangeRing.load());

  runHandedOverWork();
  EXPECT_EQ(ex_nUserWin, 3);
  EXPECT_EQ(ex_nUserLose, 4);
  EXPECT_EQ(m_bIsKor, 1);
  EXPECT_EQ(m_nMiddleAdLoc, 90);
  // Both grants arrive, 7 + 5 = 12, although a pause and a language change were queued between
  // them.
  EXPECT_EQ(m_nRing, start + 12);
  EXPECT_EQ(m_nCountry, 2);
  EXPECT_EQ(nc->postedLog(), std::vector<std::string>{"gameinmenu"});
  EXPECT_TRUE(m_bChangeRing.load());
  reloadProfile();
  EXPECT_EQ(m_nRing, start + 12);
  EXPECT_EQ(m_nCountry, 2);
}

// The desktop loop sleeps while nothing is scheduled; a grant handed over
// from the host's thread must wake it rather than wait for some later event.
TEST_F(Bridge, AHandOverWakesAWindowThatWaitsForNothing) {
  // Both hints must be set before the window view is created. The dummy driver needs no display,
  // and the made-up audio name matches no driver, so no sound device is opened.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "vellumor-no-sound");
  struct QuietApp : vp::Application {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
  } app;
  vp::Director* d = vp::Director::getInstance();
  d->setView(vp::createWindowView("Vellumor", 480, 720));
  ASSERT_NE(d->getView(), nullptr);
  vp::Scene* scene = vp::Scene::create();
  d->runWithScene(scene);
  d->setFrameStartHook(runHandedOverWork);
  bool gaveUp = false;
  // A bound for the failing case: if the hand-over does not wake the loop, this ends it after ten
  // seconds and gaveUp reports why.
  scene->scheduleOnce(
      [&](float) {
        gaveUp = true;
        d->end();
      },
      10, "bound");
  const int start = m_nRing;
  std::thread host([d] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the loop is asleep by then
    doneFreeCharge(500);
    // Ending the loop is handed over after the grant, so the grant is applied first and the loop
    // cannot stop without it.
    runOnGameThread([d] { d->end(); });
  });
  EXPECT_EQ(vp::runWindowLoop(app), 0);
  host.join();
  EXPECT_FALSE(gaveUp);
  EXPECT_EQ(m_nRing, start + 500);
  // Taken apart in order: the hook goes first, the director lets go of its scene, a headless view
  // replaces the window for the tests that follow, and only then is SDL's video shut down.
  d->setFrameStartHook(nullptr);
  d->purge();
  d->setView(vp::createHeadlessView(640, 960));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Found by fuzzing the callbacks: every pause was kept in the notification
// log for the rest of the run.
TEST_F(Bridge, PausesDoNotPileUpForTheRestOfTheRun) {
  auto* nc = vp::NotificationCenter::getInstance();
  nc->postNotification("first");
  for (int i = 0; i < 20000; ++i) doneGamePause();
  // The log keeps a limited number of the newest names. With 20000 pauses behind it, "first" must
  // have been pushed out while the latest pause is still at the end.
  EXPECT_LE(nc->postedLog().size(), vp::NotificationCenter::kPostedLogSize);
  EXPECT_EQ(nc->postedLog().back(), "gameinmenu");
  EXPECT_EQ(std::count(nc->postedLog().begin(), nc->postedLog().end(), "first"), 0);
}

TEST_F(Bridge, FreeChargeAddsSavesAndFlags) {
  const int start = m_nRing;
  doneFreeCharge(100);
  EXPECT_EQ(m_nRing, start + 100);
  EXPECT_TRUE(m_bChangeRing.load(std::memory_order_acquire));
  reloadProfile();
  EXPECT_EQ(m_nRing, start + 100);
  // A grant the balance cannot hold stops at the limit.
  m_nRing = INT_MAX - 5;
  doneFreeCharge(100);
  EXPECT_EQ(m_nRing, INT_MAX);
  m_nRing = INT_MIN + 5;
  doneFreeCharge(-100);
  EXPECT_EQ(m_nRing, INT_MIN);
}

TEST_F(Bridge, ScriptCommandDeliversCallbacks) {
  std::string err;
  ASSERT_TRUE(runHostCommand({"message", "c", "6"}, err)) << err;
  EXPECT_EQ(mailbox(), (std::array<signed char, 13>{'c', 6}));
  // exchange checks the flag and lowers it in one step. It has to come down after each message, or
  // the next one would wait in the queue and the mailbox checks would read old bytes.
  EXPECT_TRUE(m_bGoogleMsgAck.exchange(false));
  // The first byte may be a letter or a number: 103 is the character code of 'g', so this signs in
  // exactly as the letter would.
  ASSERT_TRUE(runHostCommand({"message", "103", "1"}, err)) << err;
  EXPECT_EQ(ex_nGooPlay, 1);
  EXPECT_TRUE(m_bGoogleMsgAck.exchange(false));
  // Bytes are accepted from -128 to 255, so 255 and -1 both end up as the signed byte -1.
  ASSERT_TRUE(runHostCommand({"message", "m", "255", "-1", "0", "7"}, err)) << err;
  EXPECT_EQ(mailbox(), (std::array<signed char, 13>{'m', -1, -1, 0, 7}));
  EXPECT_TRUE(m_bGoogleMsgAck.exchange(false));
  ASSERT_TRUE(runHostCommand({"other-score", "z", "9"}, err)) << err;
  EXPECT_EQ(ex_cGooMsg[0], 'z');
  EXPECT_EQ(ex_cGooMsg[1], 9);
  // Still the 0 from the 'm' message above, since a score replaces only the first two bytes.
  EXPECT_EQ(ex_cGooMsg[3], 0);
  ASSERT_TRUE(runHostCommand({"winlose", "3", "4"}, err)) << err;
  EXPECT_EQ(ex_nUserWin, 3);
  EXPECT_EQ(ex_nUserLose, 4);
  ASSERT_TRUE(runHostCommand({"country", "1"}, err)) << err;
  EXPECT_EQ(m_bIsKor, 1);
  ASSERT_TRUE(runHostCommand({"middle-ad", "80"}, err)) << err;
  EXPECT_EQ(m_nMiddleAdLoc, 80);
  ASSERT_TRUE(runHostCommand({"language", "1"}, err)) << err;
  EXPECT_EQ(m_nCountry, 1);
  const int rings = m_nRing;
  m_bChangeRing = false;
  ASSERT_TRUE(runHostCommand({"free-charge", "250"}, err)) << err;
  EXPECT_EQ(m_nRing, rings + 250);
  EXPECT_TRUE(m_bChangeRing.load());
  auto* centre = vp::NotificationCenter::getInstance();
  centre->clearPostedLog();
  ASSERT_TRUE(runHostCommand({"pause"}, err)) << err;
  EXPECT_EQ(centre->postedLog(), (std::vector<std::string>{"gameinmenu"}));
}

TEST_F(Bridge, ScriptCommandRefusesBadWordsAndDeliversNothing) {
  // Covers missing and surplus words, numbers just past the byte range (256 and -129), a value too
  // large for an int, and text that merely begins like a number.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"nonsense"},
      {"message"},
      {"message", "256"},
      {"message", "-129"},
      {"message", "c", "x"},  // only the first byte may be a letter
      {"message", "cc"},
      {"message", "1.5"},
      {"message", ""},
      {"other-score", "a"},
      {"other-score", "a", "1", "2"},
      {"winlose", "1"},
      {"winlose", "1", "two"},
      {"country"},
      {"country", "1", "2"},
      {"language", "99999999999"},
      {"free-charge", "1e3"},
      {"free-charge", "+5x"},
      {"pause", "now"},
  };
  const int rings = m_nRing;
  for (const auto& words : bad) {
    std::string err;
    std::string joined;
    for (const auto& w : words) joined += w + " ";
    EXPECT_FALSE(runHostCommand(words, err)) << joined;
    EXPECT_FALSE(err.empty()) << joined;
  }
  // Nothing may be half delivered: the flag, the balance and the language all keep what they had,
  // and m_bVib at 1 shows that the refused language did not use up the first run.
  EXPECT_FALSE(m_bGoogleMsgAck.load());
  EXPECT_EQ(m_nRing, rings);
  EXPECT_EQ(m_nCountry, 0);
  EXPECT_EQ(m_bVib, 1);
  EXPECT_EQ(ex_nUserWin, 0);
  EXPECT_EQ(m_bIsKor, 0);
}

TEST_F(Bridge, DriverScriptsReachTheCallbacks) {
  vp::Driver driver;
  registerGameWithDriver();
  // runLine returns an empty string on success and the error text otherwise; the words after the
  // hash sign are not passed to the command.
  EXPECT_EQ(driver.runLine("host message c 6  # colour"), "");
  EXPECT_EQ(mailbox(), (std::array<signed char, 13>{'c', 6}));
  const int rings = m_nRing;
  EXPECT_EQ(driver.runLine("host free-charge 100"), "");
  EXPECT_EQ(m_nRing, rings + 100);
  const std::string err = driver.runLine("host message 300");
  EXPECT_NE(err.find("bad byte '300'"), std::string::npos) << err;
  // The hooks are global, so they are cleared here to keep the game's registration out of later
  // tests.
  vp::driver::clearHooks();
}

TEST_F(Bridge, ShareSavesTheFrameInTheDataFolder) {
  vp::Driver driver;
  registerGameWithDriver();
  ASSERT_EQ(driver.runLine("scene Logo"), "");
  // A frame is drawn first so that there is a picture to save.
  driver.frame();
  const std::string path = saveShareScreenshot();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(fs::path(path).parent_path(), dir_);
  EXPECT_EQ(fs::path(path).filename().string().rfind("share-", 0), 0u) << path;
  std::ifstream in(path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, sizeof magic);
  // A PNG file begins with one non-text byte followed by the letters PNG, hence the comparison
  // from the second byte on.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_FALSE(fs::exists(path.substr(0, path.size() - 4) + ".pgn"));  // no game shared with it
  setWritablePath("");
  EXPECT_EQ(saveShareScreenshot(), "");  // nowhere to put it
  vp::driver::clearHooks();
}

// The host's thread sends without waiting while the game's loop runs and
// its timers poll: flag first (acquire), clear it, then the bytes, with the
// sign-in state read as the title reads it. Every message arrives whole and
// in order, and nothing the game reads is written on the host's thread
// (ThreadSanitizer reports it when something is).
TEST_F(Bridge, MailboxBetweenTwoThreads) {
  constexpr int kMessages = 2000;
  // Every byte depends on both the message number and its place, so a torn, lost or repeated
  // message shows up. The mask keeps values from 0 to 127, clear of the sign bit.
  auto byteOf = [](int i, int b) { return static_cast<signed char>((i * 7 + b) & 0x7f); };
  // Counts the messages the game has finished with. The host reads it to stay within the queue's
  // depth; going further would make the bridge drop messages, and the order check would fail.
  std::atomic<int> taken{0};
  std::thread host([&] {
    for (int i = 0; i < kMessages; ++i) {
      // Never further ahead than the queue holds.
      while (i - taken.load(std::memory_order_acquire) >= static_cast<int>(kHostMailboxDepth))
        std::this_thread::yield();
      signed char msg[13];
      msg[0] = i % 10 == 0 ? 'g' : 'm';
      for (int b = 1; b < 13; ++b) msg[b] = byteOf(i, b);
      doneGooPlayMessage(msg, sizeof msg);
    }
  });
  int bad = 0, signedIn = 0;
  for (int i = 0; i < kMessages;) {
    runHandedOverWork();
    // Reads the sign-in state on every frame on purpose, so that a write from the host's thread
    // would show as a data race. The sum itself is not checked.
    signedIn += ex_nGooPlay == 1 ? 1 : 0;
    if (!m_bGoogleMsgAck.load(std::memory_order_acquire)) {
      std::this_thread::yield();
      continue;
    }
    // The flag may be cleared before the bytes are copied because the next message only moves into
    // the mailbox in runHandedOverWork, which this same thread calls.
    m_bGoogleMsgAck.store(false, std::memory_order_relaxed);
    signed char got[13];
    std::memcpy(got, ex_cGooMsg, sizeof got);
    if (got[0] != (i % 10 == 0 ? 'g' : 'm')) ++bad;
    for (int b = 1; b < 13; ++b)
      if (got[b] != byteOf(i, b)) ++bad;
    ++i;
    taken.store(i, std::memory_order_release);
  }
  host.join();
  EXPECT_EQ(bad, 0);
  // The sign-in state is the last 'g' one's.
  EXPECT_EQ(ex_nGooPlay, byteOf(kMessages - 10, 1));
  (void)signedIn;
}

}  // namespace
