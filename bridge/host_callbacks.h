#pragma once
// What the game does with each callback from the host. The exported JNI
// functions forward here, and so does the driver's "host" script command, so
// both paths share one behaviour. Safe to call from any thread: the mailbox
// (messages) is written at once, everything else runs on the game's thread
// (bridge/game_thread.h), where the scenes read it.
#include <cstddef>

// Copies the first 13 bytes of the message into ex_cGooMsg (missing bytes
// are zero), takes the sign-in state from a 'g' message, then raises
// m_bGoogleMsgAck. A message not yet taken is replaced.
void doneGooPlayMessage(const signed char* pMsg, std::size_t nLen);
// Bytes 0 and 1 only; the rest of the mailbox keeps its bytes.
void doneGooPlayOtherScore(const signed char* pMsg, std::size_t nLen);
void doneGooPlayWinLose(int nWin, int nLose);
void doneCountryCode(int nCode);
// Only the first time ever (m_bVib set): the player's own choice stands. A
// code that does not fit the profile's byte is taken as English.
void doneLanguageCode(int nLanguage);
void doneGamePause();
void doneMiddleAdLoc(int nLocation);
void doneFreeCharge(int nRings);

// Size of the host message buffer.
inline constexpr std::size_t kHostMessageSize = 13;
