#pragma once
// The game's sound helpers; a stand-in that follows the same volume rules
// serves until they are part of the build.
#if __has_include("core/sound.h")
#include "core/sound.h"
#else
#include <string>

#include "core/globals.h"
#include "platform/audio.h"

inline void playEffect(const std::string& file) {
  if (m_fEftVolume <= 0) return;
  vp::Audio::getInstance()->setEffectsVolume(m_fEftVolume);
  vp::Audio::getInstance()->playEffect(file);
}
inline void playBackgroundMusic(const std::string& file) {
  if (m_fBgmVolume <= 0) return;
  vp::Audio::getInstance()->setBackgroundMusicVolume(m_fBgmVolume);
  if (vp::Audio::getInstance()->isBackgroundMusicPlaying()) return;
  vp::Audio::getInstance()->playBackgroundMusic(file, true);
}
inline void stopBackgroundMusic() {
  if (vp::Audio::getInstance()->isBackgroundMusicPlaying()) vp::Audio::getInstance()->stopBackgroundMusic();
}
#endif
