#pragma once

// Expected score of a player rated ra against one rated rb.
float playerElo(int ra, int rb);
// New rating after a decided game; when lost, the loser's rating is rb.
int calculateElo(bool won, int ra, int rb);
