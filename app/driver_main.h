#pragma once
// The executable's launch: options, the headless driver and its scripts, or
// the desktop window. args leave out the program name.
#include <string>
#include <vector>

int runDriverMain(const std::vector<std::string>& args);
