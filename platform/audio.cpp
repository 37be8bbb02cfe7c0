#include "platform/audio.h"

#include <cstdio>

#include "platform/file_utils.h"

namespace vp {

namespace {
std::string vol(float v) {
    char b[16];
    std::snprintf(b, sizeof b, "%.2f", double(v));
    return b;
}
float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
} // namespace

Audio* Audio::getInstance() {
    static auto* a = new Audio();
    return a;
}

void Audio::setBackend(std::unique_ptr<AudioBackend> b) {
    if (backend_) backend_->shutdown();
    backend_ = std::move(b);
    if (backend_) {
        backend_->setMusicVolume(musicVolume_);
        backend_->setEffectsVolume(effectsVolume_);
    }
}

void Audio::preloadEffect(const std::string& file) {
    log_.push_back("preload " + file);
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (backend_ && !path.empty()) backend_->preloadEffect(path);
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    log_.push_back("music " + file + (loop ? " loop" : ""));
    music_ = file;
    playing_ = true;
    paused_ = false;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (backend_ && !path.empty()) backend_->playMusic(path, loop);
}

void Audio::stopBackgroundMusic(bool releaseData) {
    log_.push_back(releaseData ? "stop-music release" : "stop-music");
    playing_ = false;
    paused_ = false;
    if (backend_) backend_->stopMusic();
    if (releaseData) music_.clear();
}

void Audio::pauseBackgroundMusic() {
    log_.push_back("pause-music");
    if (!playing_) return;
    paused_ = true;
    if (backend_) backend_->pauseMusic();
}

void Audio::resumeBackgroundMusic() {
    log_.push_back("resume-music");
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (backend_) backend_->resumeMusic();
}

bool Audio::isBackgroundMusicPlaying() const { return playing_ && !paused_; }

void Audio::setBackgroundMusicVolume(float v) {
    musicVolume_ = clamp01(v);
    log_.push_back("music-volume " + vol(musicVolume_));
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

void Audio::setEffectsVolume(float v) {
    effectsVolume_ = clamp01(v);
    log_.push_back("effects-volume " + vol(effectsVolume_));
    if (backend_) backend_->setEffectsVolume(effectsVolume_);
}

int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    log_.push_back("effect " + file + (loop ? " loop" : ""));
    const int id = nextEffect_++;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (backend_ && !path.empty()) backend_->playEffect(path, loop, pitch, pan, gain);
    return id;
}

void Audio::stopAllEffects() {
    log_.push_back("stop-effects");
    if (backend_) backend_->stopAllEffects();
}

void Audio::end() {
    log_.push_back("end");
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

} // namespace vp
