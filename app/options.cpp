/*
 * Holds the help and version texts and writes them to the stream the caller picks, standard output
 * when asked for and standard error after a bad option.
 */
#include "app/options.h"

#ifndef VELLUMOR_VERSION
// Used when the build defines no version. Any definition must be a string literal, because
// printVersion joins it to its neighbours at compile time.
#define VELLUMOR_VERSION "unknown"
#endif

// The list is kept by hand, so an option added to runDriverMain needs its own line here.
void printUsage(std::FILE* out) {
  std::fputs(
      "Usage: vellumor [OPTION]...\n"
      "Play chess against the computer, a friend on the same screen, or online.\n"
      "\n"
      "  --data-dir DIR   keep the player's files in DIR\n"
      "                   (default $XDG_DATA_HOME/vellumor or ~/.local/share/vellumor)\n"
      "  --res-dir DIR    load the game's images, sounds and fonts from DIR\n"
      "  --headless       run without a window, on a virtual clock\n"
      "  --script FILE    play the taps and waits of FILE without a window\n"
      "  --realtime       without a window, keep to the wall clock\n"
      "  --host-log FILE  write one line to FILE for each call into the host\n"
      "  -h, --help       show this help and exit\n"
      "  --version        show the version and exit\n"
      "\n"
      "In the window F11 switches between full screen and a window.\n",
      out);
}

void printVersion(std::FILE* out) { std::fputs("vellumor " VELLUMOR_VERSION "\n", out); }
