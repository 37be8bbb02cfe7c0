#pragma once
#include <string>

#include "core/clock.h"  // tests fix the date through it

// The data steps of start-up, in order: the table defaults, profile, record
// slots, nickname, daily check, start counter, save. Runs once per process;
// the scalars start from their static values (initGlobals() in tests).
void launchDataSteps();
// Same, after setWritablePath(dir).
void launchDataSteps(const std::string& dir);
