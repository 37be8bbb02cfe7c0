#pragma once
#include <ctime>
#include <string>

// The data steps of start-up, in order: the table defaults, profile, record
// slots, nickname, daily check, start counter, save. Runs once per process;
// the scalars start from their static values (initGlobals() in tests).
void launchDataSteps();
// Same, after setWritablePath(dir).
void launchDataSteps(const std::string& dir);

// Local time used by the daily check and by record time stamps. Replaceable
// so that tests can fix the date; nullptr restores the system clock.
using LocalTimeSource = std::tm (*)();
void setLocalTimeSource(LocalTimeSource source);
std::tm localTimeNow();
