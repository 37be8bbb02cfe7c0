/*
 * Keeps tests of saved state apart from each other and from the real clock. SetUp redirects the
 * writable path and the local time source, and TearDown puts both back before it deletes the
 * folder. The date sits in one global shared by setFakeDate and fakeNow, so a test can move the
 * clock halfway through.
 */
#pragma once
// A fresh temporary writable folder per test, with the state reset and the
// clock fixed, and small helpers to read and write raw files in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/launch.h"
#include "core/paths.h"
#include "core/safe_file.h"

inline std::tm g_fakeNow{};
inline std::tm fakeNow() { return g_fakeNow; }

// A tm counts years from 1900 and months from 0: 2026, 3, 7 is stored as 126, 2, 7. Weekday and
// day of the year stay 0.
inline void setFakeDate(int year, int month, int day, int hour = 12, int minute = 0) {
  g_fakeNow = std::tm{};
  g_fakeNow.tm_year = year - 1900;
  g_fakeNow.tm_mon = month - 1;
  g_fakeNow.tm_mday = day;
  g_fakeNow.tm_hour = hour;
  g_fakeNow.tm_min = minute;
}

using Bytes = std::vector<unsigned char>;

class StateTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/vellumor-state-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    initGlobals();
    setWritablePath(dir_);
    setFakeDate(2026, 3, 7);
    setLocalTimeSource(&fakeNow);
  }
  void TearDown() override {
    setSaveStepHook(nullptr);
    forgetHeldFiles();
    setLocalTimeSource(nullptr);
    setWritablePath("");
    initGlobals();
    std::filesystem::remove_all(dir_);
  }

  // A new process starting the game: static start values, then the launch.
  void freshStart() {
    forgetHeldFiles();
    initGlobals();
    launchDataSteps(dir_);
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

  Bytes readFile(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void writeFile(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::string> listFolder() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename());
    // directory_iterator gives no fixed order; sorting lets a test compare with a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Lowest byte first: 2C 01 00 00 gives 300, FF FF FF FF gives -1. off + 3 must lie inside b.
  static int i32At(const Bytes& b, std::size_t off) {
    return static_cast<int>(static_cast<unsigned>(b[off]) | static_cast<unsigned>(b[off + 1]) << 8 |
                            static_cast<unsigned>(b[off + 2]) << 16 | static_cast<unsigned>(b[off + 3]) << 24);
  }

  std::string dir_;
};
