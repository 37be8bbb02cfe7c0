// Native half of the JVM checks (tests/bridge/java/check/Probe.java):
// drives the game's host calls and shows the globals the callbacks wrote.
#include <jni.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bridge/game_thread.h"
#include "bridge/host.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/savedata.h"
#include "platform/director.h"
#include "platform/notification.h"

namespace {
std::atomic<int> g_taken{0};
JavaVM* g_pVm = nullptr;

// Every host call of the table, in table order, with arguments that show
// their order and range.
const std::vector<std::pair<std::string, std::function<void()>>>& hostCalls() {
  static const std::vector<std::pair<std::string, std::function<void()>>> calls = {
      {"doAdView", [] { doAdView(true); }},
      {"doAdView(false)", [] { doAdView(false); }},
      {"doViewBanner", [] { doViewBanner(); }},
      {"doFullAdView", [] { doFullAdView(3); }},
      {"doHome", [] { doHome(); }},
      {"doShare", [] { doShare(); }},
      {"doGooPlayLogIn", [] { doGooPlayLogIn(); }},
      {"doGooPlayLogOut", [] { doGooPlayLogOut(); }},
      {"doLeaderboards", [] { doLeaderboards(); }},
      {"doAchievement", [] { doAchievement(); }},
      {"doSelectPlayers", [] { doSelectPlayers(); }},
      {"doInvitationInbox", [] { doInvitationInbox(); }},
      {"doMultiPlayRoomEnter", [] { doMultiPlayRoomEnter(); }},
      {"doBroadCastStart", [] { doBroadCastStart(); }},
      {"doPieceMove", [] { doPieceMove(7, 6, -5, 10); }},
      {"doPromotion", [] { doPromotion(3); }},
      {"doReMutlPlayStart", [] { doReMutlPlayStart(); }},
      {"doMutiPlayResult",
          [] {
            doMutiPlayResult(101, -102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 2147483647, true, false,
                true);
          }},
      {"doMutlPlayEnd", [] { doMutlPlayEnd(); }},
      {"doMultiPlayDelayEnd", [] { doMultiPlayDelayEnd(); }},
  };
  return calls;
}

int pendingAfter(JNIEnv* pEnv, const std::function<void()>& call) {
  call();
  if (!pEnv->ExceptionCheck()) return 0;
  pEnv->ExceptionClear();
  return 1;
}
}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* pVm, void*) {
  g_pVm = pVm;
  return JNI_VERSION_1_6;
}

#define PROBE(ret, name) extern "C" JNIEXPORT ret JNICALL Java_Probe_##name

PROBE(void, reset)(JNIEnv* pEnv, jclass, jstring dir) {
  const char* p = pEnv->GetStringUTFChars(dir, nullptr);
  setWritablePath(p);
  pEnv->ReleaseStringUTFChars(dir, p);
  initGlobals();
  loadData();        // no file yet: defaults stay, the save path is set
  markGameThread();  // the JVM's main thread runs the game here
}

PROBE(jint, callEveryHostMethod)(JNIEnv* pEnv, jclass) {
  int n = 0;
  for (const auto& [name, call] : hostCalls()) n += pendingAfter(pEnv, call);
  return n;
}

PROBE(jint, call)(JNIEnv* pEnv, jclass, jstring jname) {
  const char* p = pEnv->GetStringUTFChars(jname, nullptr);
  const std::string name = p ? p : "";
  if (p) pEnv->ReleaseStringUTFChars(jname, p);
  for (const auto& [n, call] : hostCalls())
    if (n == name) return pendingAfter(pEnv, call);
  return -1;
}

PROBE(jint, callMiddleAdView)(JNIEnv* pEnv, jclass, jboolean show) {
  return pendingAfter(pEnv, [show] { doMiddleAdView(show == JNI_TRUE); });
}

PROBE(jintArray, globals)(JNIEnv* pEnv, jclass) {
  jint v[23];
  for (int i = 0; i < 13; ++i) v[i] = ex_cGooMsg[i];
  v[13] = m_bGoogleMsgAck.load(std::memory_order_acquire);
  v[14] = ex_nGooPlay;
  v[15] = ex_nUserWin;
  v[16] = ex_nUserLose;
  v[17] = m_nMiddleAdLoc;
  v[18] = m_bIsKor;
  v[19] = m_bChangeRing.load(std::memory_order_acquire);
  v[20] = m_nCountry;
  v[21] = m_bVib;
  v[22] = m_nRing;
  jintArray a = pEnv->NewIntArray(23);
  if (a) pEnv->SetIntArrayRegion(a, 0, 23, v);
  return a;
}

PROBE(jboolean, reloadProfile)(JNIEnv*, jclass) {
  initGlobals();
  return loadData() == 1 ? JNI_TRUE : JNI_FALSE;
}

PROBE(jint, pauseNotices)(JNIEnv*, jclass) {
  const auto& posted = vp::NotificationCenter::getInstance()->postedLog();
  return static_cast<jint>(std::count(posted.begin(), posted.end(), "gameinmenu"));
}

// The game's side of one message: work handed to the game's thread first,
// then the mailbox taken as the scenes take it; null when none is waiting.
PROBE(jbyteArray, takeMessage)(JNIEnv* pEnv, jclass) {
  runHandedOverWork();
  if (!m_bGoogleMsgAck.load(std::memory_order_acquire)) return nullptr;
  m_bGoogleMsgAck.store(false, std::memory_order_relaxed);
  jbyteArray a = pEnv->NewByteArray(13);
  if (a) pEnv->SetByteArrayRegion(a, 0, 13, reinterpret_cast<const jbyte*>(ex_cGooMsg));
  return a;
}

PROBE(jint, taken)(JNIEnv*, jclass) { return g_taken.load(std::memory_order_acquire); }

// The consumer as the game's loop and timers are written: each frame what
// the host's thread handed over, then flag first (acquire), clear it, then
// the bytes. The host thread does not wait for the game.
PROBE(jint, pollMessages)(JNIEnv*, jclass, jint count) {
  int bad = 0;
  for (int i = 0; i < count;) {
    runHandedOverWork();
    if (!m_bGoogleMsgAck.load(std::memory_order_acquire)) continue;
    m_bGoogleMsgAck.store(false, std::memory_order_relaxed);
    signed char got[13];
    std::memcpy(got, ex_cGooMsg, sizeof got);
    for (int b = 1; b < 13; ++b)
      if (got[0] != 'm' || got[b] != static_cast<signed char>((i * 7 + b) & 0x7f)) ++bad;
    ++i;
    g_taken.store(i, std::memory_order_release);
  }
  return bad;
}

// A host call from a thread the JVM has never seen: the bridge attaches it,
// and the thread detaches when it ends.
PROBE(jint, callFromNativeThread)(JNIEnv*, jclass) {
  int pending = 0;
  std::thread t([&pending] {
    doPieceMove(1, 2, 3, 4);
    JNIEnv* pEnv = nullptr;
    // The attached thread must see no pending exception either.
    if (g_pVm && g_pVm->GetEnv(reinterpret_cast<void**>(&pEnv), JNI_VERSION_1_6) == JNI_OK)
      pending = pEnv->ExceptionCheck() ? 1 : 0;
    else pending = -1;  // not attached
  });
  t.join();
  return pending;
}

namespace {
std::atomic<bool> g_hostFinished{false};
}

PROBE(void, hostFinished)(JNIEnv*, jclass) { g_hostFinished.store(true, std::memory_order_release); }

// The game loop on this (the game's) thread while a host thread sends ring
// grants, pauses and the language: every frame buys something for one ring
// as the shops do, and counts the pause notices and the thread they reach
// the scenes on. Returns {purchases, notices on this thread, elsewhere}.
PROBE(jintArray, playWhileHostCalls)(JNIEnv* pEnv, jclass) {
  vp::Director* director = vp::Director::getInstance();
  director->setFrameStartHook(runHandedOverWork);
  const std::thread::id self = std::this_thread::get_id();
  std::atomic<int> here{0}, elsewhere{0};
  struct Listener : vp::Ref {
  } listener;
  auto* nc = vp::NotificationCenter::getInstance();
  nc->addObserver(
      &listener, [&](vp::Ref*) { (std::this_thread::get_id() == self ? here : elsewhere)++; }, "gameinmenu");
  int purchases = 0;
  // One frame more once the host is done, for what it queued last.
  for (bool last = false; !last;) {
    last = g_hostFinished.load(std::memory_order_acquire);
    director->mainLoop(static_cast<float>(director->getAnimationInterval()));
    if (m_nRing >= 1) {
      m_nRing -= 1;
      saveData();
      ++purchases;
    }
  }
  nc->removeObserver(&listener, "gameinmenu");
  director->setFrameStartHook(nullptr);
  jint v[3] = {purchases, here.load(), elsewhere.load()};
  jintArray a = pEnv->NewIntArray(3);
  if (a) pEnv->SetIntArrayRegion(a, 0, 3, v);
  return a;
}
