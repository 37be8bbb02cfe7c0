// The headless driver's game commands: test-only, so they stay out of
// libvellumor.so (see app/CMakeLists.txt).
#include "app/globals_table.h"
#include "app/registry.h"
#include "bridge/host_command.h"
#include "match/driver_hooks.h"
#include "platform/driver.h"

void registerGameWithDriver() {
  namespace driver = vp::driver;
  driver::setSetHook([](const std::string& name, const std::string& value) { return setGlobalByName(name, value); });
  driver::registerCommand("host", [](const std::vector<std::string>& args) {
    std::string error;
    if (runHostCommand(args, error)) return std::string();
    return "host: " + (error.empty() ? std::string("refused") : error);
  });

  driver::registerCommand("wait-message", runWaitMessage);

  registerGameScenes();
  forEachScene([](const SceneEntry& e) { driver::registerScene(e.name, e.create); });

  registerMatchDriverHooks();  // "ChessGame", "wait-computer" and the match's commands
}
