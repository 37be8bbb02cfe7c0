#pragma once
// The career's tournaments and the bracket of the one under way, in the
// words of m_nTournaCurrent, m_nTournaState and m_nTournaPlayer: the lobby,
// the bracket, the match's end and the profile all read and write them.

inline constexpr int kTournamentCount = 20;
// m_nTournaCurrent while no tournament is under way.
inline constexpr int kNoTournament = kTournamentCount;

// m_nTournaState: the round the player plays next. kStageNone while no
// tournament is under way, and as soon as the player is out or has won the
// final (a won one stays current until its prize is paid).
enum TournamentStage { kStageNone = 0, kStageQuarterFinal = 1, kStageSemiFinal = 2, kStageFinal = 3 };

// m_nTournaPlayer: a character id per slot, 0 while the slot is undecided.
// The eight entrants, then each quarter-final's winner, each semi-final's,
// and the champion; the match of slots 2k and 2k + 1 sends its winner to
// winnerSlot(2k).
inline constexpr int kEntrants = 8;
inline constexpr int kFirstSemiFinalist = 8;
inline constexpr int kFirstFinalist = 12;
inline constexpr int kChampionSlot = 14;
inline constexpr int kBracketSlots = 15;

constexpr int winnerSlot(int s) { return kEntrants + s / 2; }
static_assert(winnerSlot(0) == kFirstSemiFinalist && winnerSlot(kFirstSemiFinalist) == kFirstFinalist &&
              winnerSlot(kFirstFinalist + 1) == kChampionSlot && kChampionSlot + 1 == kBracketSlots);
