#pragma once
#include <ctime>
#include <string>

// The data steps of start-up, in order: defaults, profile, record slots,
// nickname, daily check, start counter, save.
void launchDataSteps();
// Same, after setWritablePath(dir).
void launchDataSteps(const std::string& dir);

// Local time used by the daily check and by record time stamps. Replaceable
// so that tests can fix the date; nullptr restores the system clock.
using LocalTimeSource = std::tm (*)();
void setLocalTimeSource(LocalTimeSource source);
std::tm localTimeNow();
