#include "core/launch.h"

#include <cstdio>
#include <cstring>

#include "core/clock.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/safe_file.h"
#include "core/savedata.h"

namespace {
void dailyCheck() {
  const std::tm now = localTimeNow();
  char today[16];
  std::snprintf(today, sizeof today, "%.2d%.2d", now.tm_mon + 1, now.tm_mday);
  m_bDayCheck = 0;
  if (!check_day_read() || std::memcmp(m_cDayCheckTime, today, 4) != 0) {
    std::memcpy(m_cDayCheckTime, today, 4);
    m_cDayCheckTime[4] = 0;
    check_day_write();
    m_bDayCheck = 1;
  }
}

// Only the tables the profile may overwrite are reset here; scalars keep
// their start values or whatever a host callback has already set.
void profileDefaults() {
  for (auto& b : m_bChessmanBuy) b = 0;
  for (auto& b : m_bBoardBuy) b = 0;
  m_bChessmanBuy[0] = 1;
  m_bBoardBuy[0] = 1;
  for (auto& v : m_nTournaPlayer) v = 0;
  for (int i = 0; i < 17; ++i) {
    m_nCharTotalWin[i] = 0;
    m_nCharTotalLose[i] = 0;
    m_nCharElo[i] = 1000;
  }
  for (auto& v : m_nChampionNum) v = 0;
}
}  // namespace

void launchDataSteps() {
  profileDefaults();
  loadData();
  rms_loadgiboinfo();
  for (int i = 0; i < kGiboSlots; ++i) rms_loadgibo(i);
  userNicknameRead();
  dailyCheck();
  // Every path is built by now and no save is under way, so leftovers of an
  // interrupted save can go (loading the records settled their staged files).
  for (const std::string* p : {&g_strChessData, &g_strDayTime, &g_strUsername, &g_strGiboInfoData})
    removeStaleTempFiles(*p);
  for (const std::string& p : g_strGiboData) removeStaleTempFiles(p);
  const int more = m_cMoreGame + 1;
  m_cMoreGame = static_cast<signed char>(more > 4 ? 5 : more);
  saveData();
}

void launchDataSteps(const std::string& dir) {
  setWritablePath(dir);
  launchDataSteps();
}
