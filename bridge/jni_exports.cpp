// The native methods of the host class: its callbacks into the game and the
// entry point of the desktop host.
#include <jni.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bridge/host.h"
#include "bridge/host_callbacks.h"
#include "bridge/jni_host.h"
#include "bridge/share.h"
#include "core/paths.h"
#include "core/safe_file.h"
#include "platform/director.h"

namespace {

HostGameMain g_gameMain = nullptr;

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

void registerHostGameMain(HostGameMain main) { g_gameMain = main; }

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
  if (!g_gameMain) {
    std::fprintf(stderr, "vellumor: this library holds no game to run\n");
    return 1;
  }
  return g_gameMain(args);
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

// The desktop host's count of new matches, for its ring grant.
extern "C" JNIEXPORT jint JNICALL Java_com_Parnuvo_chess_zolt_Vellumor_matchesBegun(JNIEnv*, jclass) {
  return matchesBegun();
}

namespace {

// The host keeps its own small files beside the player's, under plain names
// of its choosing: nothing that could leave the folder.
constexpr std::size_t kHostFileMax = 4096;

std::string hostFilePath(JNIEnv* pEnv, jstring jname) {
  if (!jname) return {};
  const char* p = pEnv->GetStringUTFChars(jname, nullptr);
  if (!p) return {};
  std::string name = p;
  pEnv->ReleaseStringUTFChars(jname, p);
  const bool plain = !name.empty() && name.size() < 64 && name[0] != '.' &&
                     name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-_") == std::string::npos;
  return plain ? writableFile(name.c_str()) : std::string();
}

}  // namespace

// A host file read through the game's own reader (at most 4 KiB); null
// when it is missing, unreadable or no data folder is set yet.
extern "C" JNIEXPORT jbyteArray JNICALL Java_com_Parnuvo_chess_zolt_Vellumor_readDataFile(JNIEnv* pEnv, jclass,
    jstring jname) {
  const std::string path = hostFilePath(pEnv, jname);
  if (path.empty()) return nullptr;
  char buf[kHostFileMax];
  const FileRead r = readPlayerFile(path, buf, sizeof buf);
  if (r.state != FileState::Read) return nullptr;
  jbyteArray a = pEnv->NewByteArray(static_cast<jsize>(r.size));
  if (a) pEnv->SetByteArrayRegion(a, 0, static_cast<jsize>(r.size), reinterpret_cast<const jbyte*>(buf));
  return a;
}

// Replaced whole or not at all, as the game's own files are.
extern "C" JNIEXPORT jboolean JNICALL Java_com_Parnuvo_chess_zolt_Vellumor_writeDataFile(JNIEnv* pEnv, jclass,
    jstring jname, jbyteArray data) {
  const std::string path = hostFilePath(pEnv, jname);
  if (path.empty() || !data) return JNI_FALSE;
  const jsize n = pEnv->GetArrayLength(data);
  if (n < 0 || static_cast<std::size_t>(n) > kHostFileMax) return JNI_FALSE;
  char buf[kHostFileMax];
  pEnv->GetByteArrayRegion(data, 0, n, reinterpret_cast<jbyte*>(buf));
  return writeFileAtomic(path, buf, static_cast<std::size_t>(n)) ? JNI_TRUE : JNI_FALSE;
}
