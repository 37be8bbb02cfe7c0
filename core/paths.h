#pragma once
#include <string>

// The folder every player file lives in. The application sets it from the
// platform's writable folder before the launch steps run.
void setWritablePath(const std::string& dir);
const std::string& writablePath();

// writablePath() joined with a file name; empty while no folder is set, so
// that nothing is ever written relative to the working directory.
std::string writableFile(const char* name);
