#pragma once
// The seam between the JNI side of the bridge and the rest of the game.
#include <string>
#include <vector>

// True once a Java VM has loaded the game's library.
bool hostVmPresent();

// The game's desktop main loop, run by the host's native entry point on the
// thread that loaded the library; returns when the game ends. args are the
// host program's command-line arguments. The application registers it while
// the library loads, so the bridge names nothing above it.
using HostGameMain = int (*)(const std::vector<std::string>& args);
void registerHostGameMain(HostGameMain main);
