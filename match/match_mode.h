#pragma once
// The kind of match, read from the title's choice whenever it matters.
#include "core/globals.h"

enum MatchMode { kModeOnline = 0, kModeTournament = 1, kModeVs = 2, kModePractice = 3 };

inline int matchMode() { return m_nSelectedMenu; }
inline bool isOnline() { return m_nSelectedMenu == kModeOnline; }
// Against the computer with the player moving second: decides which side
// of the screen the player's box, colours and counts use.
inline bool humanSecond() {
  return (m_nSelectedMenu == kModeTournament || m_nSelectedMenu == kModePractice) && m_nSelectedStone != 0;
}
