#pragma once
// What `vellumor --help` and `--version` print, shared by the executable and
// the library the desktop host loads, so both describe the same program.
#include <cstdio>

void printUsage(std::FILE* out);
void printVersion(std::FILE* out);
