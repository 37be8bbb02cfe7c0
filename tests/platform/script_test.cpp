// The script language's blocks, and writes that fail.
#include "fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <vector>

using namespace vp;

namespace {
// Each call overwrites the same blocks.txt, so a returned path is good only until the next call.
// The temporary stream closes at the end of its statement, which puts the text on disk before the
// path is handed to the driver.
std::string writeScript(const std::filesystem::path& dir, const std::string& text) {
  const auto p = dir / "blocks.txt";
  std::ofstream(p) << text;
  return p.string();
}

// Keeps a trace of the commands a script ran, in order, as one string. The registered commands
// hold a pointer to this object, so a test calls clearHooks() before its Calls goes out of scope.
// A command returns an empty string for success, or the text of its error.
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
      // The count is taken from the trace itself, so clearing `seen` starts it again, and a "say"
      // whose word contains a t would count too.
      return std::count(seen.begin(), seen.end(), 't') == 3 ? std::string("third call") : std::string();
    });
  }
};
}  // namespace

TEST_F(PlatformTest, RepeatRunsItsBlockAndBlocksNest) {
  Calls calls;
  calls.install();
  std::string err;
  // Three outer passes give "abb" each, the zero repeat adds nothing, the empty one is legal, and
  // c and d show that the lines after a block run once.
  const std::string script =
      "repeat 3   # outer\n  say a\n  repeat 2\n    say b\n  end\nend\nsay c\n"
      "repeat 0\n  say never\nend\nrepeat 1\nend\nsay d\n";
  EXPECT_EQ(driver->runScript(writeScript(dir, script), &err), 0) << err;
  EXPECT_EQ(calls.seen, "abbabbabbcd");

  // A failure inside a block names its line and the pass it came on.
  calls.seen.clear();
  // The x and two good passes go through, then the third pass fails. The remaining two passes and
  // "say y" must not run, hence "xttt".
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
  // The two kinds of target fail at different moments: a file in a folder that does not exist
  // cannot be opened, while /dev/full opens and then refuses the data. Both commands must notice
  // either one.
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
  // This only rules out an empty or barely started file; the image is not decoded.
  EXPECT_GT(std::filesystem::file_size(shot), 50u);
  driver::clearHooks();
}

// What a script may cost is bounded before anything runs: only a regular file
// of bounded size, bounded lines, and repeats that end in reasonable time.
TEST_F(PlatformTest, ScriptsThatCannotEndOrAreNoScriptsAreRefused) {
  Calls calls;
  calls.install();
  const std::string fifo = (dir / "fifo").string();
  // A plain open for reading would block on this FIFO until a writer came, so a mistake here shows
  // up as a hanging test, not a failed one.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // nobody will ever write to it
  const auto bigFile = dir / "big.txt";
  {
    std::ofstream big(bigFile, std::ios::binary);
    const std::string comment(63, '#');
    // Each line is 63 marks and a newline, 64 bytes. Since the loop also runs when n equals the
    // limit, the file always ends up larger than the limit.
    for (std::size_t n = 0; n <= driver::kMaxScriptBytes; n += 64) big << comment << '\n';
  }
  const std::string nested3 = "repeat 10000\nrepeat 10000\nrepeat 10000\nsay a\nend\nend\nend\n";
  const struct {
    const char* what;
    std::string path;  // a file as it is, or
    std::string text;  // the text of a script written for the case
    const char* says;
  } cases[] = {
      {"folder", dir.string(), "", "is a folder, not a script"},
      {"FIFO without a writer", fifo, "", "not a regular file"},
      {"endless device", "/dev/zero", "", "not a regular file"},
      {"missing file", (dir / "none").string(), "", "cannot read script"},
      {"too big", bigFile.string(), "", "bytes a script may have"},
      {"long key", "", "say a\nkey " + std::string(5000, 'x') + "\n", "line 2: longer than 4096 characters"},
      {"long comment", "", "# " + std::string(5000, '-') + "\nsay a\n", "line 1: longer than 4096 characters"},
      {"three nested repeats", "", nested3, "line 2: the script would run more than 1000000 commands"},
      {"empty nested repeats", "", "say a\nrepeat 100000\nrepeat 100000\nrepeat 100000\nend\nend\nend\n",
          "line 3: the script would run more than"},
      {"just over", "", "repeat 100000\nrepeat 8\nend\nend\n", "line 1: the script would run more than"},
  };
  // An empty path means the case brings its own text, which is written out just before the run.
  for (const auto& c : cases) {
    const std::string path = c.path.empty() ? writeScript(dir, c.text) : c.path;
    std::string err;
    EXPECT_EQ(driver->runScript(path, &err), 2) << c.what;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.what << " -> " << err;
  }
  EXPECT_EQ(calls.seen, "");

  // Just inside the bounds a script still runs, to its end.
  const std::string widest = "say " + std::string(driver::kMaxLineLength - 4, 'w');
  std::string err;
  // Empty passes have a cost as well: 100000 times 7 is accepted here, while 100000 times 8 is
  // refused above, though that makes only 800000 inner passes. The final z shows that the script
  // got past the loops.
  EXPECT_EQ(driver->runScript(writeScript(dir, widest + "\nrepeat 100000\nrepeat 7\nend\nend\nsay z\n"), &err), 0)
      << err;
  EXPECT_EQ(calls.seen, std::string(driver::kMaxLineLength - 4, 'w') + "z");
  driver::clearHooks();
}
