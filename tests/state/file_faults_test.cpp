// What a save must not do to the player's files: replace one it could not
// read, change its permissions, turn a link into a copy, or run beside
// another game on the same folder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/gibo.h"
#include "core/savedata.h"
#include "state_fixture.h"

namespace fs = std::filesystem;

namespace {

using FileFaultTest = StateTest;

const char* const kPlayerFiles[] = {"chesssave.dat", "daytime.dat", "nickname.dat", "giboinfo.dat", "gone.dat"};

Bytes patterned(std::size_t size, unsigned char seed) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<unsigned char>(seed + i * 7);
  return b;
}

// The real game started on `dir` and closed at once; its exit status, and
// what it wrote on the terminal in `out`.
int runGame(const std::string& dir, std::string* out) {
  const std::string cmd = std::string(VELLUMOR_BINARY_DIR) + "/vellumor --headless --res-dir " + VELLUMOR_RES_DIR +
                          " --data-dir " + dir + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) *out += buf;
  return p ? ::pclose(p) : -1;
}

std::string slurp(const std::string& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of the player there but unreadable to the game: it starts on
// defaults, saves everything it can, and no file changes. Run as another
// user when the test runs as root (root reads any file), else the files
// lose their read permission.
TEST_F(FileFaultTest, FilesThatCannotBeReadAreNeverSavedOver) {
  std::vector<Bytes> before;
  for (const char* f : kPlayerFiles) {
    Bytes b = patterned(std::string(f) == "chesssave.dat" ? 283 : 48, static_cast<unsigned char>(f[1]));
    if (std::string(f) == "chesssave.dat") {
      b[3] = 0x10, b[4] = 0x27, b[5] = 0, b[6] = 0;  // 10,000 rings
    }
    writeFile(f, b);
    ::chmod(path(f).c_str(), 0600);
    before.push_back(b);
  }
  ::chmod(dir_.c_str(), 0777);  // the folder stays writable: renaming over would work
  const std::string errPath = "/tmp/vellumor-unreadable-" + std::to_string(::getpid());

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    if (::geteuid() == 0) {
      if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) std::_Exit(3);
    } else {
      for (const char* f : kPlayerFiles) ::chmod(path(f).c_str(), 0);
    }
    freshStart();
    const bool defaults = m_nRing == 3000;
    m_nRing = 5;
    setNickname("x");
    const bool refused = saveData() == 0 && userNicknameWrite() == 0 && check_day_write() == 0;
    set_gibo(0);
    std::_Exit(defaults && refused ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (std::size_t i = 0; i < std::size(kPlayerFiles); ++i) {
    ::chmod(path(kPlayerFiles[i]).c_str(), 0600);
    EXPECT_EQ(readFile(kPlayerFiles[i]), before[i]) << kPlayerFiles[i];
  }
  EXPECT_EQ(listFolder().size(), std::size(kPlayerFiles));  // no temporary or staged file
  const std::string said = slurp(errPath);
  ::unlink(errPath.c_str());
  EXPECT_NE(said.find("cannot read " + path("chesssave.dat")), std::string::npos) << said;
  EXPECT_NE(said.find("will not be saved over"), std::string::npos) << said;

  // Readable again, the next run loads it.
  freshStart();
  EXPECT_EQ(m_nRing, 10000);
}

// Things in a file's place that open but cannot be read as one, and a
// missing file, which is a first run.
TEST_F(FileFaultTest, OnlyAMissingFileIsAFirstRun) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    bool held;
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}, false},
      {"folder", [](const std::string& p) { fs::create_directory(p); }, true},
      {"fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, true},
      {"link loop", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); }, true},
      {"link to nothing", [](const std::string& p) { fs::create_symlink("elsewhere.dat", p); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(path("chesssave.dat"));
    fs::remove_all(path("elsewhere.dat"));
    c.make(path("chesssave.dat"));
    forgetHeldFiles();
    initGlobals();
    unsigned char buf[8];
    const FileRead r = readPlayerFile(path("chesssave.dat"), buf, sizeof buf);
    EXPECT_EQ(r.state, c.held ? FileState::Unreadable : FileState::Missing);
    EXPECT_EQ(loadData(), 0);
    EXPECT_EQ(saveData(), c.held ? 0 : 1);
    EXPECT_EQ(isFileHeld(g_strChessData), c.held);
  }
  // The link to nothing now points at the saved profile.
  EXPECT_TRUE(fs::is_symlink(path("chesssave.dat")));
  EXPECT_EQ(readFile("elsewhere.dat").size(), 283u);
}

TEST_F(FileFaultTest, SavesKeepTheFilesPermissions) {
  freshStart();
  for (mode_t mode : {0644, 0640, 0600, 0666, 0444}) {
    SCOPED_TRACE(mode);
    ::chmod(path("chesssave.dat").c_str(), mode);
    ASSERT_EQ(saveData(), 1);
    struct stat st {};
    ASSERT_EQ(::stat(path("chesssave.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
  // A new file: 0666 less the umask.
  for (mode_t mask : {022, 077, 002}) {
    SCOPED_TRACE(mask);
    fs::remove(path("nickname.dat"));
    const mode_t old = ::umask(mask);
    const int ok = userNicknameWrite();
    ::umask(old);
    ASSERT_EQ(ok, 1);
    struct stat st {};
    ASSERT_EQ(::stat(path("nickname.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
  }
}

TEST_F(FileFaultTest, LinkedFilesAreSavedWhereTheyPoint) {
  fs::create_directories(path("real/deeper"));
  fs::create_symlink("real/profile.bin", path("chesssave.dat"));       // relative to the link's folder
  fs::create_symlink(path("real/deeper/nick"), path("nickname.dat"));  // absolute
  fs::create_symlink("deeper/nick", path("real/nick-link"));
  writeFile("real/profile.bin", patterned(283, 1));
  ::chmod(path("real/profile.bin").c_str(), 0640);
  freshStart();
  m_nRing = 4321;
  setNickname("linked");
  ASSERT_EQ(saveData(), 1);
  ASSERT_EQ(userNicknameWrite(), 1);

  EXPECT_TRUE(fs::is_symlink(path("chesssave.dat")));
  EXPECT_TRUE(fs::is_symlink(path("nickname.dat")));
  EXPECT_EQ(i32At(readFile("real/profile.bin"), 3), 4321);
  EXPECT_EQ(readFile("real/deeper/nick")[0], 'l');
  struct stat st {};
  ASSERT_EQ(::stat(path("real/profile.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Nothing left beside the links or the targets.
  EXPECT_EQ(listFolder(), (std::vector<std::string>{"chesssave.dat", "daytime.dat", "nickname.dat", "real"}));
  std::vector<std::string> inReal;
  for (const auto& e : fs::recursive_directory_iterator(path("real"))) inReal.push_back(e.path().filename());
  std::sort(inReal.begin(), inReal.end());
  EXPECT_EQ(inReal, (std::vector<std::string>{"deeper", "nick", "nick-link", "profile.bin"}));

  initGlobals();
  ASSERT_EQ(loadData(), 1);
  EXPECT_EQ(m_nRing, 4321);
}

// The real game, started on a folder another game holds: it says so, exits
// and touches nothing. Once the folder is free it runs.
TEST_F(FileFaultTest, SecondGameOnTheFolderSaysSoAndExits) {
  Bytes profile = patterned(283, 9);
  writeFile("chesssave.dat", profile);
  const int held = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

  auto run = [&](std::string* out) { return runGame(dir_, out); };
  std::string out;
  const int status = run(&out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(out.find("another game is running on the folder"), std::string::npos) << out;
  EXPECT_EQ(readFile("chesssave.dat"), profile);
  EXPECT_EQ(listFolder(), std::vector<std::string>{"chesssave.dat"});

  ::close(held);
  out.clear();
  EXPECT_EQ(run(&out), 0) << out;
  EXPECT_TRUE(exists("daytime.dat"));
}

// A folder others can write to, or that is not the player's, could hold
// links another user planted: the game says why, exits and touches nothing.
// Once the folder is the player's alone it plays.
class FolderRefusalTest : public FileFaultTest {
protected:
  void SetUp() override {
    FileFaultTest::SetUp();
    link_ = dir_ + "-link";
    writeFile("chesssave.dat", profile_);
  }
  void TearDown() override {
    fs::remove(link_);
    FileFaultTest::TearDown();
  }
  void expectRefused(const std::string& start, const std::string& said) {
    std::string out;
    const int status = runGame(start, &out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << " " << out;
    EXPECT_NE(out.find(said), std::string::npos) << out;
    EXPECT_EQ(readFile("chesssave.dat"), profile_);
    EXPECT_EQ(listFolder(), std::vector<std::string>{"chesssave.dat"});
  }
  void expectPlaysOnceItIsTheirs() {
    ASSERT_EQ(::chown(dir_.c_str(), ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0700), 0);
    std::string out;
    EXPECT_EQ(runGame(dir_, &out), 0) << out;
    EXPECT_TRUE(exists("daytime.dat"));
  }
  const Bytes profile_ = patterned(283, 4);
  std::string link_;
};

TEST_F(FolderRefusalTest, OthersCanWriteToIt) {
  for (mode_t mode : {0777, 0770, 0722, 01777}) {  // 01777: shared as /tmp is
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod(dir_.c_str(), mode), 0);
    expectRefused(dir_, "others can write to the folder " + dir_ + "/");
  }
  expectPlaysOnceItIsTheirs();
}

TEST_F(FolderRefusalTest, ItIsAnotherUsersOrReachedThroughTheirLink) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: only root can give a folder or link to another";
  ASSERT_EQ(::chown(dir_.c_str(), 65534, 65534), 0);
  expectRefused(dir_, "belongs to another user");
  ASSERT_EQ(::chown(dir_.c_str(), 0, 0), 0);
  fs::create_symlink(dir_, link_);
  ASSERT_EQ(::lchown(link_.c_str(), 65534, 65534), 0);
  expectRefused(link_, "another user's link");
  expectPlaysOnceItIsTheirs();
}

// A folder the game makes is the player's alone from the start.
TEST_F(FileFaultTest, GameMakesItsFolderPrivate) {
  const mode_t mask = ::umask(0);
  std::string out;
  const int status = runGame(path("new/data"), &out);
  ::umask(mask);
  EXPECT_EQ(status, 0) << out;
  struct stat st {};
  ASSERT_EQ(::stat(path("new/data").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_TRUE(exists("new/data/chesssave.dat"));
}

// Links another user made, or that end at another user's file, are not
// followed, for reading or for saving: the file stays as it was.
TEST_F(FileFaultTest, LinksOfAnotherUserAreNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: only root can give a link or file to another";
  const std::string away = dir_ + "-away";
  fs::create_directories(away + "/inner");
  const Bytes theirs = patterned(283, 7);
  const struct {
    const char* what;
    std::string link;   // what chesssave.dat points at
    const char* other;  // what of it belongs to nobody (uid 65534)
  } cases[] = {
      {"a link another user made", away + "/inner/victim.dat", "link"},
      {"the player's link to another user's file", away + "/inner/victim.dat", "target"},
      {"another user's link on the way", "hop/victim.dat", "hop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path("chesssave.dat"));
    fs::remove(path("hop"));
    std::ofstream(away + "/inner/victim.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(theirs.data()), static_cast<std::streamsize>(theirs.size()));
    ASSERT_EQ(::chown((away + "/inner/victim.dat").c_str(), 0, 0), 0);
    fs::create_symlink(c.link, path("chesssave.dat"));
    fs::create_symlink(away + "/inner", path("hop"));
    const std::string owned = std::string(c.other) == "link"     ? path("chesssave.dat")
                              : std::string(c.other) == "target" ? away + "/inner/victim.dat"
                                                                 : path("hop");
    ASSERT_EQ(::lchown(owned.c_str(), 65534, 65534), 0);

    freshStart();
    EXPECT_EQ(m_nRing, 3000);  // not read: defaults
    EXPECT_TRUE(isFileHeld(g_strChessData));
    m_nRing = 1;
    EXPECT_EQ(saveData(), 0);
    EXPECT_EQ(slurp(away + "/inner/victim.dat"), std::string(theirs.begin(), theirs.end()));
    EXPECT_TRUE(fs::is_symlink(path("chesssave.dat")));
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(away + "/inner")) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"victim.dat"});  // no temporary file beside it
  fs::remove_all(away);
}

// Only a regular file is ever replaced: a FIFO, a device or a folder in a
// file's place, directly or at the end of the player's own link, is held as
// unreadable by the first save that meets it, read or not.
TEST_F(FileFaultTest, OnlyARegularFileIsReplaced) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* thing;  // what must still be there afterwards
  };
  const Case cases[] = {
      {"a FIFO", [&] { ::mkfifo(path("nickname.dat").c_str(), 0600); }, "nickname.dat"},
      {"a link to a FIFO",
          [&] {
            ::mkfifo(path("pipe").c_str(), 0600);
            fs::create_symlink("pipe", path("nickname.dat"));
          },
          "pipe"},
      // Root makes its own device node, so that a fault could only ever
      // replace that one.
      {"a link to a device",
          [&] {
            if (root) ::mknod(path("dev").c_str(), S_IFCHR | 0600, makedev(1, 3));
            fs::create_symlink(root ? path("dev") : "/dev/null", path("nickname.dat"));
          },
          root ? "dev" : "nickname.dat"},
      {"a link to a folder",
          [&] {
            fs::create_directory(path("sub"));
            fs::create_symlink("sub", path("nickname.dat"));
          },
          "sub"},
      {"a link to a folder, by its slash",
          [&] {
            fs::create_directory(path("sub"));
            fs::create_symlink("sub/", path("nickname.dat"));
          },
          "sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    forgetHeldFiles();
    c.make();
    struct stat before {};
    ASSERT_EQ(::lstat(path(c.thing).c_str(), &before), 0);
    const char bytes[30] = "x";
    EXPECT_FALSE(writeFileAtomic(path("nickname.dat"), bytes, sizeof bytes));
    EXPECT_TRUE(isFileHeld(path("nickname.dat")));
    struct stat after {};
    ASSERT_EQ(::lstat(path(c.thing).c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    EXPECT_EQ(after.st_ino, before.st_ino);
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      EXPECT_EQ(e.path().string().find(".tmp."), std::string::npos) << e.path();
  }
}

}  // namespace
