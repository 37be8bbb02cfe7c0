// The game's calls into the Java host, and the host-call log.
#include "bridge/host.h"

#include <jni.h>

#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>

#include "bridge/host_log.h"
#include "bridge/jni_host.h"
#include "core/globals.h"

namespace {

constexpr const char* kHostClass = "com/Parnuvo/chess/zolt/Vellumor";

// Set by JNI_OnLoad; while it is null, host calls are still logged but go no further.
JavaVM* g_pVm = nullptr;
jclass g_hostClass = nullptr;  // global reference, or null when not found

std::atomic<int> g_nMatchesBegun{0};

// Guards g_pLog, so the file cannot be closed or replaced in the middle of a line.
std::mutex g_logMutex;
std::FILE* g_pLog = nullptr;

// A native thread that had to be attached stays attached until it ends; the
// VM is told when it goes.
struct ThreadAttachment {
  // Set only when currentEnv did the attaching, so a thread that Java itself started is not
  // detached here.
  bool bAttached = false;
  ~ThreadAttachment() {
    if (bAttached && g_pVm) g_pVm->DetachCurrentThread();
  }
};
thread_local ThreadAttachment t_attachment;

JNIEnv* currentEnv() {
  if (!g_pVm) return nullptr;
  void* pEnv = nullptr;
  jint rc = g_pVm->GetEnv(&pEnv, JNI_VERSION_1_6);
  if (rc == JNI_OK) return static_cast<JNIEnv*>(pEnv);
  // Any other result, such as an unsupported JNI version, cannot be cured by attaching.
  if (rc != JNI_EDETACHED) return nullptr;
  // Daemon, so that a game thread never keeps the VM from shutting down.
  if (g_pVm->AttachCurrentThreadAsDaemon(&pEnv, nullptr) != JNI_OK) return nullptr;
  t_attachment.bAttached = true;
  return static_cast<JNIEnv*>(pEnv);
}

// FindClass sees the application's classes only from a thread that runs
// Java code with the application's class loader.
jclass findHostClass(JNIEnv* pEnv) {
  jclass local = pEnv->FindClass(kHostClass);
  if (!local) {
    // A failed FindClass leaves an exception pending, which has to go before further JNI calls.
    pEnv->ExceptionClear();
    return nullptr;
  }
  // A local reference dies when the native call returns, so the class kept for later calls needs a
  // global one.
  auto global = static_cast<jclass>(pEnv->NewGlobalRef(local));
  pEnv->DeleteLocalRef(local);
  return global;
}

// The type letter must agree with the matching letter of the JNI signature, because it picks which
// jvalue member is filled.
struct Arg {
  char type;  // 'I' or 'Z'
  int value;
};

void writeLog(const char* pName, std::initializer_list<Arg> args) {
  std::lock_guard lock(g_logMutex);
  if (!g_pLog) return;
  std::fputs(pName, g_pLog);
  for (const Arg& a : args) std::fprintf(g_pLog, " %d", a.type == 'Z' ? (a.value ? 1 : 0) : a.value);
  std::fputc('\n', g_pLog);
  // Flushed line by line, so another process can follow the log and a crash loses no finished
  // line.
  std::fflush(g_pLog);
}

void callHost(const char* pName, const char* pSig, std::initializer_list<Arg> args) {
  // Logged before the VM is looked for, so the log shows what the game asked for even where no
  // host can answer.
  writeLog(pName, args);
  JNIEnv* pEnv = currentEnv();
  if (!pEnv) return;
  // Tries again if JNI_OnLoad did not find the class; a success is kept for later calls.
  if (!g_hostClass) g_hostClass = findHostClass(pEnv);
  if (!g_hostClass) return;
  jmethodID method = pEnv->GetStaticMethodID(g_hostClass, pName, pSig);
  if (!method) {
    pEnv->ExceptionClear();  // NoSuchMethodError
    return;
  }
  // Sixteen is exactly what the longest call, doMutiPlayResult, needs: 13 numbers and 3 flags. A
  // longer list would be cut off here, so a wider signature needs a larger array.
  jvalue values[16];
  std::size_t n = 0;
  for (const Arg& a : args) {
    if (n == std::size(values)) break;
    // jvalue is a union, and a flag occupies only its one-byte member.
    if (a.type == 'Z') values[n].z = a.value ? JNI_TRUE : JNI_FALSE;
    else values[n].i = a.value;
    ++n;
  }
  // This form returns nothing, so each signature passed in must end in V.
  pEnv->CallStaticVoidMethodA(g_hostClass, method, values);
  // A host method that throws must not leave the exception pending in the
  // game's thread, where the next JNI call would be undefined.
  if (pEnv->ExceptionCheck()) pEnv->ExceptionClear();
}

}  // namespace

// The VM calls this while loading the library, a moment when FindClass can see the application's
// classes. A missing host class does not fail the load; callHost then looks again.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* pVm, void*) {
  g_pVm = pVm;
  JNIEnv* pEnv = nullptr;
  if (pVm->GetEnv(reinterpret_cast<void**>(&pEnv), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  g_hostClass = findHostClass(pEnv);
  return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* pVm, void*) {
  JNIEnv* pEnv = nullptr;
  if (g_hostClass && pVm->GetEnv(reinterpret_cast<void**>(&pEnv), JNI_VERSION_1_6) == JNI_OK)
    pEnv->DeleteGlobalRef(g_hostClass);
  // Cleared even when the reference could not be deleted, so later host calls stop early and
  // threads ending afterwards skip the detach.
  g_hostClass = nullptr;
  g_pVm = nullptr;
}

bool hostVmPresent() { return g_pVm != nullptr; }

// The old log is closed first, and opening empties an existing file. An empty path turns logging
// off and counts as success; if opening fails, logging is off too and the result is false.
bool setHostLog(const std::string& path) {
  std::lock_guard lock(g_logMutex);
  if (g_pLog) std::fclose(g_pLog);
  g_pLog = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
  return path.empty() || g_pLog != nullptr;
}

void doAdView(bool bShow) { callHost("doAdView", "(Z)V", {{'Z', bShow}}); }
void doViewBanner() { callHost("doViewBanner", "()V", {}); }
void doMiddleAdView(bool bShow) {
  // With no location the call leaves no line in the log either.
  if (m_nMiddleAdLoc > 0) callHost("doMiddleAdView", "(Z)V", {{'Z', bShow}});
}
// The log therefore reads "doFullAdView 40" whatever the caller passed.
void doFullAdView(int) { callHost("doFullAdView", "(I)V", {{'I', 40}}); }
void doHome() { callHost("doHome", "()V", {}); }
void doShare() { callHost("doShare", "()V", {}); }
void doGooPlayLogIn() { callHost("doGooPlayLogIn", "()V", {}); }
void doGooPlayLogOut() { callHost("doGooPlayLogOut", "()V", {}); }
void doLeaderboards() { callHost("doLeaderboards", "()V", {}); }
void doAchievement() { callHost("doAchievement", "()V", {}); }
void doSelectPlayers() { callHost("doSelectPlayers", "()V", {}); }
void doInvitationInbox() { callHost("doInvitationInbox", "()V", {}); }
void doMultiPlayRoomEnter() { callHost("doMultiPlayRoomEnter", "()V", {}); }
void doBroadCastStart() { callHost("doBroadCastStart", "()V", {}); }
void doPieceMove(int nFromX, int nFromY, int nToX, int nToY) {
  callHost("doPieceMove", "(IIII)V", {{'I', nFromX}, {'I', nFromY}, {'I', nToX}, {'I', nToY}});
}
void doPromotion(int nKind) { callHost("doPromotion", "(I)V", {{'I', nKind}}); }
void doReMutlPlayStart() { callHost("doReMutlPlayStart", "()V", {}); }
void doMutiPlayResult(int nWin, int nLose, int nCheck, int nPawn, int nKnight, int nBishop, int nRook, int nQueen,
    int nEnpassant, int nCastle, int nPromote, int nStale, int nDraw, bool bAllTaken, bool bAllLost, bool bQuickWin) {
  // Arguments are matched by position alone: thirteen I, then three Z. Swapping two counts would
  // still run and report wrong figures.
  callHost("doMutiPlayResult", "(IIIIIIIIIIIIIZZZ)V",
      {{'I', nWin}, {'I', nLose}, {'I', nCheck}, {'I', nPawn}, {'I', nKnight}, {'I', nBishop}, {'I', nRook},
          {'I', nQueen}, {'I', nEnpassant}, {'I', nCastle}, {'I', nPromote}, {'I', nStale}, {'I', nDraw},
          {'Z', bAllTaken}, {'Z', bAllLost}, {'Z', bQuickWin}});
}
void doMutlPlayEnd() { callHost("doMutlPlayEnd", "()V", {}); }
void doMultiPlayDelayEnd() { callHost("doMultiPlayDelayEnd", "()V", {}); }

// Relaxed order is enough because the count stands alone and no other data is published through
// it.
void noteMatchBegun() { g_nMatchesBegun.fetch_add(1, std::memory_order_relaxed); }
int matchesBegun() { return g_nMatchesBegun.load(std::memory_order_relaxed); }
