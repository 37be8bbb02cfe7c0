// The window's place in the player's folder: kept across runs, and a
// damaged or unreadable file means the default window, never a crash or a
// lost file.
#include "app/window_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/paths.h"
#include "core/safe_file.h"

namespace fs = std::filesystem;

namespace {
// The folder name holds only the process number, so tests in one process reuse the same path. Both
// the folder and what is remembered about its files must go between tests, or one would see the
// other's window.
class WindowFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellumor-window-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    setWritablePath(dir.string() + "/");
    forgetHeldFiles();
  }
  void TearDown() override {
    setWritablePath("");
    forgetHeldFiles();
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the bytes are on disk when the
  // caller goes on.
  void write(const std::string& bytes) { std::ofstream(dir / "window.txt", std::ios::binary) << bytes; }
  fs::path dir;
};
}  // namespace

TEST_F(WindowFileTest, ThePlaceIsKeptAcrossRuns) {
  EXPECT_FALSE(loadWindowPlacement().has_value()) << "a first run opens the default window";
  // The negative x and the true flag must both survive the trip through text.
  const vp::WindowPlacement p{-1200, 40, 600, 900, true};
  ASSERT_TRUE(saveWindowPlacement(p));
  forgetHeldFiles();  // as a new run
  const auto back = loadWindowPlacement();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, p);
}

TEST_F(WindowFileTest, ADamagedFileIsIgnoredAndThenReplaced) {
  // The last text begins like a full line, yet the 200 spaces after it must make the whole file
  // refused.
  for (const std::string& bytes : {std::string("window 1 2 3"), std::string("\xff\xfe garbage\n"),
           std::string(4096, 'w'), std::string("window 1 2 300 400 windowed\n") + std::string(200, ' ')}) {
    write(bytes);
    EXPECT_FALSE(loadWindowPlacement().has_value()) << bytes.substr(0, 40);
  }
  // Unlike an unreadable file, a damaged one may be overwritten.
  EXPECT_TRUE(saveWindowPlacement({5, 6, 480, 720, false}));
  EXPECT_EQ(loadWindowPlacement(), (vp::WindowPlacement{5, 6, 480, 720, false}));
}

TEST_F(WindowFileTest, AnUnreadableFileIsNeverReplaced) {
  // A directory cannot be read as a file whatever the user's rights, and the entry inside keeps it
  // from being replaced by a rename.
  fs::create_directories(dir / "window.txt" / "inside");  // not a regular file
  EXPECT_FALSE(loadWindowPlacement().has_value());
  EXPECT_FALSE(saveWindowPlacement({5, 6, 480, 720, false}));
  EXPECT_TRUE(fs::is_directory(dir / "window.txt" / "inside"));
}

TEST_F(WindowFileTest, NoFolderNoFile) {
  setWritablePath("");
  EXPECT_FALSE(loadWindowPlacement().has_value());
  EXPECT_FALSE(saveWindowPlacement({5, 6, 480, 720, false}));
}
