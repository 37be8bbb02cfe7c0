#pragma once
// The twenty tournaments of the career: names, levels, the rating each one
// needs and its prize, and the rules the lobby and the bracket derive from them.
#include <string>

#include "core/career.h"

// language 0 English, 1 Korean, 2 Japanese; any other value gives "".
std::string strTournamentLevel(int language, int index);
// Japanese shows the English names.
std::string strTournamentTitle(int language, int index);
// 0 for an index outside 0..19.
int tournamentRequiredElo(int index);
int tournamentPrize(int index);

// The player's own rating (0 while the portrait id is out of range).
int playerElo();
bool tournamentUnlocked(int index);
// Start is offered on the centred tournament: the running one, or an
// unlocked one while none runs.
bool tournamentStartEnabled(int index);
// The final is won (the player is champion) but the bracket has not yet
// paid the prize of m_nTournaCurrent.
bool tournamentPrizeOwed();
