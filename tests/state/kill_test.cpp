// The real game killed at random moments while it saves, and on a full disk
// and a read-only folder: every file still loads and holds what one save or
// another wrote, never a mix. VELLUMOR_KILLS sets the number of kills
// (scripts/kill-test.sh runs many), VELLUMOR_KILL_SEED the moments, and
// VELLUMOR_GAME another build of the game to put through it.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/gibo.h"
#include "core/savedata.h"
#include "state_fixture.h"

namespace {

const char* const kFiles[] = {"chesssave.dat", "daytime.dat", "nickname.dat", "giboinfo.dat", "gone.dat", "gtwo.dat",
    "gthr.dat", "gfor.dat", "gfiv.dat", "gsix.dat"};

int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// What iteration k of a run saves: the profile (two fields that move
// together), the nickname, and a game into slot k % 6 whose length and
// tournament both follow from k.
int movesOf(int k) { return k % 97 + 1; }
int tournamentOf(int k) { return k % 20 + 1; }
// The name field takes seven characters: k in base 36 fits them.
std::string nicknameOf(int k) {
  std::string s;
  do {
    s.insert(s.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[k % 36]);
    k /= 36;
  } while (k > 0);
  return "n" + s;
}

std::string scriptFor(int first, int count) {
  std::string s = "set m_nGiboSlot 6\nset m_nReplayOldScene 6\n";
  for (int k = first; k < first + count; ++k) {
    const std::string n = std::to_string(k);
    s += "set m_nRing " + n + "\nset m_nCharElo[1] " + n + "\nhost free-charge 1\n";
    s += "scene CreateId\ntap 50 13\nkey " + nicknameOf(k) + "\nkey RETURN\n";
    s += "set R_GN " + std::to_string(movesOf(k)) + "\nset m_nGiboTournament " + std::to_string(tournamentOf(k)) +
         "\nscene Replay\ntap 172 " + std::to_string(315 - 123 * (k % 6)) + "\n";
  }
  return s;
}

class KillTest : public StateTest {
protected:
  void SetUp() override {
    StateTest::SetUp();
    // A killed process leaves what it wrote in the system's cache whether or
    // not it synced, so a memory folder shows the same and runs many more
    // kills in the time.
    if (::access("/dev/shm", W_OK) == 0) {
      std::filesystem::remove_all(dir_);
      char tmpl[] = "/dev/shm/vellumor-kill-XXXXXX";
      ASSERT_NE(mkdtemp(tmpl), nullptr);
      dir_ = tmpl;
      setWritablePath(dir_);
    }
    ::chmod(dir_.c_str(), 0755);  // a game run as nobody must reach its files
    script_ = dir_ + ".script";
    log_ = dir_ + ".log";
  }
  void TearDown() override {
    ::unlink(script_.c_str());
    ::unlink(log_.c_str());
    StateTest::TearDown();
  }

  enum class As { Self, Nobody };
  // Starts the game on the folder with the script; `limitFileSize` makes
  // every write past one byte fail.
  pid_t start(const std::string& text, As as = As::Self, bool limitFileSize = false) {
    { std::ofstream(script_) << text; }
    ::chmod(script_.c_str(), 0644);
    const char* other = std::getenv("VELLUMOR_GAME");
    const std::string bin = other && *other ? other : std::string(VELLUMOR_BINARY_DIR) + "/vellumor";
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    ::dup2(out, 1);
    ::dup2(out, 2);
    // Root stays root but loses the override of file modes for good (exec
    // cannot give it back), so the game still reaches a build under a
    // private home; where that is not allowed it becomes nobody, and the
    // folder nobody's, since the game plays only on its player's own.
    if (as == As::Nobody && ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 &&
        (::chown(dir_.c_str(), 65534, 65534) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0))
      std::_Exit(120);
    if (limitFileSize) {
      std::signal(SIGXFSZ, SIG_IGN);  // kept across exec: writes fail instead
      const rlimit one{1, 1};
      ::setrlimit(RLIMIT_FSIZE, &one);
    }
    ::execl(bin.c_str(), bin.c_str(), "--headless", "--res-dir", VELLUMOR_RES_DIR, "--data-dir", dir_.c_str(),
        "--script", script_.c_str(), static_cast<char*>(nullptr));
    std::_Exit(121);
  }
  int finish(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
  int run(const std::string& text, As as = As::Self, bool limitFileSize = false) {
    return finish(start(text, as, limitFileSize));
  }
  std::string log() const {
    std::ifstream in(log_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::vector<Bytes> snapshot() const {
    std::vector<Bytes> all;
    for (const char* f : kFiles) all.push_back(exists(f) ? readFile(f) : Bytes{});
    return all;
  }

  // Loads every file the way the game does and checks it holds what one of
  // the saves of iterations `ks` wrote. Empty when all is well.
  std::string check(const std::set<int>& ks) {
    std::string bad;
    auto fail = [&bad](const std::string& what) { bad += what + "; "; };
    forgetHeldFiles();
    initGlobals();
    if (readFile("chesssave.dat").size() != 283 || loadData() != 1) fail("profile does not load");
    else if (!ks.count(m_nCharElo[1]) || m_nRing != m_nCharElo[1] + 1)
      fail("profile mixes saves: rings " + std::to_string(m_nRing) + ", rating " + std::to_string(m_nCharElo[1]));

    // The game may have dated its file just before a midnight that the check comes after.
    auto dayOf = [](std::time_t t) {
      std::tm at{};
      localtime_r(&t, &at);
      char text[16];
      std::snprintf(text, sizeof text, "%.2d%.2d", at.tm_mon + 1, at.tm_mday);
      return Bytes(text, text + 4);
    };
    const std::time_t t = std::time(nullptr);
    const Bytes day = readFile("daytime.dat");
    if (check_day_read() != 1 || (day != Bytes{'0', '1', '0', '1'} && day != dayOf(t) && day != dayOf(t - 60)))
      fail("date file holds " + std::string(day.begin(), day.end()));

    if (readFile("nickname.dat").size() != 30 || userNicknameRead() != 1) fail("nickname does not load");
    else {
      const std::string name = m_cNickname;
      bool known = false;
      for (int k : ks) known = known || name == nicknameOf(k);
      if (!known) fail("nickname " + name);
    }

    if (readFile("giboinfo.dat").size() != 48 || rms_loadgiboinfo() != 1) fail("record descriptions do not load");
    // Loading settled any save the kill cut short: finished, or dropped.
    for (const std::string& name : listFolder())
      if (name.find(".next") != std::string::npos || name.find(".commit") != std::string::npos)
        fail(name + " left after loading");
    for (int s = 0; s < kGiboSlots; ++s) {
      if (RGIBO_NAME[4 * s] == 0) continue;
      if (rms_loadgibo(s) != 1) {
        fail("slot " + std::to_string(s) + " does not load");
        continue;
      }
      bool paired = false;
      for (int k : ks)
        paired = paired || (k % 6 == s && movesOf(k) == R_GN && tournamentOf(k) == RGIBO_INFO[4 * s + 2]);
      if (!paired)
        fail("slot " + std::to_string(s) + ": " + std::to_string(R_GN) + " moves under tournament " +
             std::to_string(RGIBO_INFO[4 * s + 2]));
    }
    return bad;
  }

  std::string script_, log_;
};

TEST_F(KillTest, SavesSurviveTheGameKilledAtAnyMoment) {
  const int kills = envInt("VELLUMOR_KILLS", 30);
  const unsigned seed = static_cast<unsigned>(envInt("VELLUMOR_KILL_SEED", 1234));
  constexpr int kPerRun = 24;
  std::set<int> ks;

  // Runs to their end: every file saved, and how long a run takes.
  auto full = std::chrono::steady_clock::duration::max();
  for (int r = 0; r < 2; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(run(scriptFor(r * 100, kPerRun)), 0) << log();
    full = std::min(full, std::chrono::steady_clock::now() - t0);
    for (int k = r * 100; k < r * 100 + kPerRun; ++k) ks.insert(k);
    ASSERT_EQ(check(ks), "");
    EXPECT_EQ(m_nRing, r * 100 + kPerRun);  // the last iteration's
  }
  for (const char* f : kFiles) ASSERT_TRUE(exists(f)) << f;

  std::mt19937 rng(seed);
  const auto fullUs = std::chrono::duration_cast<std::chrono::microseconds>(full).count();
  std::uniform_int_distribution<long> when(0, fullUs);
  int survived = 0, endedFirst = 0;
  for (int i = 1; i <= kills; ++i) {
    const int first = i * 1000;
    writeFile("daytime.dat", Bytes{'0', '1', '0', '1'});  // so the start-up saves the date too
    const pid_t pid = start(scriptFor(first, kPerRun));
    std::this_thread::sleep_for(std::chrono::microseconds(when(rng)));
    ::kill(pid, SIGKILL);
    const int status = finish(pid);
    if (!WIFSIGNALED(status)) ++endedFirst;
    for (int k = first; k < first + kPerRun; ++k) ks.insert(k);
    const std::string bad = check(ks);
    EXPECT_EQ(bad, "") << "kill " << i << " (seed " << seed << ")";
    if (bad.empty()) ++survived;
  }
  std::printf("kills: %d survived of %d (%d runs ended before their kill), seed %u\n", survived - endedFirst,
      kills - endedFirst, endedFirst, seed);
  EXPECT_GT(kills - endedFirst, 0);
}

// A disk with no room left: the game plays the whole script, every save
// fails, and no file changes. Once there is room it saves again.
TEST_F(KillTest, FullDiskLeavesEveryFileAsItWas) {
  ASSERT_EQ(run(scriptFor(0, 6)), 0) << log();
  const bool tmpfs = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k,mode=0700") == 0;
  std::vector<Bytes> before;
  if (tmpfs) {
    // The same files on a small memory disk, then filled to the last byte.
    ::umount(dir_.c_str());
    const std::vector<Bytes> files = snapshot();
    ASSERT_EQ(::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k,mode=0700"), 0);
    for (std::size_t i = 0; i < std::size(kFiles); ++i) writeFile(kFiles[i], files[i]);
    const int fill = ::open(path("filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::vector<char> block(4096, 'x');
    while (::write(fill, block.data(), block.size()) > 0) {
    }
    ::close(fill);
  }
  before = snapshot();
  const int status = run(scriptFor(100, 6), As::Self, !tmpfs);
  EXPECT_EQ(status, 0) << log();
  EXPECT_EQ(snapshot(), before);
  std::vector<std::string> names = listFolder();
  names.erase(std::remove(names.begin(), names.end(), "filler"), names.end());
  EXPECT_EQ(names.size(), std::size(kFiles));  // no temporary file left
  if (tmpfs) {
    ::unlink(path("filler").c_str());
    EXPECT_EQ(run(scriptFor(200, 6)), 0) << log();
    EXPECT_EQ(check({200, 201, 202, 203, 204, 205}), "");
    const std::vector<Bytes> last = snapshot();
    ASSERT_EQ(::umount(dir_.c_str()), 0);
    for (std::size_t i = 0; i < std::size(kFiles); ++i) writeFile(kFiles[i], last[i]);
  }
  std::printf("full disk: %s\n", tmpfs ? "a 256 KiB memory disk, filled" : "a file-size limit of one byte");
}

// A folder the game may read but not write: it plays on what it read, and
// every file stays as it was.
TEST_F(KillTest, ReadOnlyFolderLeavesEveryFileAsItWas) {
  ASSERT_EQ(run(scriptFor(0, 6)), 0) << log();
  const std::vector<Bytes> before = snapshot();
  // Root writes anywhere, so the game then runs without that power.
  const bool root = ::geteuid() == 0;
  ::chmod(dir_.c_str(), 0555);
  EXPECT_EQ(run(scriptFor(100, 6), root ? As::Nobody : As::Self), 0) << log();
  ::chmod(dir_.c_str(), 0700);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(listFolder().size(), std::size(kFiles));
  EXPECT_EQ(check({0, 1, 2, 3, 4, 5}), "");
}

}  // namespace
