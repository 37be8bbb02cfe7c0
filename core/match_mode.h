#pragma once
// The kind of match, read from the title's choice whenever it matters. The
// title, the profile set-up, the match, the record list and the app all
// branch on it, so it is named here, below every one of them.
#include "core/globals.h"

// The title's first four entries; m_nSelectedMenu keeps the one chosen.
enum MatchMode { kModeOnline = 0, kModeTournament = 1, kModeVs = 2, kModePractice = 3 };

inline int matchMode() { return m_nSelectedMenu; }
inline bool isOnline() { return m_nSelectedMenu == kModeOnline; }
// Against the computer with the player moving second: decides which side
// of the screen the player's box, colours and counts use.
inline bool humanSecond() {
  return (m_nSelectedMenu == kModeTournament || m_nSelectedMenu == kModePractice) && m_nSelectedStone != 0;
}
// The game on the board has black at the bottom: the record viewer's
// recorded player had black (a match decides this from humanSecond() before
// its game is set up).
inline bool bottomPlaysBlack() { return m_uStone == kBlack; }
