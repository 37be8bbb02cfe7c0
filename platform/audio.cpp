/*
 * Keeps the state of music and effects and passes requests on to a backend when one is set. Play,
 * stop and volume calls are logged and update the state here first, so the log and the queries
 * work without a sound device. File names are resolved to full paths, and a name that cannot be
 * resolved is logged but not passed on.
 */
#include "platform/audio.h"

#include <cstdio>

#include "platform/file_utils.h"

namespace vp {

namespace {
// Two fixed decimals keep the log lines uniform: 0.5 becomes "0.50".
std::string vol(float v) {
  char b[16];
  std::snprintf(b, sizeof b, "%.2f", double(v));
  return b;
}
float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
}  // namespace

// At 8192 lines the oldest 4096 go at once, so the costly shift of the vector is rare.
void Audio::note(std::string line) {
  // A long session plays effects for hours: keep the recent part only.
  if (log_.size() >= kLogLimit) log_.erase(log_.begin(), log_.begin() + std::ptrdiff_t(kLogLimit / 2));
  log_.push_back(std::move(line));
}

Audio* Audio::getInstance() {
  static auto* a = new Audio();
  return a;
}

// Shuts the old backend down before replacing it, then gives the new one the volumes, which may
// have been set while there was none.
void Audio::setBackend(std::unique_ptr<AudioBackend> b) {
  if (backend_) backend_->shutdown();
  backend_ = std::move(b);
  if (backend_) {
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
  }
}

void Audio::preloadEffect(const std::string& file) {
  note("preload " + file);
  const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
  if (backend_ && !path.empty()) backend_->preloadEffect(path);
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
  note("music " + file + (loop ? " loop" : ""));
  music_ = file;
  playing_ = true;
  paused_ = false;
  const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
  if (backend_ && !path.empty()) backend_->playMusic(path, loop);
}

void Audio::stopBackgroundMusic(bool releaseData) {
  note(releaseData ? "stop-music release" : "stop-music");
  playing_ = false;
  paused_ = false;
  if (backend_) backend_->stopMusic();
  // Without releaseData the name stays, so currentMusic() still tells the last track.
  if (releaseData) music_.clear();
}

void Audio::pauseBackgroundMusic() {
  note("pause-music");
  // Ignored when nothing plays, so paused_ is only ever true together with playing_.
  if (!playing_) return;
  paused_ = true;
  if (backend_) backend_->pauseMusic();
}

void Audio::resumeBackgroundMusic() {
  note("resume-music");
  if (!playing_ || !paused_) return;
  paused_ = false;
  if (backend_) backend_->resumeMusic();
}

bool Audio::isBackgroundMusicPlaying() const { return playing_ && !paused_; }

void Audio::setBackgroundMusicVolume(float v) {
  musicVolume_ = clamp01(v);
  note("music-volume " + vol(musicVolume_));
  if (backend_) backend_->setMusicVolume(musicVolume_);
}

void Audio::setEffectsVolume(float v) {
  effectsVolume_ = clamp01(v);
  note("effects-volume " + vol(effectsVolume_));
  if (backend_) backend_->setEffectsVolume(effectsVolume_);
}

int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  note("effect " + file + (loop ? " loop" : ""));
  // A running number of this class, not the backend's own result; it is returned even when nothing
  // could be played.
  const int id = nextEffect_++;
  const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
  if (backend_ && !path.empty()) backend_->playEffect(path, loop, pitch, pan, gain);
  return id;
}

void Audio::stopAllEffects() {
  note("stop-effects");
  if (backend_) backend_->stopAllEffects();
}

void Audio::end() {
  note("end");
  playing_ = paused_ = false;
  if (backend_) {
    backend_->shutdown();
    backend_.reset();
  }
}

void Audio::reset() {
  if (backend_) backend_->stopMusic();
  music_.clear();
  playing_ = paused_ = false;
  musicVolume_ = effectsVolume_ = 1;
  log_.clear();
}

}  // namespace vp
