/*
 * Reads script text into a flat list of commands and runs none of them. A line is cut out,
 * stripped of its comment, split into words and checked against the shape its command asks for;
 * the first failure ends the reading with a message. Nested blocks stay flat: a stack of open
 * repeats links a repeat and its end by index, while a second stack adds up the steps the blocks
 * will cost, so the total is bounded before a run.
 */
#include "platform/script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vp {

namespace {
// The whole word has to be a number: "12x" stops at the x, while "nan" and an overflowing "1e99"
// fail the finite test. On failure out keeps its old value.
bool toFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> t;
  std::istringstream in(line);
  for (std::string w; in >> w;) t.push_back(w);
  return t;
}

// A '#' at the start of a word begins a comment; words end at any blank the
// tokenizer splits on (a carriage return included).
std::string stripComment(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return line.substr(0, i);
  return line;
}
}  // namespace

namespace driver {
std::string readScriptLine(const std::string& raw, ScriptLine* out) {
  *out = ScriptLine();
  if (raw.size() > kMaxLineLength) return "longer than " + std::to_string(kMaxLineLength) + " characters";
  std::string line = stripComment(raw);
  // Without a comment a carriage return is still at the end here. The tokenizer would drop it, but
  // `key` takes its text from the line itself and would type it.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const auto t = tokens(line);
  if (t.empty()) return "";
  out->name = t[0];
  out->args.assign(t.begin() + 1, t.end());
  const std::string& cmd = t[0];
  // t also holds the command word, so n arguments make n + 1 words.
  auto want = [&](std::size_t n) { return t.size() == n + 1; };
  auto numbers = [&](std::size_t n) {
    if (!want(n)) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (!toFloat(t[i + 1], out->numbers[i])) return false;
    return true;
  };
  if (cmd == "tap" || cmd == "touch-down" || cmd == "touch-move" || cmd == "touch-up") {
    if (!numbers(2)) return cmd + " needs X Y";
  } else if (cmd == "drag") {
    if (!numbers(4)) return "drag needs X1 Y1 X2 Y2";
  } else if (cmd == "back" || cmd == "wait-computer" || cmd == "background" || cmd == "foreground" || cmd == "quit") {
    if (!want(0)) return cmd + " takes no argument";
  } else if (cmd == "key") {
    // The text comes from the line and not from the words, so blanks inside it survive. The first
    // "key" found is the command, since nothing but blanks can precede it. In "  key a  b " at is
    // 5, one blank is skipped and the text becomes "a  b". For a bare "key" the min keeps substr
    // within the line, where it would otherwise throw.
    const std::size_t at = line.find("key") + 3;
    std::string text = line.substr(std::min(line.size(), at + 1));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (text.empty()) return "key needs TEXT or RETURN";
    out->text = text;
  } else if (cmd == "wait") {
    if (!numbers(1) || out->numbers[0] < 0 || out->numbers[0] > 3600) return "wait needs SECONDS (0..3600)";
  } else if (cmd == "set") {
    if (!want(2)) return "set needs NAME VALUE";
  } else if (cmd == "scene") {
    if (!want(1)) return "scene needs NAME";
  } else if (cmd == "dump" || cmd == "screenshot") {
    if (!want(1)) return cmd + " needs FILE";
  } else if (cmd == "repeat") {
    char* end = nullptr;
    const long n = want(1) ? std::strtol(t[1].c_str(), &end, 10) : -1;
    // end is still null when the count of words is wrong, so that test has to come first. A number
    // too big for long is clamped by strtol and then fails the upper limit.
    if (!want(1) || *end != '\0' || n < 0 || n > kMaxRepeat)
      return "repeat needs COUNT (0.." + std::to_string(kMaxRepeat) + ")";
    out->count = n;
  } else if (cmd == "end") {
    if (!want(0)) return "end takes no argument";
  }
  // Any other word may be a command the game registers: known when it runs.
  return "";
}

std::string readScript(const std::string& text, std::vector<ScriptLine>* out) {
  out->clear();
  // Repeats waiting for their end, each with the steps one pass of its body
  // takes so far; steps[0] is the script's own level.
  std::vector<std::size_t> open;
  // Holds one entry more than open at the top of each round, so back() is the innermost level.
  std::vector<long> steps{0};
  auto tooMany = [](int number) {
    return "line " + std::to_string(number) + ": the script would run more than " + std::to_string(kMaxScriptSteps) +
           " commands, its repeats counted";
  };
  std::size_t start = 0;
  // The <= lets an empty text count as one blank line. For "a\nb" the starts are 0 and 2; the next
  // would be 4, past the size of 3, which ends the loop.
  for (int number = 1; start <= text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ScriptLine line;
    if (std::string msg = readScriptLine(text.substr(start, end - start), &line); !msg.empty())
      return "line " + std::to_string(number) + ": " + msg;
    line.number = number;
    if (line.name == "repeat") {
      // The index this repeat gets when it is pushed at the bottom of the loop.
      open.push_back(out->size());
      steps.push_back(0);
    } else if (line.name == "end") {
      if (open.empty()) return "line " + std::to_string(number) + ": end without a repeat";
      line.match = open.back();
      const ScriptLine& repeat = (*out)[open.back()];
      // The repeat line once, then its body and its end on every pass.
      const long pass = steps.back() + 1;
      steps.pop_back();
      // Room left in the enclosing level after the repeat line, hence the pop before it. Comparing
      // by division avoids a product that could overflow a 32-bit long.
      const long room = kMaxScriptSteps - steps.back() - 1;
      if (room < 0 || repeat.count > room / pass) return tooMany(repeat.number);
      // With two plain commands in the body, pass is 3, and `repeat 3` costs 1 + 3 * 3 = 10 steps.
      // The sum becomes part of the parent's pass, so an outer repeat multiplies it again.
      steps.back() += 1 + repeat.count * pass;
      (*out)[open.back()].match = out->size();
      open.pop_back();
    } else if (!line.name.empty() && ++steps.back() > kMaxScriptSteps) {
      return tooMany(number);
    }
    if (!line.name.empty()) out->push_back(std::move(line));
    start = end + 1;
  }
  if (!open.empty()) return "line " + std::to_string((*out)[open.back()].number) + ": repeat without its end";
  return "";
}

}  // namespace driver
}  // namespace vp
