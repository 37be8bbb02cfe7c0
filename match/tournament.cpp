/*
 * Rates finished games and carries a knockout bracket held in global arrays from stage to stage. A
 * win settles the current stage and moves on to the next; a loss plays out the rest of the bracket
 * at once. Both go through decide(), which writes a winner into the slot a later stage reads, so
 * stages must be settled in order. The final is settled directly, without decide(), when the
 * player is in it.
 */
#include "match/tournament.h"

#include <algorithm>

#include "core/career.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/rating.h"
#include "core/roster.h"
#include "core/savedata.h"

namespace tournament {

namespace {

// The match of slots (a, a + 1) decided into its winner's slot: by the
// player's result when the player sits in it, else by chance.
void decide(int a, bool playerWon) {
  int* slot = m_nTournaPlayer;
  int winner, loser;
  if (slot[a] == m_nMyChar || slot[a + 1] == m_nMyChar) {
    const int partner = slot[a] == m_nMyChar ? slot[a + 1] : slot[a];
    winner = playerWon ? m_nMyChar : partner;
    loser = playerWon ? partner : m_nMyChar;
  } else {
    const int k = rnd_rand(0, 1);
    winner = slot[a + k];
    loser = slot[a + 1 - k];
  }
  // Pairs without the player are rated as well, so the other characters' tallies and ratings also
  // change with every stage.
  slot[winnerSlot(a)] = winner;
  setResultScore(winner, loser);
}

void quarterFinals(bool playerWon) {
  for (int a = 0; a < kFirstSemiFinalist; a += 2) decide(a, playerWon);
}
void semiFinals(bool playerWon) {
  for (int a = kFirstSemiFinalist; a < kFirstFinalist; a += 2) decide(a, playerWon);
}

// The finalist facing the player.
int otherFinalist() {
  const int* finalist = m_nTournaPlayer + kFirstFinalist;
  return finalist[0] == m_nMyChar ? finalist[1] : finalist[0];
}

}  // namespace

void setResultScore(int winner, int loser) {
  if (!validCharacterId(winner) || !validCharacterId(loser)) return;
  ++m_nCharTotalWin[winner];
  ++m_nCharTotalLose[loser];
  m_nCharElo[winner] = calculateElo(true, m_nCharElo[winner], m_nCharElo[loser]);
  m_nCharElo[loser] = calculateElo(false, m_nCharElo[winner], m_nCharElo[loser]);
}

void setTournamentResult(int result) {
  const bool won = result == 1;
  switch (m_nTournaState) {
    case kStageQuarterFinal:
      if (won) {
        quarterFinals(true);
        m_nTournaState = kStageSemiFinal;
        break;
      }
      m_nTournaCurrent = kNoTournament;
      // With false the player's opponent goes through, so the later pairs are drawn by chance. The
      // three calls must keep this order, since each one reads the winners the one before it
      // wrote.
      quarterFinals(false);
      semiFinals(false);
      decide(kFirstFinalist, false);
      m_nTournaState = kStageNone;
      break;
    case kStageSemiFinal:
      if (won) {
        semiFinals(true);
        m_nTournaState = kStageFinal;
        break;
      }
      m_nTournaCurrent = kNoTournament;
      semiFinals(false);
      decide(kFirstFinalist, false);
      m_nTournaState = kStageNone;
      break;
    case kStageFinal: {
      const int finalist = otherFinalist();
      if (won) {
        // The range check guards the array index. The count stops at 5: a fourth title becomes 5
        // at the next win, and 5 stays 5.
        if (m_nTournaCurrent >= 0 && m_nTournaCurrent < kTournamentCount)
          m_nChampionNum[m_nTournaCurrent] = std::min(m_nChampionNum[m_nTournaCurrent] + 1, 5);
        // Still under way until the bracket has paid its prize: the saved
        // profile then knows which prize is owed if the game ends before that.
        m_nTournaPlayer[kChampionSlot] = m_nMyChar;
        setResultScore(m_nMyChar, finalist);
        ++m_nGetThropy;
      } else {
        m_nTournaCurrent = kNoTournament;
        m_nTournaPlayer[kChampionSlot] = finalist;
        setResultScore(finalist, m_nMyChar);
      }
      m_nTournaState = kStageNone;
      break;
    }
    // Outside the three stages the bracket is left as it is, though the profile is still saved.
    default: break;
  }
  saveData();
}

int getTournamentDifficult() {
  static const int kRange[4][3][2] = {
      {{0, 0}, {0, 1}, {0, 2}},
      {{0, 1}, {0, 2}, {1, 3}},
      {{0, 2}, {1, 3}, {1, 4}},
      {{1, 2}, {2, 3}, {3, 4}},
  };
  if (m_nTournaCurrent < 0 || m_nTournaCurrent >= kTournamentCount || m_nTournaState < kStageQuarterFinal ||
      m_nTournaState > kStageFinal)
    return 0;
  // Five tournaments share a row, so the four rows cover numbers 0 to 19, and the stage picks the
  // column. Tournament 7 at its quarter-final reads row 7 / 5 = 1, column 0, which is {0, 1}, and
  // draws between those two; tournament 0 there reads {0, 0} and returns 0 without a draw.
  const int* r = kRange[m_nTournaCurrent / 5][m_nTournaState - kStageQuarterFinal];
  return r[0] == r[1] ? r[0] : rnd_rand(r[0], r[1]);
}

}  // namespace tournament
