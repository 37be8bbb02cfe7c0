#pragma once
// Cross-scene state of the whole game. Plain globals owned by the main
// thread; the host mailbox is written from the host's thread (see there).
#include <atomic>
#include <string>

// ---- Settings and language ----
extern int m_nCountry;            // language: 0 English, 1 Korean, 2 Japanese, other = English
extern float m_fBgmVolume;        // music volume 0..1, <= 0 is off
extern float m_fEftVolume;        // effect volume 0..1, <= 0 is off
extern unsigned char m_bSnd;      // stored switch kept for the file format
extern unsigned char m_bBgm;      // stored switch kept for the file format
extern unsigned char m_bVib;      // 1 until the host's language callback has chosen once
extern unsigned char m_bIsKor;    // the host reports the device's country as Korea

// ---- Profile and possessions ----
extern char m_cNickname[30];          // nickname, UTF-8, always NUL-terminated
extern int m_nMyChar;                 // portrait / character id 1..16, 0 = no profile yet
extern unsigned char m_bFemale;       // portrait gender choice
extern int m_nRing;                   // ring balance
extern unsigned char m_bChessmanBuy[8];  // chess sets owned
extern unsigned char m_bBoardBuy[6];     // boards owned
extern int m_nEquipChessman;          // equipped chess set 0..7
extern int m_nEquipBoard;             // equipped board 0..5
extern int m_nGiboSlot;               // record notes bought 0..6

// ---- Career and ratings ----
extern int m_nTournaState;        // progress inside the current tournament 0..3
extern int m_nTournaCurrent;      // tournament under way 0..19, 20 = none
extern int m_nTournaPlayer[15];   // bracket slots of the current tournament (character ids)
extern int m_nChampionNum[20];    // wins of each tournament, capped at 5
extern int m_nGetThropy;          // trophies won in total
extern int m_nTrophyCursor;       // tournament shown in the lobby carousel
extern int m_nCharTotalWin[17];   // wins per character id
extern int m_nCharTotalLose[17];  // losses per character id
extern int m_nCharElo[17];        // rating per character id

// ---- Daily check and one-time prompts ----
extern char m_cDayCheckTime[5];     // "MMDD" of the last start plus NUL
extern unsigned char m_bDayCheck;   // a new day began at this start; cleared when the reward is taken
extern signed char m_cMoreGame;     // start counter, capped at 5
extern unsigned char m_bGoogleView1;  // sign-in hint shown before a tournament
extern unsigned char m_bGoogleView2;  // sign-in hint shown before VS mode
extern unsigned char m_bGoogleView3;  // sign-in hint shown before practice

// ---- Navigation between scenes (scene codes: 0 title, 1 lobby, 6 match) ----
extern int m_nSelectedMenu;        // last title entry; as mode 0 online, 1 tournament, 2 VS, 3 practice
extern int m_nShopOldScene;        // where the shops return
extern int m_nSettingOldState;     // where the settings return
extern int m_nHelpOldState;        // where the help pages return
extern int m_nReplayOldScene;      // 6: the record list was opened from a finished match
extern unsigned char ex_bInitGame;     // 1: the next match starts a new game, 0: rebuild from the record
extern unsigned char m_bGameInMenu;    // the match opened help, settings or a shop from its menu
extern unsigned char ex_bIsGameScene;  // a match scene was built since the last title
extern unsigned char ex_bCall;         // the game came back from the background

// ---- Match set-up handed to the match scene ----
extern int m_nEnemyChar;        // opponent character id 1..16
extern int m_nSelectedStone;    // side chosen in practice
extern int m_nPracticeDiff;     // practice difficulty
extern int m_nGameTime;         // main match clock
extern int m_nGameSecondTime;   // per-move match clock

// ---- Host mailbox (written by the host callbacks, maybe on the host's thread) ----
// Writers store the message bytes first, then the flag with release; readers
// load the flag with acquire before they read the bytes.
extern signed char ex_cGooMsg[13];             // last message from the online service
extern std::atomic<bool> m_bGoogleMsgAck;      // a message has arrived and is unhandled
extern int ex_nGooPlay;                        // sign-in state, 1 = signed in
extern int ex_nMyPiece;                        // local colour of an online match (0 / 6)
extern int ex_nUserWin;                        // online wins as the service counts them
extern int ex_nUserLose;                       // online losses as the service counts them
extern int m_nMiddleAdLoc;                     // > 0 when the middle advert can be shown
extern std::atomic<bool> m_bChangeRing;        // the ring balance changed behind the scene's back

// ---- Cursors ----
extern int m_nReplayCursor;     // record slot chosen in the record list
extern int m_nChessmanCursor;   // chess-set shop tile
extern int m_nBoardCursor;      // board shop tile
// The screen globals (origin, mWinSize) are in core/screen.h.

// ---- File paths (built by the read functions, never by the writers) ----
extern std::string g_strChessData;      // profile file
extern std::string g_strDayTime;        // date file
extern std::string g_strUsername;       // nickname file
extern std::string g_strGiboInfoData;   // record slot descriptions
extern std::string g_strGiboData[6];    // one record file per slot

// Every global above, and the move record, back to its start value.
void initGlobals();

// m_nCountry as a table index: any value other than 1 or 2 is English (0).
inline int countryIndex() { return (m_nCountry == 1 || m_nCountry == 2) ? m_nCountry : 0; }
