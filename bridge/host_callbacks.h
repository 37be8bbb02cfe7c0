#pragma once
// What the game does with each callback from the host. The exported JNI
// functions forward here, and so does the driver's "host" script command, so
// both paths share one behaviour. Safe to call from any thread: the mailbox
// (messages) is written at once, everything else runs on the game's thread
// (bridge/game_thread.h), where the scenes read it.
#include <cstddef>

// Copies the first 13 bytes of the message into ex_cGooMsg (missing bytes
// are zero), takes the sign-in state from a 'g' message, then raises
// m_bGoogleMsgAck. While the mailbox holds a message no scene has taken yet
// (the flag still up), later ones wait in arrival order; a full queue drops
// the newest and says so on stderr.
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
// Messages that can wait behind the one in the mailbox. A promoting move
// alone is two back to back; the host never gets far ahead of the game.
inline constexpr std::size_t kHostMailboxDepth = 32;

// Game's thread only. Once a scene has taken the message in the mailbox
// (cleared the flag), the oldest waiting one moves in. runHandedOverWork
// calls it every frame, so the scenes see one message per tick of theirs.
void pumpHostMessages();
// Messages that have arrived and that no scene has taken yet.
std::size_t hostMessagesWaiting();
// The driver's wait-message: true once for each message of `kind` a scene
// has taken, oldest first.
bool claimTakenHostMessage(unsigned char kind);
// Forgets waiting messages and the counts of taken ones (tests, fuzzing).
void resetHostMessages();
