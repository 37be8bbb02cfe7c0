#pragma once
#include <string>

// Writes one line per host call ("NAME ARG...", booleans as 0/1) to the
// file at path, truncating it; an empty path turns the log off. Lines are
// flushed as they are written so that a crash keeps them. False when the
// file cannot be opened (the log is then off).
bool setHostLog(const std::string& path);
