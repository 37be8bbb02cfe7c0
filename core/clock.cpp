/*
 * Asks a replaceable source for local time on each call, using the system clock while none is set.
 */
#include "core/clock.h"

namespace {
std::tm systemLocalTime() {
  std::time_t t = std::time(nullptr);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}
LocalTimeSource g_timeSource = nullptr;
}  // namespace

void setLocalTimeSource(LocalTimeSource source) { g_timeSource = source; }

std::tm localTimeNow() { return g_timeSource ? g_timeSource() : systemLocalTime(); }
