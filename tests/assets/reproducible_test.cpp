// Two builds of the content give the same bytes: the generator run again
// into a fresh folder reproduces the build's res folder file for file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> filesUnder(const fs::path& root) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) names.insert(fs::relative(e.path(), root).string());
  return names;
}

TEST(ReproducibleContent, ASecondRunOfTheGeneratorGivesTheSameBytes) {
  const fs::path res = VELLUMOR_RES_DIR;
  const fs::path again = fs::temp_directory_path() / ("vellumor-res-again-" + std::to_string(getpid()));
  fs::remove_all(again);
  const std::string cmd = std::string("'") + VELLUMOR_PYTHON + "' '" + VELLUMOR_SOURCE_DIR +
                          "/assets/gen/generate.py' --out '" + again.string() + "' > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  // A file the build has and the run does not is left over from an older
  // generator in this build folder, not a difference between two builds.
  const std::set<std::string> built = filesUnder(res), fresh = filesUnder(again);
  int sounds = 0;
  for (const std::string& name : fresh) {
    if (!built.count(name)) {
      ADD_FAILURE() << name << " is made by a second run only";
      continue;
    }
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0) ++sounds;
    EXPECT_TRUE(readFile(res / name) == readFile(again / name)) << name << " differs from one run to the next";
  }
  EXPECT_GT(sounds, 0) << "the sounds are the files that used to differ";
  fs::remove_all(again);
}

}  // namespace
