#pragma once
// Cross-scene state of the whole game. Plain globals owned by the main
// thread; the host mailbox is written from the host's thread (see there).
//
// VELLUMOR_GLOBALS is the only list of them: the declarations below, the
// definitions with their start values and initGlobals (core/globals.cpp) and
// the driver's `set` names (app/globals_table.cpp) are all expanded from it.
// A new global is one line here:
//   V(type, name, start value)                     a scalar
//   A(type, name, count, start value of element i)  an array
// What the profile stores, and the range it is read back into, is the field
// table in core/savedata.cpp.
#include <atomic>
#include <string>

#include "core/career.h"
#include "engine/codes.h"

// clang-format off
#define VELLUMOR_GLOBALS(V, A) \
  /* ---- Settings and language ---- */ \
  V(int, m_nCountry, 0)                     /* language: 0 English, 1 Korean, 2 Japanese, other = English */ \
  V(float, m_fBgmVolume, 0.5f)              /* music volume 0..1, <= 0 is off */ \
  V(float, m_fEftVolume, 0.5f)              /* effect volume 0..1, <= 0 is off */ \
  V(unsigned char, m_bSnd, 1)               /* stored switch kept for the file format */ \
  V(unsigned char, m_bBgm, 1)               /* stored switch kept for the file format */ \
  V(unsigned char, m_bVib, 1)               /* 1 until the host's language callback has chosen once */ \
  V(unsigned char, m_bIsKor, 0)             /* the host reports the device's country as Korea */ \
  \
  /* ---- Profile and possessions ---- */ \
  A(char, m_cNickname, 30, 0)               /* nickname, UTF-8, always NUL-terminated */ \
  V(int, m_nMyChar, 0)                      /* portrait / character id 1..16, 0 = no profile yet */ \
  V(unsigned char, m_bFemale, 0)            /* portrait gender choice */ \
  V(int, m_nRing, 3000)                     /* ring balance */ \
  A(unsigned char, m_bChessmanBuy, 8, i == 0) /* chess sets owned; the starter set always */ \
  A(unsigned char, m_bBoardBuy, 6, i == 0)  /* boards owned; the starter board always */ \
  V(int, m_nEquipChessman, 0)               /* equipped chess set 0..7 */ \
  V(int, m_nEquipBoard, 0)                  /* equipped board 0..5 */ \
  V(int, m_nGiboSlot, 0)                    /* record notes bought 0..6 */ \
  \
  /* ---- Career and ratings ---- */ \
  V(int, m_nTournaState, kStageNone)        /* the round played next (core/career.h) */ \
  V(int, m_nTournaCurrent, kNoTournament)   /* tournament under way 0..19, or kNoTournament */ \
  A(int, m_nTournaPlayer, kBracketSlots, 0) /* bracket slots of the current tournament (character ids) */ \
  A(int, m_nChampionNum, kTournamentCount, 0) /* wins of each tournament, capped at 5 */ \
  V(int, m_nGetThropy, 0)                   /* trophies won in total */ \
  V(int, m_nTrophyCursor, 0)                /* tournament shown in the lobby carousel */ \
  A(int, m_nCharTotalWin, 17, 0)            /* wins per character id */ \
  A(int, m_nCharTotalLose, 17, 0)           /* losses per character id */ \
  A(int, m_nCharElo, 17, 1000)              /* rating per character id */ \
  \
  /* ---- Daily check and one-time prompts ---- */ \
  A(char, m_cDayCheckTime, 5, 0)            /* "MMDD" of the last start plus NUL */ \
  V(unsigned char, m_bDayCheck, 0)          /* a new day began at this start; cleared when the reward is taken */ \
  V(signed char, m_cMoreGame, 0)            /* start counter, capped at 5 */ \
  V(unsigned char, m_bGoogleView1, 0)       /* sign-in hint shown before a tournament */ \
  V(unsigned char, m_bGoogleView2, 0)       /* sign-in hint shown before VS mode */ \
  V(unsigned char, m_bGoogleView3, 0)       /* sign-in hint shown before practice */ \
  \
  /* ---- Navigation between scenes (return codes: ReturnScene in core/scenes.h) ---- */ \
  V(int, m_nSelectedMenu, 0)                /* last title entry; its first four are the modes (core/match_mode.h) */ \
  V(int, m_nShopOldScene, 0)                /* where the shops return */ \
  V(int, m_nSettingOldState, 0)             /* where the settings return */ \
  V(int, m_nHelpOldState, 0)                /* where the help pages return */ \
  V(int, m_nReplayOldScene, 0)              /* kReturnMatch: the record list was opened from a finished match */ \
  V(unsigned char, ex_bInitGame, 1)         /* 1: the next match starts a new game, 0: rebuild from the record */ \
  V(unsigned char, m_bGameInMenu, 0)        /* the match opened help, settings or a shop from its menu */ \
  V(unsigned char, ex_bIsGameScene, 0)      /* a match scene was built since the last title */ \
  V(unsigned char, ex_bCall, 0)             /* the game came back from the background */ \
  \
  /* ---- Match set-up handed to the match scene ---- */ \
  V(int, m_nEnemyChar, 0)                   /* opponent character id 1..16 */ \
  V(int, m_nSelectedStone, 0)               /* side chosen in practice */ \
  V(int, m_nPracticeDiff, 0)                /* practice difficulty */ \
  V(int, m_nGameTime, 0)                    /* main match clock */ \
  V(int, m_nGameSecondTime, 0)              /* per-move match clock */ \
  \
  /* ---- The match on the board (set by the match, read by the record viewer and the result) ---- */ \
  V(int, m_uStone, kWhite)                  /* bottom colour */ \
  V(int, m_eStone, kBlack)                  /* top colour */ \
  V(int, m_nFirst, 1)                       /* 1 the bottom side moves first, 2 the top side */ \
  V(int, m_curturn, 1)                      /* side to move: 1 bottom, 2 top */ \
  V(unsigned char, m_bPtop, 0)              /* the top side is a second person (VS mode) */ \
  V(int, m_nDiff, 0)                        /* difficulty 0..4 of the computer */ \
  V(int, m_nWin, 0)                         /* winner for the result popup */ \
  V(int, m_curstone, 0)                     /* colour whose turn is shown */ \
  A(int, m_aCatched, kPieceCodes, 0)        /* captured pieces per piece code */ \
  \
  /* ---- Host mailbox (written by the host callbacks, maybe on the host's thread) ---- */ \
  /* Writers store the message bytes first, then the flag with release; readers */ \
  /* load the flag with acquire before they read the bytes. */ \
  A(signed char, ex_cGooMsg, 13, 0)         /* last message from the online service */ \
  V(std::atomic<bool>, m_bGoogleMsgAck, false) /* a message has arrived and is unhandled */ \
  V(int, ex_nGooPlay, 0)                    /* sign-in state, 1 = signed in */ \
  V(int, ex_nMyPiece, 0)                    /* local colour of an online match (0 / 6) */ \
  V(int, ex_nUserWin, 0)                    /* online wins as the service counts them */ \
  V(int, ex_nUserLose, 0)                   /* online losses as the service counts them */ \
  V(int, m_nMiddleAdLoc, 0)                 /* > 0 when the middle advert can be shown */ \
  V(std::atomic<bool>, m_bChangeRing, false) /* the ring balance changed behind the scene's back */ \
  \
  /* ---- Cursors ---- */ \
  V(int, m_nReplayCursor, 0)                /* record slot chosen in the record list */ \
  V(int, m_nChessmanCursor, 0)              /* chess-set shop tile */ \
  V(int, m_nBoardCursor, 0)                 /* board shop tile */ \
  \
  /* ---- File paths (built by the read functions, never by the writers) ---- */ \
  V(std::string, g_strChessData, "")        /* profile file */ \
  V(std::string, g_strDayTime, "")          /* date file */ \
  V(std::string, g_strUsername, "")         /* nickname file */ \
  V(std::string, g_strGiboInfoData, "")     /* record slot descriptions */ \
  A(std::string, g_strGiboData, 6, "")      /* one record file per slot */
// clang-format on
// Game state outside the list, and why:
// - origin, mWinSize, mRingNum (core/screen.h) and the move record with its
//   slots (core/gibo.h): kept beside their code, reset by initGlobals too.
// - mChess (engine/mchess.h): the engine's board, below this library; the
//   match and the record viewer set it up (init_ready) before each game. Its
//   one holder at a time is kept in match/engine_hold.h.
// - The match scene's selection, highlights and clock text (m_nX ... m_msize,
//   m_moveX ..., g_strTime in match/chess_game.h): that scene's alone, set
//   up as each match starts. The worker's hand-over is each match's own
//   (match/search_hand_over.h).
// - ex_bGiboUnreadable (records/viewer_request.h): from the record list to
//   the viewer only.
// Not game state, set once at start-up: the scene table (core/scenes.cpp),
// the bridge's JVM handles, the platform's singletons.

#define VELLUMOR_DECLARE_SCALAR(type, name, start) extern type name;
#define VELLUMOR_DECLARE_ARRAY(type, name, count, start) extern type name[count];
VELLUMOR_GLOBALS(VELLUMOR_DECLARE_SCALAR, VELLUMOR_DECLARE_ARRAY)
#undef VELLUMOR_DECLARE_SCALAR
#undef VELLUMOR_DECLARE_ARRAY

// Every global above, the screen globals and the move record back to their
// start values.
void initGlobals();

// m_nCountry as a table index: any value other than 1 or 2 is English (0).
inline int countryIndex() { return (m_nCountry == 1 || m_nCountry == 2) ? m_nCountry : 0; }
