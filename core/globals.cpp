#include "core/globals.h"

#include <cstring>

#include "core/screen.h"
#include "records/gibo.h"

int m_nCountry = 0;
float m_fBgmVolume = 0.5f;
float m_fEftVolume = 0.5f;
unsigned char m_bSnd = 1;
unsigned char m_bBgm = 1;
unsigned char m_bVib = 1;
unsigned char m_bIsKor = 0;

char m_cNickname[30] = {};
int m_nMyChar = 0;
unsigned char m_bFemale = 0;
int m_nRing = 3000;
unsigned char m_bChessmanBuy[8] = {1, 0, 0, 0, 0, 0, 0, 0};
unsigned char m_bBoardBuy[6] = {1, 0, 0, 0, 0, 0};
int m_nEquipChessman = 0;
int m_nEquipBoard = 0;
int m_nGiboSlot = 0;

int m_nTournaState = 0;
int m_nTournaCurrent = 20;
int m_nTournaPlayer[15] = {};
int m_nChampionNum[20] = {};
int m_nGetThropy = 0;
int m_nTrophyCursor = 0;
int m_nCharTotalWin[17] = {};
int m_nCharTotalLose[17] = {};
int m_nCharElo[17] = {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000,
                      1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};

char m_cDayCheckTime[5] = {};
unsigned char m_bDayCheck = 0;
signed char m_cMoreGame = 0;
unsigned char m_bGoogleView1 = 0;
unsigned char m_bGoogleView2 = 0;
unsigned char m_bGoogleView3 = 0;

int m_nSelectedMenu = 0;
int m_nShopOldScene = 0;
int m_nSettingOldState = 0;
int m_nHelpOldState = 0;
int m_nReplayOldScene = 0;
unsigned char ex_bInitGame = 1;
unsigned char m_bGameInMenu = 0;
unsigned char ex_bIsGameScene = 0;
unsigned char ex_bCall = 0;

int m_nEnemyChar = 0;
int m_nSelectedStone = 0;
int m_nPracticeDiff = 0;
int m_nGameTime = 0;
int m_nGameSecondTime = 0;

signed char ex_cGooMsg[13] = {};
std::atomic<bool> m_bGoogleMsgAck{false};
int ex_nGooPlay = 0;
int ex_nMyPiece = 0;
int ex_nUserWin = 0;
int ex_nUserLose = 0;
int m_nMiddleAdLoc = 0;
std::atomic<bool> m_bChangeRing{false};

int m_nReplayCursor = 0;
int m_nChessmanCursor = 0;
int m_nBoardCursor = 0;

ScreenSize mWinSize;
ScreenPoint origin;
vp::Label* mRingNum = nullptr;

std::string g_strChessData;
std::string g_strDayTime;
std::string g_strUsername;
std::string g_strGiboInfoData;
std::string g_strGiboData[6];

void initGlobals() {
  m_nCountry = 0;
  m_fBgmVolume = 0.5f;
  m_fEftVolume = 0.5f;
  m_bSnd = 1;
  m_bBgm = 1;
  m_bVib = 1;
  m_bIsKor = 0;

  std::memset(m_cNickname, 0, sizeof m_cNickname);
  m_nMyChar = 0;
  m_bFemale = 0;
  m_nRing = 3000;
  for (auto& b : m_bChessmanBuy) b = 0;
  for (auto& b : m_bBoardBuy) b = 0;
  m_bChessmanBuy[0] = 1;
  m_bBoardBuy[0] = 1;
  m_nEquipChessman = 0;
  m_nEquipBoard = 0;
  m_nGiboSlot = 0;

  m_nTournaState = 0;
  m_nTournaCurrent = 20;
  for (auto& v : m_nTournaPlayer) v = 0;
  for (auto& v : m_nChampionNum) v = 0;
  m_nGetThropy = 0;
  m_nTrophyCursor = 0;
  for (int i = 0; i < 17; ++i) {
    m_nCharTotalWin[i] = 0;
    m_nCharTotalLose[i] = 0;
    m_nCharElo[i] = 1000;
  }

  std::memset(m_cDayCheckTime, 0, sizeof m_cDayCheckTime);
  m_bDayCheck = 0;
  m_cMoreGame = 0;
  m_bGoogleView1 = m_bGoogleView2 = m_bGoogleView3 = 0;

  m_nSelectedMenu = 0;
  m_nShopOldScene = 0;
  m_nSettingOldState = 0;
  m_nHelpOldState = 0;
  m_nReplayOldScene = 0;
  ex_bInitGame = 1;
  m_bGameInMenu = 0;
  ex_bIsGameScene = 0;
  ex_bCall = 0;

  m_nEnemyChar = 0;
  m_nSelectedStone = 0;
  m_nPracticeDiff = 0;
  m_nGameTime = 0;
  m_nGameSecondTime = 0;

  std::memset(ex_cGooMsg, 0, sizeof ex_cGooMsg);
  m_bGoogleMsgAck.store(false, std::memory_order_release);
  ex_nGooPlay = 0;
  ex_nMyPiece = 0;
  ex_nUserWin = 0;
  ex_nUserLose = 0;
  m_nMiddleAdLoc = 0;
  m_bChangeRing.store(false, std::memory_order_release);

  m_nReplayCursor = 0;
  m_nChessmanCursor = 0;
  m_nBoardCursor = 0;

  mWinSize = ScreenSize{};
  origin = ScreenPoint{};
  mRingNum = nullptr;

  g_strChessData.clear();
  g_strDayTime.clear();
  g_strUsername.clear();
  g_strGiboInfoData.clear();
  for (auto& s : g_strGiboData) s.clear();

  initGiboGlobals();
}
