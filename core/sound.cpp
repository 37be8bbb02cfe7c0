/*
 * Forwards music and effect requests to the shared vp::Audio, reading the volume globals afresh on
 * each call, so a changed setting applies from the next call on.
 */
#include "core/sound.h"

#include "core/globals.h"
#include "platform/audio.h"

namespace {
vp::Audio* audio() { return vp::Audio::getInstance(); }
}  // namespace

void preloadEffect() {
  static const char* const kEffects[] = {
      "snd/buy.ogg",
      "snd/castling.ogg",
      "snd/check.ogg",
      "snd/checkmate.ogg",
      "snd/enpassant.ogg",
      "snd/move.ogg",
      "snd/promotion.ogg",
      "snd/select.ogg",
      "snd/select_4.ogg",
      "snd/stalemate.ogg",
      "snd/win.ogg",
  };
  for (const char* e : kEffects) audio()->preloadEffect(e);
}

void playBackgroundMusic(const std::string& file) {
  if (m_fBgmVolume <= 0) {
    // Off: start nothing, and let music that still plays fall silent.
    if (audio()->isBackgroundMusicPlaying()) audio()->setBackgroundMusicVolume(0);
    return;
  }
  audio()->setBackgroundMusicVolume(m_fBgmVolume);
  // The volume was already set above, so calling this during a track applies a new setting without
  // restarting it, and file is ignored.
  if (audio()->isBackgroundMusicPlaying()) return;
  audio()->playBackgroundMusic(file, true);
}

void stopBackgroundMusic() {
  // Paused music counts too, or it would come back on resume.
  if (audio()->isBackgroundMusicPlaying() || audio()->isBackgroundMusicPaused()) audio()->stopBackgroundMusic(false);
}

void playEffect(const std::string& file) {
  // When off, this returns before touching the audio object; effects already sounding are not
  // stopped here.
  if (m_fEftVolume <= 0) return;
  audio()->setEffectsVolume(m_fEftVolume);
  audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void stopEffect() { audio()->stopAllEffects(); }
