#include "bridge/host_callbacks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "bridge/game_thread.h"
#include "core/globals.h"
#include "core/savedata.h"
#include "platform/notification.h"

namespace {

// A message as it came, padded to the mailbox's size; `bytes` of them are
// written into the mailbox (the score callback writes only two).
struct Arrival {
  signed char msg[kHostMessageSize];
  std::size_t bytes;
};

Arrival makeArrival(const signed char* pMsg, std::size_t nLen, std::size_t nMax) {
  Arrival a{};
  const std::size_t n = pMsg ? std::min(nLen, nMax) : 0;
  if (n > 0) std::memcpy(a.msg, pMsg, n);
  a.bytes = nMax;
  return a;
}

// Game's thread only, like the scenes that read the mailbox.
struct Mailbox {
  std::array<Arrival, kHostMailboxDepth> queue{};
  std::size_t head = 0, count = 0;
  int inBox = -1;  // kind of the message in ex_cGooMsg until a scene takes it
  std::array<unsigned long, 256> taken{}, claimed{};
};
Mailbox& mailbox() {
  static Mailbox m;
  return m;
}

void enqueue(const Arrival& a) {
  Mailbox& m = mailbox();
  if (m.count == m.queue.size()) {
    std::fprintf(stderr, "vellumor: host message %d ('%c') dropped: %zu messages are waiting for the game\n", a.msg[0],
        std::isprint(static_cast<unsigned char>(a.msg[0])) ? a.msg[0] : '?', m.count);
    return;
  }
  m.queue[(m.head + m.count) % m.queue.size()] = a;
  ++m.count;
  pumpHostMessages();
}

}  // namespace

void pumpHostMessages() {
  Mailbox& m = mailbox();
  if (m_bGoogleMsgAck.load(std::memory_order_acquire)) return;
  if (m.inBox >= 0) {
    ++m.taken[static_cast<std::size_t>(m.inBox)];
    m.inBox = -1;
  }
  if (m.count == 0) return;
  const Arrival& a = m.queue[m.head];
  std::memcpy(ex_cGooMsg, a.msg, a.bytes);
  m.inBox = static_cast<unsigned char>(a.msg[0]);
  m.head = (m.head + 1) % m.queue.size();
  --m.count;
  // The bytes go in before the flag: a reader that sees the flag with
  // acquire sees the whole message.
  m_bGoogleMsgAck.store(true, std::memory_order_release);
}

std::size_t hostMessagesWaiting() {
  const Mailbox& m = mailbox();
  return m.count + (m.inBox >= 0 && m_bGoogleMsgAck.load(std::memory_order_acquire) ? 1 : 0);
}

bool claimTakenHostMessage(unsigned char kind) {
  pumpHostMessages();  // counts a message taken since the last frame
  Mailbox& m = mailbox();
  if (m.claimed[kind] >= m.taken[kind]) return false;
  ++m.claimed[kind];
  return true;
}

void resetHostMessages() { mailbox() = Mailbox(); }

void doneGooPlayMessage(const signed char* pMsg, std::size_t nLen) {
  const Arrival a = makeArrival(pMsg, nLen, kHostMessageSize);
  runOnGameThread([a] {
    if (a.msg[0] == 'g') ex_nGooPlay = a.msg[1];
    enqueue(a);
  });
}

void doneGooPlayOtherScore(const signed char* pMsg, std::size_t nLen) {
  const Arrival a = makeArrival(pMsg, nLen, 2);
  runOnGameThread([a] { enqueue(a); });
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
