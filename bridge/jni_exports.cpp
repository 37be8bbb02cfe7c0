// The native methods of the host class: its callbacks into the game and the
// entry point of the desktop host.
#include <jni.h>

#include <string>
#include <vector>

#include "bridge/host_callbacks.h"
#include "bridge/jni_host.h"
#include "bridge/share.h"
#include "platform/director.h"

namespace {

// Reads at most kHostMessageSize bytes; a null array is an empty message.
std::size_t readMessage(JNIEnv* pEnv, jbyteArray msg, jbyte (&buf)[kHostMessageSize]) {
  if (!msg) return 0;
  jsize n = pEnv->GetArrayLength(msg);
  if (n > static_cast<jsize>(kHostMessageSize)) n = kHostMessageSize;
  if (n <= 0) return 0;
  // A copy, never pinned and never written back.
  pEnv->GetByteArrayRegion(msg, 0, n, buf);
  return static_cast<std::size_t>(n);
}

}  // namespace

#define HOST_EXPORT(name) extern "C" JNIEXPORT void JNICALL Java_com_Parnuvo_chess_zolt_Vellumor_##name

HOST_EXPORT(doneGooPlayMessage)(JNIEnv* pEnv, jclass, jbyteArray msg) {
  jbyte buf[kHostMessageSize] = {};
  std::size_t n = readMessage(pEnv, msg, buf);
  doneGooPlayMessage(reinterpret_cast<const signed char*>(buf), n);
}

HOST_EXPORT(doneGooPlayOtherScore)(JNIEnv* pEnv, jclass, jbyteArray msg, jint, jint) {
  jbyte buf[kHostMessageSize] = {};
  std::size_t n = readMessage(pEnv, msg, buf);
  doneGooPlayOtherScore(reinterpret_cast<const signed char*>(buf), n);
}

HOST_EXPORT(doneGooPlayWinLose)(JNIEnv*, jclass, jint nWin, jint nLose) { doneGooPlayWinLose(nWin, nLose); }
HOST_EXPORT(doneCountryCode)(JNIEnv*, jclass, jint nCode) { doneCountryCode(nCode); }
HOST_EXPORT(doneLanguageCode)(JNIEnv*, jclass, jint nLanguage) { doneLanguageCode(nLanguage); }
HOST_EXPORT(doneGamePause)(JNIEnv*, jclass) { doneGamePause(); }
HOST_EXPORT(doneMiddleAdLoc)(JNIEnv*, jclass, jint nLocation) { doneMiddleAdLoc(nLocation); }
HOST_EXPORT(doneFreeCharge)(JNIEnv*, jclass, jint nRings) { doneFreeCharge(nRings); }

// The desktop host's main: runs the game on the calling (Java main) thread.
extern "C" JNIEXPORT jint JNICALL Java_com_Parnuvo_chess_zolt_Vellumor_runGame(JNIEnv* pEnv, jclass,
    jobjectArray jargs) {
  std::vector<std::string> args;
  const jsize n = jargs ? pEnv->GetArrayLength(jargs) : 0;
  for (jsize i = 0; i < n; ++i) {
    auto s = static_cast<jstring>(pEnv->GetObjectArrayElement(jargs, i));
    if (!s) continue;
    if (const char* p = pEnv->GetStringUTFChars(s, nullptr)) {
      args.emplace_back(p);
      pEnv->ReleaseStringUTFChars(s, p);
    }
    pEnv->DeleteLocalRef(s);
  }
  return runGameFromHost(args);
}

// The desktop host's shutdown: the loop stops and runGame returns, so the
// game is taken down on its own thread before the JVM exits the process.
extern "C" JNIEXPORT void JNICALL Java_com_Parnuvo_chess_zolt_Vellumor_requestQuit(JNIEnv*, jclass) {
  vp::requestWindowQuit();
}

// The desktop host's stand-in for sharing: the path of the saved picture.
extern "C" JNIEXPORT jstring JNICALL Java_com_Parnuvo_chess_zolt_Vellumor_saveScreenshot(JNIEnv* pEnv, jclass) {
  const std::string path = saveShareScreenshot();
  return path.empty() ? nullptr : pEnv->NewStringUTF(path.c_str());
}
