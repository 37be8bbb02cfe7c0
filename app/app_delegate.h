#pragma once
// The application object: sets the view up, runs the start-up data steps,
// shows the first scene, and pauses or resumes the game with the system.
#include <optional>
#include <string>

#include "core/save_failure.h"
#include "platform/director.h"

class AppDelegate : public vp::Application {
public:
  // dataDir: the player's folder; empty means the platform's default.
  explicit AppDelegate(std::string dataDir = "");
  ~AppDelegate() override;  // runs the host's last callbacks, shuts the audio engine down

  void initContextAttrs() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // The folder the launch used for the player's files ("" when none could be made).
  const std::string& dataDir() const { return dataDir_; }
  // The launch stopped because another game holds the folder.
  bool folderBusy() const { return folderBusy_; }

private:
  std::string dataDir_;
  bool folderBusy_ = false;
  std::optional<SaveFailure> launchFailure_;  // a save that failed before there was a screen
};
