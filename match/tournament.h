#pragma once
// The career side of a match's end: one rated game, the tournament advanced
// by the player's match with every other match of the stage drawn at
// random, and the difficulty of the next tournament match. No scene here:
// the bracket reads what these leave in the career globals.

namespace tournament {

// One rated game between two character ids: tallies, then the winner's new
// rating, then the loser's against the winner's new rating. Ids outside
// 0..16 (a damaged profile) rate nothing.
void setResultScore(int winner, int loser);

// result 1: the player won the tournament match; anything else: lost.
// Advances m_nTournaState and the bracket, and saves the profile.
void setTournamentResult(int result);

// Difficulty 0..4 of the next match, by the tournament's level and stage.
int getTournamentDifficult();

}  // namespace tournament
