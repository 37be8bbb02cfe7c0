// The driver's script language read into commands, apart from running them:
// one command per line, words separated by blanks, '#' at the start of a
// word begins a comment. `repeat N` ... `end` runs the lines between N times
// (0..100000; blocks nest). A script is read whole before it runs, so what
// it would cost is bounded there: its size, each line's length, and the
// steps its repeats add up to.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace vp::driver {

// One script line read into its command, not run: a blank or comment line
// has an empty name. Reading checks what the line alone decides (argument
// counts, numbers); what depends on the running game is checked when it runs.
struct ScriptLine {
  int number = 0;  // from 1, in the script's text
  std::string name;
  std::vector<std::string> args;
  std::string text;                 // key: the text after the command word
  float numbers[4] = {0, 0, 0, 0};  // tap, drag, touch-*, wait
  long count = 0;                   // repeat
  // repeat: index of its `end` in the script's commands; end: of its repeat.
  std::size_t match = 0;
};
inline constexpr long kMaxRepeat = 100000;
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;
inline constexpr std::size_t kMaxLineLength = 4096;
// Commands run plus passes through a block's end, over the whole script.
inline constexpr long kMaxScriptSteps = 1000000;
// "" when the line reads, else the message.
std::string readScriptLine(const std::string& line, ScriptLine* out);
// The commands of a whole script, blank and comment lines left out; "" or
// "line N: message" for the first line that does not read, a repeat without
// its end (and an end without its repeat), or a block that would take the
// script past kMaxScriptSteps.
std::string readScript(const std::string& text, std::vector<ScriptLine>* out);

}  // namespace vp::driver
