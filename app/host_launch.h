#pragma once
#include <string>
#include <vector>

// The desktop host's launch (app/jni_entry.cpp) hands its arguments to
// `launch` once this is called: the test build of the game's library calls
// it when it is loaded, so the host can run the driver's scripts. The
// players' library never does.
void setHostLaunch(int (*launch)(const std::vector<std::string>& args));
