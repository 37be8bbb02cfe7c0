// The settings: language buttons, the two volume sliders saved on every
// change, and Back to where the settings were opened from.
#include "profile/setting.h"
#include "records_fixture.h"

using namespace vp;

namespace {

class SettingTest : public RecordsTest {
protected:
  Setting* openSettings(int oldState = 0) {
    m_nSettingOldState = oldState;
    open(SceneId::Setting);
    return layer<Setting>();
  }
  void tapLanguage(int i) { tap(-190.0f + 190.0f * i, -235); }
  // Drags a slider's thumb to the point of the track for `value`.
  void dragSlider(Slider* s, float y, float value) {
    const float x0 = s->getThumbSprite()->getWorldPosition().x - driver_->centre().x;
    const float left = -200, width = 400;
    driver_->drag(x0, y, left + width * value, y);
    driver_->frame();
  }
  // The profile as a new start reads it.
  void reloadProfile() {
    initGlobals();
    setWritablePath(dir_.string());
    ASSERT_EQ(loadData(), 1);
  }
};

TEST_F(SettingTest, TheChosenLanguageIsSelectedAndDisabled) {
  const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {7, 0}, {-1, 0}};
  for (const auto& c : cases) {
    m_nCountry = c[0];
    Setting* s = openSettings();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s->m_pLanguage[i]->isEnabled(), i != c[1]) << c[0] << " " << i;
  }
}

TEST_F(SettingTest, ALanguageTapStopsTheMusicAndIsSavedAndTheChosenOneDoesNothing) {
  m_nCountry = 0;
  Setting* s = openSettings();
  vp::Audio::getInstance()->playBackgroundMusic("snd/main_bgm.ogg");
  tapLanguage(1);
  EXPECT_EQ(m_nCountry, 1);
  EXPECT_FALSE(vp::Audio::getInstance()->isBackgroundMusicPlaying());
  EXPECT_EQ(countEffects("snd/select.ogg"), 1);
  EXPECT_FALSE(s->m_pLanguage[1]->isEnabled());
  EXPECT_TRUE(s->m_pLanguage[0]->isEnabled());
  EXPECT_TRUE(s->m_pLanguage[2]->isEnabled());
  tapLanguage(1);
  EXPECT_EQ(countEffects("snd/select.ogg"), 1);
  tapLanguage(2);
  EXPECT_EQ(m_nCountry, 2);
  reloadProfile();
  EXPECT_EQ(m_nCountry, 2);
}

TEST_F(SettingTest, TheSlidersStartAtTheVolumesAndEveryChangeIsSavedAndApplied) {
  m_fEftVolume = 0.25f;
  m_fBgmVolume = 0.0f;
  Setting* s = openSettings();
  EXPECT_FLOAT_EQ(s->m_pEffectSlider->getValue(), 0.25f);
  EXPECT_FLOAT_EQ(s->m_pMusicSlider->getValue(), 0.0f);
  EXPECT_FLOAT_EQ(s->m_pEffectSlider->getMinimumValue(), 0.0f);
  EXPECT_FLOAT_EQ(s->m_pEffectSlider->getMaximumValue(), 1.0f);

  // Music up: the title track starts at the new volume, and it is saved.
  dragSlider(s->m_pMusicSlider, -70, 0.8f);
  EXPECT_NEAR(m_fBgmVolume, 0.8f, 0.01f);
  EXPECT_TRUE(vp::Audio::getInstance()->isBackgroundMusicPlaying());
  EXPECT_EQ(vp::Audio::getInstance()->currentMusic(), "snd/main_bgm.ogg");
  EXPECT_NEAR(vp::Audio::getInstance()->getBackgroundMusicVolume(), 0.8f, 0.01f);
  {
    const float bgm = m_fBgmVolume;
    reloadProfile();
    EXPECT_FLOAT_EQ(m_fBgmVolume, bgm);
    m_fEftVolume = 0.25f;
  }

  // Effects: the sample plays at the new volume, without music.
  dragSlider(s->m_pEffectSlider, 90, 0.6f);
  EXPECT_NEAR(m_fEftVolume, 0.6f, 0.01f);
  EXPECT_GE(countEffects("snd/select_4.ogg"), 1);
  EXPECT_NEAR(vp::Audio::getInstance()->getEffectsVolume(), 0.6f, 0.01f);
  EXPECT_FALSE(vp::Audio::getInstance()->isBackgroundMusicPlaying());

  // Effects to 0 in one touch at the left end: stored, and no sample, nor
  // any later effect, plays.
  vp::Audio::getInstance()->clearLog();
  tap(-210, 90);
  EXPECT_FLOAT_EQ(m_fEftVolume, 0.0f);
  tapLanguage(2);
  EXPECT_EQ(countEffects("snd/select_4.ogg"), 0);
  EXPECT_EQ(countEffects("snd/select.ogg"), 0);
  const float bgm = m_fBgmVolume;
  reloadProfile();
  EXPECT_FLOAT_EQ(m_fEftVolume, 0.0f);
  EXPECT_FLOAT_EQ(m_fBgmVolume, bgm);
  EXPECT_EQ(m_nCountry, 2);
}

TEST_F(SettingTest, BackReturnsToTheTitleOrToTheInterruptedMatch) {
  openSettings(0);
  back();
  EXPECT_TRUE(onScreen(SceneId::Title));

  ex_bInitGame = 1;
  Setting* s = openSettings(6);
  m_fBgmVolume = 0.5f;
  dragSlider(s->m_pMusicSlider, -70, 0.7f);
  ASSERT_TRUE(vp::Audio::getInstance()->isBackgroundMusicPlaying());
  tap(-236, 438);
  EXPECT_TRUE(onScreen(SceneId::ChessGame));
  EXPECT_EQ(ex_bInitGame, 0);
  // The match starts its own music, not the settings' title track.
  EXPECT_FALSE(vp::Audio::getInstance()->isBackgroundMusicPlaying());
}

}  // namespace
