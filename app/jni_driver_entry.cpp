// Linked only into the test build of the game's library: the desktop host
// then launches the game as the executable does, scripts included.
#include "app/driver_main.h"
#include "app/host_launch.h"

namespace {
const bool g_bHostLaunchSet = (setHostLaunch(&runDriverMain), true);
}  // namespace
