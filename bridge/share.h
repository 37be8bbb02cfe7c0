#pragma once
#include <string>

// Saves the frame on screen as "share-YYYYMMDD-HHMMSS.png" in the player's
// data folder, for a host without a sharing service, and beside it the
// shared game's PGN under the same name ("….pgn"), when there is one. The
// picture does not wait on the game: a PGN that cannot be written is
// reported as a failed save. Returns the picture's path, or "" when there is
// no view or no data folder, or it failed.
std::string saveShareScreenshot();

// The game that goes with the pictures shared from now on, as PGN text;
// "" for none. The match sets it when its share is pressed and clears it
// when it goes: the host may save the picture during that call or later.
void setSharedGame(std::string pgn);
