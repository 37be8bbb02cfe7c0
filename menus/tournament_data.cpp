/*
 * Answers questions about the career's tournaments from constant tables and the global career
 * state: texts, required rating, prize, and whether one can be started or still owes its prize.
 * The index lookups test the index before touching a table and fall back to an empty string, 0 or
 * false. Nothing here changes state, so the lobby can ask again at no cost whenever its cursor
 * moves.
 */
#include "menus/tournament_data.h"

#include "core/globals.h"
#include "core/roster.h"

namespace {

struct Tournament {
  const char* en;
  const char* ko;
  int elo;
  int prize;
};
const Tournament kTournaments[kTournamentCount] = {
    {"Exchange Club tournament", "클럽 교류 친선 대회", 0, 10},
    {"C. Center chess tournament", "문화센터 체스 대회", 400, 30},
    {"Morvath Novice Tournament", "Parnuvo 초급 토너먼트", 600, 45},
    {"Vellumor Tournament P.", "Vellumor 토너먼트 지역 예선", 800, 45},
    {"Club Competitions", "프로 초빙 클럽 대항전", 1000, 30},
    {"Chess Festival", "대전 체스 페스티벌", 1200, 100},
    {"Chess Club Rating Tournament", "서울 체스클럽 레이팅 대회", 1250, 150},
    {"Morvath Intermediate Tournament", "Parnuvo 중급 토너먼트", 1300, 120},
    {"Vellumor Tournament Q.", "Vellumor 토너먼트 지역 본선", 1350, 100},
    {"Local Chess Club Tournament", "지역 클럽 최강전", 1400, 200},
    {"Morvath Amateur Tournament", "Parnuvo 아마추어 토너먼트", 1600, 250},
    {"Vellumor Tournament N.", "Vellumor 토너먼트 전국대회", 1650, 300},
    {"Chess's Day Tournament", "체스의날 전국 체스왕 선발대회", 1700, 350},
    {"World Chess championship P.", "세계 체스 선수권 대회 국가 예선", 1750, 300},
    {"Amateur Championship", "아마추어 챔피언 결정전", 1800, 400},
    {"World Chess Championship", "세계 체스 선수권 대회", 2000, 1200},
    {"British Royal Chess Tournament", "영국 황실 주최 체스 대회", 2050, 1000},
    {"Moscow Int. Chess Tournament", "모스크바 국제 체스 대회", 2100, 1500},
    {"Morvath Chess Olympics", "Parnuvo 체스 올림픽", 2150, 1500},
    {"Vellumor Finals", "Vellumor 최강 결정전", 2200, 3000},
};

const char* const kLevels[4][3] = {
    {"Junior", "주니어", "ジュニア"},
    {"Senior", "시니어", "シニア"},
    {"Amateur", "아마추어", "アマチュア"},
    {"Pro", "프로", "プロ"},
};

bool valid(int index) { return index >= 0 && index < kTournamentCount; }
bool validLanguage(int language) { return language >= 0 && language <= 2; }

}  // namespace

std::string strTournamentLevel(int language, int index) {
  if (!validLanguage(language) || !valid(index)) return "";
  // A level covers five tournaments in a row: index 7 gives 7 / 5 = 1, Senior, and index 19 gives
  // 3, Pro. More than 20 tournaments would need further rows in kLevels.
  return kLevels[index / 5][language];
}

std::string strTournamentTitle(int language, int index) {
  if (!validLanguage(language) || !valid(index)) return "";
  return language == 1 ? kTournaments[index].ko : kTournaments[index].en;
}

int tournamentRequiredElo(int index) { return valid(index) ? kTournaments[index].elo : 0; }
int tournamentPrize(int index) { return valid(index) ? kTournaments[index].prize : 0; }

int playerElo() { return validCharacterId(m_nMyChar) ? m_nCharElo[m_nMyChar] : 0; }

bool tournamentUnlocked(int index) { return valid(index) && playerElo() >= tournamentRequiredElo(index); }

bool tournamentPrizeOwed() {
  // The test for an id above 0 keeps an unset player from matching an empty champion slot, which
  // also holds 0.
  return m_nTournaState == kStageNone && valid(m_nTournaCurrent) && m_nMyChar > 0 &&
         m_nTournaPlayer[kChampionSlot] == m_nMyChar;
}

bool tournamentStartEnabled(int index) {
  if (!valid(index)) return false;
  // Comes before the rating test, so a running tournament can be resumed even if the player's
  // rating has dropped below its requirement.
  if (m_nTournaCurrent == index) return true;
  return m_nTournaCurrent == kNoTournament && tournamentUnlocked(index);
}
