#pragma once
// The settings: language and the two volumes, each change stored in the
// profile at once.
#include "platform/platform.h"

class Setting : public vp::Layer {
public:
  enum { kTagEffectSlider = 0, kTagMusicSlider = 1 };

  static vp::Scene* createScene();
  CREATE_FUNC(Setting)

  ~Setting() override;
  bool init() override;
  const char* className() const override { return "Setting"; }

  void backCallback(vp::Ref* sender);
  void onKeyReleased(vp::KeyCode key, vp::Event* event);
  void languageUsCallback(vp::Ref* sender);
  void languageKrCallback(vp::Ref* sender);
  void languageJpCallback(vp::Ref* sender);
  void valueChanged(vp::Ref* sender, vp::ControlEvent event);

  vp::MenuItemSprite* m_pLanguage[3] = {};  // English, Korean, Japanese
  vp::Slider* m_pEffectSlider = nullptr;
  vp::Slider* m_pMusicSlider = nullptr;
  vp::EventListenerKeyboard* m_pKeyListener = nullptr;
  unsigned char m_bLeave = 0;  // the next scene has been asked for

private:
  void chooseLanguage(int index);
  void showLanguage(int index);
};
