// Music (one looping track at a time) and one-shot effects, each with its
// own volume. The window backend plays through the sound device; headless
// runs keep a log of what would have played.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace vp {

class AudioBackend {
public:
  virtual ~AudioBackend() = default;
  virtual void preloadEffect(const std::string& path) = 0;
  virtual bool playMusic(const std::string& path, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void setMusicVolume(float v) = 0;
  virtual int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
  virtual void stopAllEffects() = 0;
  virtual void setEffectsVolume(float v) = 0;
  virtual void shutdown() = 0;
};

class Audio {
public:
  static Audio* getInstance();
  void setBackend(std::unique_ptr<AudioBackend> backend);  // headless until set

  void preloadEffect(const std::string& file);
  void playBackgroundMusic(const std::string& file, bool loop = true);
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  bool isBackgroundMusicPlaying() const;  // playing and not paused
  bool isBackgroundMusicPaused() const { return paused_; }
  const std::string& currentMusic() const { return music_; }
  float getBackgroundMusicVolume() const { return musicVolume_; }
  void setBackgroundMusicVolume(float v);
  float getEffectsVolume() const { return effectsVolume_; }
  void setEffectsVolume(float v);
  int playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
  void stopAllEffects();
  void end();  // stops everything and closes the device

  // Every call as one line ("music snd/x.ogg loop", "effect snd/y.ogg", "pause", …);
  // the last few thousand of them.
  static constexpr std::size_t kLogLimit = 8192;
  const std::vector<std::string>& log() const { return log_; }
  void clearLog() { log_.clear(); }
  void reset();  // back to the first-run state (tests)

private:
  void note(std::string line);
  std::unique_ptr<AudioBackend> backend_;
  std::string music_;
  bool playing_ = false;
  bool paused_ = false;
  float musicVolume_ = 1, effectsVolume_ = 1;
  int nextEffect_ = 1;
  std::vector<std::string> log_;
};

}  // namespace vp
