/*
 * Turns a test script's words into direct calls of the host callbacks, and waits for messages
 * coming the other way. runHostCommand picks the callback by the first word, parses its arguments
 * into local storage and calls it last. runWaitMessage loops over handed-over work, a claim
 * attempt, the deadline and then a frame or a short sleep.
 */
#include "bridge/host_command.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <thread>

#include "bridge/game_thread.h"
#include "bridge/host_callbacks.h"
#include "platform/director.h"

namespace {

// The whole word must be one decimal number, so "12x" fails because parsing stops before the end.
// out is written only on success.
bool parseInt(const std::string& s, long long lo, long long hi, int& out) {
  long long v = 0;
  const char* pEnd = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), pEnd, v);
  if (s.empty() || ec != std::errc() || p != pEnd || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// A lone digit is a number, not a character: "7" gives 7, while "a" gives 97 where letters are
// allowed.
bool parseByte(const std::string& s, bool bLetterOk, signed char& out) {
  int v = 0;
  if (bLetterOk && s.size() == 1 && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z'))) {
    v = s[0];
  } else if (!parseInt(s, -128, 255, v)) {
    return false;
  }
  // Both spellings of a byte meet here: 200 and -56 are each stored as -56.
  out = static_cast<signed char>(static_cast<unsigned char>(v & 0xff));
  return true;
}

}  // namespace

bool runHostCommand(const std::vector<std::string>& words, std::string& error) {
  if (words.empty()) {
    error = "missing callback name";
    return false;
  }
  const std::string& what = words[0];
  const std::size_t nArgs = words.size() - 1;
  auto fail = [&](const std::string& why) {
    error = what + ": " + why;
    return false;
  };

  if (what == "message" || what == "other-score") {
    const bool bMessage = what == "message";
    if (bMessage ? nArgs == 0 : nArgs != 2) return fail(bMessage ? "needs at least one byte" : "needs two bytes");
    // Longer messages are cut by the callback, as the host's would be.
    std::vector<signed char> buf(nArgs);
    for (std::size_t i = 0; i < nArgs; ++i)
      if (!parseByte(words[i + 1], i == 0, buf[i])) return fail("bad byte '" + words[i + 1] + "'");
    if (bMessage) doneGooPlayMessage(buf.data(), nArgs);
    else doneGooPlayOtherScore(buf.data(), nArgs);
    return true;
  }
  if (what == "pause") {
    if (nArgs != 0) return fail("takes no arguments");
    doneGamePause();
    return true;
  }
  // Unknown names also get 1 here, but they fail below before the count is checked.
  const std::size_t nWant = what == "winlose" ? 2 : 1;
  void (*one)(int) = nullptr;
  if (what == "country") one = doneCountryCode;
  else if (what == "language") one = doneLanguageCode;
  else if (what == "middle-ad") one = doneMiddleAdLoc;
  else if (what == "free-charge") one = doneFreeCharge;
  else if (what != "winlose") return fail("unknown callback");
  if (nArgs != nWant) return fail(nWant == 2 ? "needs two numbers" : "needs one number");
  int v[2] = {};
  for (std::size_t i = 0; i < nWant; ++i)
    if (!parseInt(words[i + 1], INT_MIN, INT_MAX, v[i])) return fail("bad number '" + words[i + 1] + "'");
  // one is still null only for "winlose", the one callback here with two numbers.
  if (one) one(v[0]);
  else doneGooPlayWinLose(v[0], v[1]);
  return true;
}

std::string runWaitMessage(const std::vector<std::string>& args) {
  signed char kind = 0;
  char* end = nullptr;
  const double seconds = args.size() == 2 ? std::strtod(args[1].c_str(), &end) : -1;
  // The size test comes first because args[0] and end are usable only with two words. An empty
  // SECONDS needs its own test, since strtod would leave end on the terminator.
  if (args.size() != 2 || !parseByte(args[0], true, kind) || args[1].empty() || *end != '\0' ||
      !std::isfinite(seconds) || seconds < 0 || seconds > 3600)
    return "wait-message needs KIND SECONDS (0..3600)";
  // Unsigned because isalpha must not be given a negative char value.
  const unsigned char k = static_cast<unsigned char>(kind);
  const std::string name = std::isalpha(k) ? std::string("'") + static_cast<char>(k) + "'"
                                           : std::to_string(static_cast<int>(kind));
  using Clock = std::chrono::steady_clock;
  const auto limit = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  vp::Director* d = vp::Director::getInstance();
  for (;;) {
    runHandedOverWork();  // what the host's thread has sent since
    // Claiming before looking at the clock means SECONDS of 0 still gets one try, and a message
    // taken in the last frame counts.
    if (claimTakenHostMessage(k)) return "";
    if (Clock::now() >= limit)
      return "wait-message: no host message " + name + " reached the game within " + args[1] + " s";
    // A waiting message needs a frame for a scene to take it, even on the virtual clock.
    if (d->isWallClock() || hostMessagesWaiting() > 0) d->mainLoop(static_cast<float>(d->getAnimationInterval()));
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
