// The game as the Java desktop host runs it: the same launch and window loop
// as the vellumor executable, on the thread that loaded the library, so that
// the game's host calls reach the host class from the thread it expects.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/host_launch.h"
#include "app/options.h"
#include "bridge/host_log.h"
#include "bridge/jni_host.h"
#include "platform/platform.h"

namespace {
int (*g_pHostLaunch)(const std::vector<std::string>&) = nullptr;
}  // namespace

void setHostLaunch(int (*launch)(const std::vector<std::string>& args)) { g_pHostLaunch = launch; }

namespace {

int runGameFromHost(const std::vector<std::string>& args) {
  if (g_pHostLaunch) return g_pHostLaunch(args);
  std::string dataDir, resDir, hostLog;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      printUsage(stdout);
      return 0;
    }
    if (a == "--version") {
      printVersion(stdout);
      return 0;
    }
    std::string* into = a == "--data-dir"   ? &dataDir
                        : a == "--res-dir"  ? &resDir
                        : a == "--host-log" ? &hostLog
                                            : nullptr;
    if (!into || i + 1 >= args.size() || args[i + 1].empty()) {
      std::fprintf(stderr, "vellumor: %s\n", into ? (a + " needs a value").c_str() : ("unknown option " + a).c_str());
      printUsage(stderr);
      return 2;
    }
    *into = args[++i];
  }
  if (!resDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(resDir, ec)) {
      std::fprintf(stderr, "vellumor: no such folder: %s\n", resDir.c_str());
      return 2;
    }
    vp::FileUtils::getInstance()->setResourceRoot(resDir);
  }
  if (!hostLog.empty() && !setHostLog(hostLog))
    std::fprintf(stderr, "vellumor: cannot write the host log %s\n", hostLog.c_str());

  int status = 0;
  {
    AppDelegate app(dataDir);
    if (!app.applicationDidFinishLaunching()) {
      if (!app.folderBusy()) std::fprintf(stderr, "vellumor: cannot open the game's window (is there a display?)\n");
      return 1;
    }
    status = vp::runWindowLoop(app);
    vp::Director::getInstance()->purge();
  }
  setHostLog("");
  return status;
}

// Before the host can call in: the library's objects start as it loads.
[[maybe_unused]] const bool kRegistered = (registerHostGameMain(&runGameFromHost), true);

}  // namespace
