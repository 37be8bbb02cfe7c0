// The headless driver's game commands: test-only, so they stay out of
// libvellumor.so (see app/CMakeLists.txt).
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/globals_table.h"
#include "app/registry.h"
#include "bridge/host_command.h"
#include "engine/mchess.h"
#include "match/chess_game.h"
#include "match/driver_hooks.h"
#include "platform/driver.h"

namespace {
// How long the computer's search waits before it starts (slow-computer).
std::atomic<int> s_slowMs{0};
// Runs on the worker, which holds the engine for the search.
void slowSearch(int difficulty) {
  std::this_thread::sleep_for(std::chrono::milliseconds(s_slowMs.load()));
  mChess.play_ai(difficulty);
}
}  // namespace

void registerGameWithDriver() {
  namespace driver = vp::driver;
  driver::setSetHook([](const std::string& name, const std::string& value) { return setGlobalByName(name, value); });
  driver::registerCommand("host", [](const std::vector<std::string>& args) {
    std::string error;
    if (runHostCommand(args, error)) return std::string();
    return "host: " + (error.empty() ? std::string("refused") : error);
  });

  driver::registerCommand("wait-message", runWaitMessage);
  // slow-computer SECONDS: every search of the computer first waits that
  // long (0..600), so that a process can be caught while it thinks.
  driver::registerCommand("slow-computer", [](const std::vector<std::string>& args) -> std::string {
    char* end = nullptr;
    const double s = args.size() == 1 ? std::strtod(args[0].c_str(), &end) : -1;
    if (args.size() != 1 || end == args[0].c_str() || *end != '\0' || !(s >= 0 && s <= 600))
      return "slow-computer needs SECONDS (0..600)";
    s_slowMs.store(static_cast<int>(s * 1000));
    ChessGame::setSearch(s > 0 ? slowSearch : nullptr);
    return "";
  });

  registerGameScenes();
  forEachScene([](const SceneEntry& e) { driver::registerScene(e.name, e.create); });

  registerMatchDriverHooks();  // "ChessGame", "wait-computer" and the match's commands
}
