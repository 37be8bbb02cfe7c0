#include "bridge/host_callbacks.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "bridge/game_thread.h"
#include "core/globals.h"
#include "core/savedata.h"
#include "platform/notification.h"

namespace {

// Writes the first nMax bytes of the mailbox, zero where the message is
// short. Callers raise the flag afterwards.
void copyMessage(const signed char* pMsg, std::size_t nLen, std::size_t nMax) {
  const std::size_t n = pMsg ? std::min(nLen, nMax) : 0;
  if (n > 0) std::memcpy(ex_cGooMsg, pMsg, n);
  std::memset(ex_cGooMsg + n, 0, nMax - n);
}

// The bytes go in before the flag: a reader that sees the flag with acquire
// sees the whole message.
void raiseMessageFlag() { m_bGoogleMsgAck.store(true, std::memory_order_release); }

}  // namespace

void doneGooPlayMessage(const signed char* pMsg, std::size_t nLen) {
  copyMessage(pMsg, nLen, kHostMessageSize);
  if (ex_cGooMsg[0] == 'g') ex_nGooPlay = ex_cGooMsg[1];
  raiseMessageFlag();
}

void doneGooPlayOtherScore(const signed char* pMsg, std::size_t nLen) {
  copyMessage(pMsg, nLen, 2);
  raiseMessageFlag();
}

// The plain globals below are read by the scenes without locks, so they are
// written on the game's thread too.
void doneGooPlayWinLose(int nWin, int nLose) {
  runOnGameThread([nWin, nLose] {
    ex_nUserWin = nWin;
    ex_nUserLose = nLose;
  });
}

void doneCountryCode(int nCode) {
  runOnGameThread([nCode] { m_bIsKor = nCode == 1 ? 1 : 0; });
}

void doneLanguageCode(int nLanguage) {
  runOnGameThread([nLanguage] {
    if (!m_bVib) return;
    // The profile keeps the language in one signed byte; a code it cannot
    // hold would come back as another language after a restart.
    m_nCountry = nLanguage >= -128 && nLanguage <= 127 ? nLanguage : 0;
    m_bVib = 0;
    saveData();
  });
}

// Observers run at once and touch the scenes, so the notice is posted on the
// game's thread.
void doneGamePause() {
  runOnGameThread([] { vp::NotificationCenter::getInstance()->postNotification("gameinmenu"); });
}

void doneMiddleAdLoc(int nLocation) {
  runOnGameThread([nLocation] { m_nMiddleAdLoc = nLocation; });
}

// On the game's thread, so a grant cannot interleave with a purchase.
void doneFreeCharge(int nRings) {
  runOnGameThread([nRings] {
    // A grant the int cannot hold stops at the limit instead of wrapping.
    const long long nSum = static_cast<long long>(m_nRing) + nRings;
    m_nRing = static_cast<int>(std::clamp<long long>(nSum, INT_MIN, INT_MAX));
    saveData();
    m_bChangeRing.store(true, std::memory_order_release);
  });
}
