#pragma once
#include <string>

// Saves the frame on screen as "share-YYYYMMDD-HHMMSS.png" in the player's
// data folder, for a host without a sharing service. Returns the file's
// path, or "" when there is no view or no data folder, or it failed.
std::string saveShareScreenshot();
