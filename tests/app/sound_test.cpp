/*
 * Checks how the game's sound calls act on the audio engine, with no backend attached. A test sets
 * a volume global, calls a play or stop function, then reads the engine's state and its log of
 * text lines. The globals and the one engine object are shared by all the tests, so the fixture
 * resets both before each.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/globals.h"
#include "core/sound.h"
#include "platform/audio.h"

namespace {
vp::Audio* audio() { return vp::Audio::getInstance(); }

// Looks for the whole line anywhere in the log, whatever its age. A check that something did not
// happen needs a log without older matches.
bool logged(const std::string& line) {
  const auto& log = audio()->log();
  return std::find(log.begin(), log.end(), line) != log.end();
}

class SoundTest : public ::testing::Test {
protected:
  // Some tests play without setting a volume, so they rely on initGlobals leaving the music volume
  // above 0.
  void SetUp() override {
    initGlobals();
    audio()->setBackend(nullptr);
    audio()->reset();
  }
};
}  // namespace

TEST_F(SoundTest, MusicAtVolumeZeroStartsNothingUntilTheVolumeIsRaised) {
  m_fBgmVolume = 0;
  playBackgroundMusic("snd/main_bgm.ogg");
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  EXPECT_FALSE(logged("music snd/main_bgm.ogg loop"));
  m_fBgmVolume = 0.7f;
  playBackgroundMusic("snd/main_bgm.ogg");
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  EXPECT_TRUE(logged("music snd/main_bgm.ogg loop"));
  EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.7f);
  // Back to 0 while it plays: nothing new starts and the music falls silent.
  m_fBgmVolume = 0;
  // The call has two effects to check: the new track is refused, and the zero volume reaches the
  // one already playing, which stays the current music.
  playBackgroundMusic("snd/play_bgm.ogg");
  EXPECT_EQ(audio()->currentMusic(), "snd/main_bgm.ogg");
  EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
}

TEST_F(SoundTest, ASecondTrackDoesNotReplaceTheFirstUntilItIsStopped) {
  playBackgroundMusic("snd/main_bgm.ogg");
  playBackgroundMusic("snd/play_bgm.ogg");
  EXPECT_EQ(audio()->currentMusic(), "snd/main_bgm.ogg");
  // The refused track must not reach the log either, so it was not started and then dropped.
  EXPECT_FALSE(logged("music snd/play_bgm.ogg loop"));
  stopBackgroundMusic();
  EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
  playBackgroundMusic("snd/play_bgm.ogg");
  EXPECT_EQ(audio()->currentMusic(), "snd/play_bgm.ogg");
  EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  // Stopping when nothing plays does nothing at all.
  stopBackgroundMusic();
  // Cleared after the first stop, so that an empty log speaks for the second stop alone.
  audio()->clearLog();
  stopBackgroundMusic();
  EXPECT_TRUE(audio()->log().empty());
}

TEST_F(SoundTest, EffectsFollowTheirOwnVolumeAndLeaveTheMusicAlone) {
  playBackgroundMusic("snd/main_bgm.ogg");
  struct Case {
    float volume;
    bool plays;
  } cases[] = {{0.5f, true}, {0.0f, false}, {-1.0f, false}, {1.0f, true}};
  for (const auto& c : cases) {
    m_fEftVolume = c.volume;
    // Without this the line logged at 0.5 would still be found at 0.0, where none is expected.
    audio()->clearLog();
    playEffect("snd/select.ogg");
    EXPECT_EQ(logged("effect snd/select.ogg"), c.plays) << c.volume;
    if (c.plays) {
      EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.volume);
    }
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
  }
  stopEffect();
  EXPECT_TRUE(logged("stop-effects"));
}

TEST_F(SoundTest, PreloadLoadsEveryEffectInOrder) {
  preloadEffect();
  const std::vector<std::string> expect = {"preload snd/buy.ogg", "preload snd/castling.ogg", "preload snd/check.ogg",
      "preload snd/checkmate.ogg", "preload snd/enpassant.ogg", "preload snd/move.ogg", "preload snd/promotion.ogg",
      "preload snd/select.ogg", "preload snd/select_4.ogg", "preload snd/stalemate.ogg", "preload snd/win.ogg"};
  // The whole log is compared, so an extra line, a missing one or another order fails.
  EXPECT_EQ(audio()->log(), expect);
}
