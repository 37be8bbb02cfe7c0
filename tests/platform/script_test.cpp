// The script language's blocks, and writes that fail.
#include "fixture.h"

#include <algorithm>
#include <fstream>
#include <vector>

using namespace vp;

namespace {
std::string writeScript(const std::filesystem::path& dir, const std::string& text) {
  const auto p = dir / "blocks.txt";
  std::ofstream(p) << text;
  return p.string();
}

struct Calls {
  std::string seen;
  void install() {
    driver::registerCommand("say", [this](const std::vector<std::string>& a) {
      seen += a.empty() ? "?" : a[0];
      return std::string();
    });
    // Fails on its third call.
    driver::registerCommand("third-fails", [this](const std::vector<std::string>&) {
      seen += "t";
      return std::count(seen.begin(), seen.end(), 't') == 3 ? std::string("third call") : std::string();
    });
  }
};
}  // namespace

TEST_F(PlatformTest, RepeatRunsItsBlockAndBlocksNest) {
  Calls calls;
  calls.install();
  std::string err;
  const std::string script =
      "repeat 3   # outer\n  say a\n  repeat 2\n    say b\n  end\nend\nsay c\n"
      "repeat 0\n  say never\nend\nrepeat 1\nend\nsay d\n";
  EXPECT_EQ(driver->runScript(writeScript(dir, script), &err), 0) << err;
  EXPECT_EQ(calls.seen, "abbabbabbcd");

  // A failure inside a block names its line and the pass it came on.
  calls.seen.clear();
  EXPECT_EQ(driver->runScript(writeScript(dir, "say x\nrepeat 5\nthird-fails\nend\nsay y\n"), &err), 2);
  EXPECT_NE(err.find("line 3 (pass 3 of the repeat at line 2): third call"), std::string::npos) << err;
  EXPECT_EQ(calls.seen, "xttt");
  driver::clearHooks();
}

TEST_F(PlatformTest, BlocksThatDoNotCloseOrCountAreRefusedBeforeAnythingRuns) {
  Calls calls;
  calls.install();
  const struct {
    const char* script;
    const char* says;
  } cases[] = {
      {"say a\nrepeat 2\nsay b\n", "line 2: repeat without its end"},
      {"say a\nrepeat 2\nrepeat 3\nend\n", "line 2: repeat without its end"},
      {"say a\nend\n", "line 2: end without a repeat"},
      {"repeat 1\nend\nend\n", "line 3: end without a repeat"},
      {"say a\nrepeat\nend\n", "line 2: repeat needs COUNT"},
      {"say a\nrepeat -1\nend\n", "line 2: repeat needs COUNT"},
      {"say a\nrepeat 2x\nend\n", "line 2: repeat needs COUNT"},
      {"say a\nrepeat 100001\nend\n", "line 2: repeat needs COUNT"},
      {"say a\nrepeat 2 3\nend\n", "line 2: repeat needs COUNT"},
      {"repeat 2\nsay a\nend now\n", "line 3: end takes no argument"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(driver->runScript(writeScript(dir, c.script), &err), 2) << c.script;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.script << " -> " << err;
  }
  EXPECT_EQ(calls.seen, "");
  // A single line is not a script: a block cannot open there.
  EXPECT_NE(driver->runLine("repeat 2").find("only in a script file"), std::string::npos);
  EXPECT_NE(driver->runLine("end").find("only in a script file"), std::string::npos);
  driver::clearHooks();
}

TEST_F(PlatformTest, ADumpOrScreenshotThatCannotBeWrittenFailsTheScript) {
  driver::registerScene("Empty", [] { return Scene::create(); });
  const std::string missing = (dir / "no-such-folder" / "x").string();
  const std::vector<std::string> lines = {"dump /dev/full", "screenshot /dev/full", "dump " + missing,
      "screenshot " + missing + ".png"};
  for (const std::string& line : lines) {
    std::string err;
    EXPECT_EQ(driver->runScript(writeScript(dir, "scene Empty\n" + line + "\n"), &err), 2) << line;
    EXPECT_NE(err.find("line 2: "), std::string::npos) << err;
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
  }
  // Where it can be written, the picture is whole.
  const std::string shot = (dir / "ok.png").string();
  std::string err;
  EXPECT_EQ(driver->runScript(writeScript(dir, "scene Empty\nscreenshot " + shot + "\n"), &err), 0) << err;
  EXPECT_GT(std::filesystem::file_size(shot), 50u);
  driver::clearHooks();
}
