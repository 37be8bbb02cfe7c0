// Any sequence of the host's callbacks through the exported JNI functions,
// with byte arrays of any length (or none), some sent from another thread.
// The bridge never asks the JVM for bytes outside an array, the mailbox
// holds exactly the message's first bytes, and what the callbacks save
// loads back.
//
// Input: operations, one byte each followed by their arguments (missing
// bytes read as zero); bit 7 of an operation sends it from another thread.
#include <jni.h>

#include <climits>
#include <cstring>
#include <thread>

#include "bridge/game_thread.h"
#include "bridge/host_callbacks.h"
#include "core/savedata.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "platform/notification.h"

#define HOST_EXPORT(name) extern "C" JNIEXPORT void JNICALL Java_com_Parnuvo_chess_zolt_Vellumor_##name
HOST_EXPORT(doneGooPlayMessage)(JNIEnv*, jclass, jbyteArray);
HOST_EXPORT(doneGooPlayOtherScore)(JNIEnv*, jclass, jbyteArray, jint, jint);
HOST_EXPORT(doneGooPlayWinLose)(JNIEnv*, jclass, jint, jint);
HOST_EXPORT(doneCountryCode)(JNIEnv*, jclass, jint);
HOST_EXPORT(doneLanguageCode)(JNIEnv*, jclass, jint);
HOST_EXPORT(doneGamePause)(JNIEnv*, jclass);
HOST_EXPORT(doneMiddleAdLoc)(JNIEnv*, jclass, jint);
HOST_EXPORT(doneFreeCharge)(JNIEnv*, jclass, jint);

namespace {

// A Java byte[] as the bridge sees it through the JNI table.
struct FakeArray {
  jbyte bytes[64];
  jsize length;
};

jsize JNICALL arrayLength(JNIEnv*, jarray a) { return reinterpret_cast<FakeArray*>(a)->length; }

void JNICALL byteRegion(JNIEnv*, jbyteArray a, jsize start, jsize len, jbyte* buf) {
  const auto* f = reinterpret_cast<FakeArray*>(a);
  // A JVM throws here and copies nothing.
  FUZZ_CHECK(start >= 0 && len >= 0 && start <= f->length && len <= f->length - start);
  std::memcpy(buf, f->bytes + start, static_cast<size_t>(len));
}

JNIEnv* fakeEnv() {
  static JNINativeInterface_ table = [] {
    JNINativeInterface_ t;
    std::memset(&t, 0, sizeof t);  // any other call crashes, and is found
    t.GetArrayLength = arrayLength;
    t.GetByteArrayRegion = byteRegion;
    return t;
  }();
  static JNIEnv env = [] {
    JNIEnv e;
    e.functions = &table;
    return e;
  }();
  return &env;
}

struct Input : FuzzInput {
  // An array of 0..63 bytes, or none (length byte 255).
  jbyteArray array(FakeArray& a) {
    const uint8_t n = byte();
    if (n == 255) return nullptr;
    a.length = n % 64;
    for (jsize i = 0; i < a.length; ++i) a.bytes[i] = static_cast<jbyte>(byte());
    return reinterpret_cast<jbyteArray>(&a);
  }
};

void checkMailbox(const FakeArray& a, bool given, size_t upTo) {
  for (size_t i = 0; i < upTo; ++i) {
    const signed char want = given && static_cast<jsize>(i) < a.length ? a.bytes[i] : 0;
    FUZZ_CHECK(ex_cGooMsg[i] == want);
  }
  FUZZ_CHECK(m_bGoogleMsgAck.load());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    markGameThread();
    return true;
  }();
  (void)once;
  startFresh();
  loadData();                                               // builds the profile's path; no file is there
  vp::NotificationCenter::getInstance()->clearPostedLog();  // grows with every pause
  JNIEnv* env = fakeEnv();
  Input in{{data, size}};
  for (int steps = 0; steps < 200 && !in.done(); ++steps) {
    const uint8_t op = in.byte();
    const int32_t a1 = in.int32(), a2 = in.int32();
    FakeArray arr{};
    jbyteArray array = nullptr;
    if (op % 9 <= 1) array = in.array(arr);
    auto send = [&] {
      switch (op % 9) {
        case 0: Java_com_Parnuvo_chess_zolt_Vellumor_doneGooPlayMessage(env, nullptr, array); break;
        case 1: Java_com_Parnuvo_chess_zolt_Vellumor_doneGooPlayOtherScore(env, nullptr, array, a1, a2); break;
        case 2: Java_com_Parnuvo_chess_zolt_Vellumor_doneGooPlayWinLose(env, nullptr, a1, a2); break;
        case 3: Java_com_Parnuvo_chess_zolt_Vellumor_doneCountryCode(env, nullptr, a1); break;
        case 4: Java_com_Parnuvo_chess_zolt_Vellumor_doneLanguageCode(env, nullptr, a1); break;
        case 5: Java_com_Parnuvo_chess_zolt_Vellumor_doneGamePause(env, nullptr); break;
        case 6: Java_com_Parnuvo_chess_zolt_Vellumor_doneMiddleAdLoc(env, nullptr, a1); break;
        case 7: Java_com_Parnuvo_chess_zolt_Vellumor_doneFreeCharge(env, nullptr, a1); break;
        default: runHandedOverWork(); break;
      }
    };
    if (op & 0x80) {
      std::thread(send).join();
      // A message from the host's thread reaches the mailbox on the game's.
      if (op % 9 <= 1) runHandedOverWork();
    } else {
      send();
    }
    switch (op % 9) {
      case 0:
        checkMailbox(arr, array != nullptr, kHostMessageSize);
        if (ex_cGooMsg[0] == 'g') FUZZ_CHECK(ex_nGooPlay == ex_cGooMsg[1]);
        break;
      case 1: checkMailbox(arr, array != nullptr, 2); break;
      case 2:
        if (!(op & 0x80)) FUZZ_CHECK(ex_nUserWin == a1 && ex_nUserLose == a2);
        break;
      case 3:
        if (!(op & 0x80)) FUZZ_CHECK(m_bIsKor == (a1 == 1 ? 1 : 0));
        break;
      default: break;
    }
    m_bGoogleMsgAck.store(false);
  }
  runHandedOverWork();
  // The language fits the profile's byte, and what was saved reads back.
  FUZZ_CHECK(m_nCountry >= -128 && m_nCountry <= 127);
  const int ring = m_nRing, country = m_nCountry;
  const unsigned char vib = m_bVib;
  if (saveData() == 1) {
    initGlobals();
    FUZZ_CHECK(loadData() == 1);
    FUZZ_CHECK(m_nRing == ring && m_nCountry == country && m_bVib == vib);
  }
  return 0;
}
