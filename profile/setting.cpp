/*
 * Shows two volume sliders and three language buttons, and writes each change to shared state,
 * then saves it. The sliders share valueChanged, which tells them apart by tag, and the language
 * buttons share chooseLanguage. Once a scene change has been accepted, m_bLeave blocks further
 * language and back presses.
 */
#include "profile/setting.h"

#include "core/globals.h"
#include "core/savedata.h"
#include "core/scenes.h"
#include "core/screen.h"
#include "core/sound.h"
#include "ui/scaffold.h"

using namespace vp;

namespace {

const char* const kLanguageImages[3][2] = {
    {"setting/us1.png", "setting/us2.png"},
    {"setting/kr1.png", "setting/kr2.png"},
    {"setting/jp1.png", "setting/jp2.png"},
};
// Offsets from the panel's centre, in the same order as the images, the callbacks and the country
// codes 0, 1 and 2.
const float kLanguageX[3] = {-190, 0, 190};

}  // namespace

Scene* Setting::createScene() { return ui::createSceneWith<Setting>(); }

Setting::~Setting() { ui::removeListeners({m_pKeyListener}); }

bool Setting::init() {
  if (!Layer::init()) return false;
  const Vec2 centre = ui::refreshScreen();
  m_bLeave = 0;

  ui::addBackdropAndBack(this, [this](Ref* s) { backCallback(s); });

  Sprite* panel = Sprite::create("setting/setting.png");
  panel->setPosition(centre);
  addChild(panel, 2);
  const Vec2 mid(panel->getContentSize().width / 2, panel->getContentSize().height / 2);

  auto slider = [&](int tag, float dy, float value) {
    Slider* s = Slider::create("setting/sliderTrack.png", "setting/sliderProgress.png", "setting/sliderThumb.png");
    s->setMinimumValue(0.0f);
    s->setMaximumValue(1.0f);
    // Comes after the range is set and before the action is attached, so showing the stored volume
    // does not run valueChanged, which would save and play a sound.
    s->setValue(value);
    s->setTag(tag);
    s->setPosition(mid.x, mid.y + dy);
    s->addTargetWithActionForControlEvents([this](Ref* sender, ControlEvent e) { valueChanged(sender, e); });
    panel->addChild(s, 1, tag);
    return s;
  };
  m_pEffectSlider = slider(kTagEffectSlider, 90, m_fEftVolume);
  m_pMusicSlider = slider(kTagMusicSlider, -70, m_fBgmVolume);

  Menu* languages = Menu::create();
  const MenuItem::Callback callbacks[3] = {
      [this](Ref* s) { languageUsCallback(s); },
      [this](Ref* s) { languageKrCallback(s); },
      [this](Ref* s) { languageJpCallback(s); },
  };
  for (int i = 0; i < 3; ++i) {
    // The selected and disabled looks use the same image but need a sprite each, as a node can
    // have only one parent.
    m_pLanguage[i] = MenuItemSprite::create(Sprite::create(kLanguageImages[i][0]),
        Sprite::create(kLanguageImages[i][1]), Sprite::create(kLanguageImages[i][1]), callbacks[i]);
    m_pLanguage[i]->setTag(i);
    m_pLanguage[i]->setPosition(kLanguageX[i], -235);
    languages->addChild(m_pLanguage[i]);
  }
  languages->setPosition(mid);
  panel->addChild(languages, 2);
  // Needs the three buttons to exist, so it follows the loop.
  showLanguage(countryIndex());

  m_pKeyListener = ui::listenForKeys(this);
  return true;
}

void Setting::showLanguage(int index) {
  for (int i = 0; i < 3; ++i) {
    // The chosen one shows its selected look through the disabled image.
    m_pLanguage[i]->setEnabled(i != index);
    m_pLanguage[i]->unselected();
  }
}

void Setting::chooseLanguage(int index) {
  // Choosing the current language again is ignored, so the music is not stopped for nothing.
  if (m_bLeave || index == countryIndex()) return;
  stopBackgroundMusic();
  playEffect("snd/select.ogg");
  // Must precede saveData, or the old language would be stored.
  m_nCountry = index;
  showLanguage(index);
  saveData();
}

void Setting::languageUsCallback(Ref*) { chooseLanguage(0); }
void Setting::languageKrCallback(Ref*) { chooseLanguage(1); }
void Setting::languageJpCallback(Ref*) { chooseLanguage(2); }

void Setting::valueChanged(Ref* sender, ControlEvent) {
  auto* slider = dynamic_cast<Slider*>(sender);
  if (!slider) return;
  switch (slider->getTag()) {
    case kTagEffectSlider:
      m_fEftVolume = slider->getValue();
      saveData();
      // Silences the music so that the sample of the new effect volume is heard alone.
      stopBackgroundMusic();
      playEffect("snd/select_4.ogg");
      break;
    case kTagMusicSlider:
      m_fBgmVolume = slider->getValue();
      saveData();
      // Lets the player hear the new music volume at once.
      playBackgroundMusic("snd/main_bgm.ogg");
      break;
    default: break;
  }
}

void Setting::backCallback(Ref*) {
  if (m_bLeave) return;
  playEffect("snd/select.ogg");
  if (m_nSettingOldState == kReturnMatch) {
    // The title's music, started here by the music slider, would otherwise
    // keep playing in the match, which only starts its own track in silence.
    stopBackgroundMusic();
    ex_bInitGame = 0;
    // Marked as leaving only if the request was accepted; after a refused one the back button
    // still works.
    if (replaceSceneById(SceneId::ChessGame)) m_bLeave = 1;
  } else {
    if (replaceSceneById(SceneId::Title)) m_bLeave = 1;
  }
}

void Setting::onKeyReleased(KeyCode key, Event*) {
  if (key == KeyCode::KEY_BACK) backCallback(nullptr);
}
