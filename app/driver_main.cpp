// The executable's launch, shared with the test build of the game's library
// that the desktop host loads to run scripts.
#include "app/driver_main.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/options.h"
#include "app/registry.h"
#include "bridge/host_log.h"
#include "platform/driver.h"
#include "platform/platform.h"

namespace {
// Returns 2 for a bad command line, which keeps it apart from the 1 that runDriverMain returns
// when the game cannot start.
int usage(const char* why) {
  std::fprintf(stderr, "vellumor: %s\n", why);
  printUsage(stderr);
  return 2;
}
}  // namespace

int runDriverMain(const std::vector<std::string>& args) {
  std::string dataDir, resDir, script, hostLog;
  bool headless = false, realtime = false;
  const std::size_t argc = args.size();
  for (std::size_t i = 0; i < argc; ++i) {
    const std::string& a = args[i];
    // Takes the following argument as the option's value and steps i past it, so the loop does not
    // read it as an option. It fails when nothing follows or the value is empty. Dashes are not
    // checked: "--script --headless" names a script file "--headless".
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = args[++i];
      return !into.empty();
    };
    if (a == "--data-dir") {
      if (!value(dataDir)) return usage("--data-dir needs a folder");
    } else if (a == "--res-dir") {
      if (!value(resDir)) return usage("--res-dir needs a folder");
    } else if (a == "--script") {
      if (!value(script)) return usage("--script needs a file");
    } else if (a == "--host-log") {
      if (!value(hostLog)) return usage("--host-log needs a file");
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--realtime") {
      realtime = true;
    } else if (a == "--help" || a == "-h") {
      printUsage(stdout);
      return 0;
    } else if (a == "--version") {
      printVersion(stdout);
      return 0;
    } else {
      return usage(("unknown option " + a).c_str());
    }
  }
  // Settled before the AppDelegate exists, so the launch finds its images and sounds under the
  // chosen root. With ec a failed lookup counts as no folder instead of throwing.
  if (!resDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(resDir, ec)) return usage(("no such folder: " + resDir).c_str());
    vp::FileUtils::getInstance()->setResourceRoot(resDir);
  }
  if (!hostLog.empty() && !setHostLog(hostLog))
    std::fprintf(stderr, "vellumor: cannot write the host log %s\n", hostLog.c_str());
  if (!script.empty()) headless = true;  // scripts drive the virtual clock

  int status = 0;
  {
    // The inner block ends the app, and with it the host's last callbacks and the audio, before
    // the status is returned.
    AppDelegate app(dataDir);
    if (headless) {
      vp::Driver driver(&app);
      // A game playing another process keeps time with it, not with the script.
      vp::Director::getInstance()->setWallClock(realtime);
      registerGameWithDriver();
      if (!app.applicationDidFinishLaunching()) return 1;
      if (!script.empty()) {
        std::string error;
        status = driver.runScript(script, &error);
        if (status != 0) std::fprintf(stderr, "vellumor: %s\n", error.c_str());
      }
    } else {
      if (!app.applicationDidFinishLaunching()) {
        // A busy folder was already explained by the launch, so only other failures get this line.
        if (!app.folderBusy()) std::fprintf(stderr, "vellumor: cannot start without a display (try --headless)\n");
        return 1;
      }
      status = vp::runWindowLoop(app);
      // Runs while the app still stands; its destructor follows at the end of the block.
      vp::Director::getInstance()->purge();
    }
  }
  return status;
}
