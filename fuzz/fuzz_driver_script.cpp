// Any text as a driver script: it reads into commands or names the line that
// does not, and what it reads is what each command needs to run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/script.h"

namespace {
// Steps that running lines [from, to) takes, counted from the block
// structure alone; anything past the limit is the limit plus one.
long steps(const std::vector<vp::driver::ScriptLine>& lines, std::size_t from, std::size_t to) {
  constexpr long kOver = vp::driver::kMaxScriptSteps + 1;
  long total = 0;
  for (std::size_t i = from; i < to; ++i) {
    long add = 1;
    if (lines[i].name == "repeat") {
      const long pass = steps(lines, i + 1, lines[i].match) + 1;
      add = lines[i].count > kOver / pass ? kOver : 1 + lines[i].count * pass;
      i = lines[i].match;
    }
    total = std::min(kOver, total + add);
  }
  return total;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<vp::driver::ScriptLine> lines;
  const std::string error = vp::driver::readScript(text, &lines);
  if (!error.empty()) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0);
    return 0;
  }
  int last = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& l = lines[i];
    // Every repeat and its end name each other, in order.
    if (l.name == "repeat") {
      FUZZ_CHECK(l.match > i && l.match < lines.size() && lines[l.match].name == "end" && lines[l.match].match == i);
      FUZZ_CHECK(l.count >= 0 && l.count <= vp::driver::kMaxRepeat);
    }
    if (l.name == "end") FUZZ_CHECK(l.match < i && lines[l.match].name == "repeat" && lines[l.match].match == i);
    FUZZ_CHECK(!l.name.empty() && l.name[0] != '#');
    FUZZ_CHECK(l.number > last);
    last = l.number;
    const std::size_t n = l.args.size();
    if (l.name == "tap") FUZZ_CHECK(n == 2 && std::isfinite(l.numbers[0]) && std::isfinite(l.numbers[1]));
    if (l.name == "drag") {
      FUZZ_CHECK(n == 4);
      for (float v : l.numbers) FUZZ_CHECK(std::isfinite(v));
    }
    if (l.name == "wait") FUZZ_CHECK(n == 1 && l.numbers[0] >= 0 && l.numbers[0] <= 3600);
    if (l.name == "set") FUZZ_CHECK(n == 2);
    if (l.name == "scene" || l.name == "dump" || l.name == "screenshot") FUZZ_CHECK(n == 1);
    if (l.name == "key")
      FUZZ_CHECK(!l.text.empty() && l.text.back() != ' ' && l.text.size() <= vp::driver::kMaxLineLength);
  }
  // What reads runs to its end in bounded time.
  FUZZ_CHECK(steps(lines, 0, lines.size()) <= vp::driver::kMaxScriptSteps);
  return 0;
}
