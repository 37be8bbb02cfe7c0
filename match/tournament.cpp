#include "match/tournament.h"

#include <algorithm>

#include "core/globals.h"
#include "core/random.h"
#include "core/rating.h"
#include "core/savedata.h"

namespace tournament {

namespace {

bool validId(int id) { return id >= 0 && id <= 16; }

// The match of slots (a, a + 1) decided into slot w: by the player's result
// when the player sits in it, else by chance.
void decide(int a, int w, bool playerWon) {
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
  slot[w] = winner;
  setResultScore(winner, loser);
}

void quarterFinals(bool playerWon) {
  for (int k = 0; k < 4; ++k) decide(2 * k, 8 + k, playerWon);
}
void semiFinals(bool playerWon) {
  decide(8, 12, playerWon);
  decide(10, 13, playerWon);
}

// The finalist facing the player.
int otherFinalist() { return m_nTournaPlayer[12] == m_nMyChar ? m_nTournaPlayer[13] : m_nTournaPlayer[12]; }

}  // namespace

void setResultScore(int winner, int loser) {
  if (!validId(winner) || !validId(loser)) return;
  ++m_nCharTotalWin[winner];
  ++m_nCharTotalLose[loser];
  m_nCharElo[winner] = calculateElo(true, m_nCharElo[winner], m_nCharElo[loser]);
  m_nCharElo[loser] = calculateElo(false, m_nCharElo[winner], m_nCharElo[loser]);
}

void setTournamentResult(int result) {
  const bool won = result == 1;
  if (m_nTournaState >= 1 && m_nTournaState <= 3) m_nTournaState = 2 * m_nTournaState + (won ? 2 : 3);
  switch (m_nTournaState) {
    case 4:
      quarterFinals(true);
      m_nTournaState = 2;
      break;
    case 6:
      semiFinals(true);
      m_nTournaState = 3;
      break;
    case 8: {
      if (m_nTournaCurrent >= 0 && m_nTournaCurrent < 20)
        m_nChampionNum[m_nTournaCurrent] = std::min(m_nChampionNum[m_nTournaCurrent] + 1, 5);
      // Still under way until the bracket has paid its prize: the saved
      // profile then knows which prize is owed if the game ends before that.
      const int finalist = otherFinalist();
      m_nTournaPlayer[14] = m_nMyChar;
      setResultScore(m_nMyChar, finalist);
      m_nTournaState = 0;
      ++m_nGetThropy;
      break;
    }
    case 5:
      m_nTournaCurrent = 20;
      quarterFinals(false);
      semiFinals(false);
      decide(12, 14, false);
      m_nTournaState = 0;
      break;
    case 7:
      m_nTournaCurrent = 20;
      semiFinals(false);
      decide(12, 14, false);
      m_nTournaState = 0;
      break;
    case 9: {
      m_nTournaCurrent = 20;
      const int finalist = otherFinalist();
      m_nTournaPlayer[14] = finalist;
      setResultScore(finalist, m_nMyChar);
      m_nTournaState = 0;
      break;
    }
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
  if (m_nTournaCurrent < 0 || m_nTournaCurrent >= 20 || m_nTournaState < 1 || m_nTournaState > 3) return 0;
  const int* r = kRange[m_nTournaCurrent / 5][m_nTournaState - 1];
  return r[0] == r[1] ? r[0] : rnd_rand(r[0], r[1]);
}

}  // namespace tournament
