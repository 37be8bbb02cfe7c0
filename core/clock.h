#pragma once
// Local time used by the daily check and by record time stamps. Replaceable
// so that tests can fix the date; nullptr restores the system clock.
#include <ctime>

using LocalTimeSource = std::tm (*)();
void setLocalTimeSource(LocalTimeSource source);
std::tm localTimeNow();
