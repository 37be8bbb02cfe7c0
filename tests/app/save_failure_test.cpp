// A save that cannot be written leaves the player's files as they were and
// says so: a notice over the screen in the player's language and the reason
// on standard error.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/app_delegate.h"
#include "bridge/host_callbacks.h"
#include "bridge/share.h"
#include "core/gibo.h"
#include "core/globals.h"
#include "core/safe_file.h"
#include "core/scenes.h"
#include "platform/driver.h"
#include "platform/platform.h"
#include "shop/shop_layer.h"
#include "tests/app/app_fixture.h"
#include "ui/notice.h"

namespace fs = std::filesystem;

namespace {
int g_errno = 0;
// Every write fails as the disk would, with its errno.
bool failWrites(const std::string&, SaveStep step) {
  if (step != SaveStep::WriteData) return true;
  errno = g_errno;
  return false;
}

class SaveFailureTest : public AppTest {
protected:
  SaveFailureTest() : AppTest("vellumor-save-") {}
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    driver->wait(4);  // the logo, then the title
  }
  void TearDown() override {
    setSaveStepHook(nullptr);
    AppTest::TearDown();
  }
  // A data file's bytes, "(none)" when it is not there.
  std::string bytes(const std::string& name) const {
    std::ifstream in(dir / "data" / name, std::ios::binary);
    if (!in) return "(none)";
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string profile() const { return bytes("chesssave.dat"); }
  // The notice's text, "" when none shows.
  static std::string notice() {
    vp::Node* n = vp::Director::getInstance()->getRunningScene()->getChildByTag(ui::kSaveNoticeTag);
    if (!n || n->getChildren().empty()) return "";
    auto* label = dynamic_cast<vp::Label*>(n->getChildren().front());
    return label ? label->getString() : "?";
  }
  // Runs `save` with writes failing as `arrange` makes them fail; returns
  // what it said on standard error.
  std::string failing(const std::function<void()>& arrange, const std::function<void()>& undo,
      const std::function<void()>& save) {
    testing::internal::CaptureStderr();
    arrange();
    save();
    undo();
    return testing::internal::GetCapturedStderr();
  }
};
}  // namespace

TEST_F(SaveFailureTest, AGrantThatCannotBeSavedIsShownAndLeavesTheFileAsItWas) {
  const std::string path = (dir / "data" / "chesssave.dat").string();
  rlimit fsize{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &fsize), 0);
  auto hookWith = [](int err) {
    return [err] {
      g_errno = err;
      setSaveStepHook(failWrites);
    };
  };
  struct Case {
    const char* what;
    int country;
    std::function<void()> arrange, undo;
    const char* text;
    const char* reason;
  } cases[] = {
      {"full disk", 0, hookWith(ENOSPC), [] { setSaveStepHook(nullptr); }, "Could not save: the disk is full",
          "No space left on device"},
      {"quota used up", 2, hookWith(EDQUOT), [] { setSaveStepHook(nullptr); },
          "保存できませんでした：ディスクがいっぱいです", "Disk quota exceeded"},
      // A real write cut short by the kernel: the file-size limit sits
      // between the length of this message and the profile's 283 bytes.
      {"file too large", 1,
          [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = fsize;
            small.rlim_cur = 200;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
          },
          [&] {
            setrlimit(RLIMIT_FSIZE, &fsize);
            std::signal(SIGXFSZ, SIG_DFL);
          },
          "진행 상황을 저장하지 못했습니다", "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_nCountry = c.country;
    const std::string before = profile();
    ASSERT_EQ(before.size(), 283u);
    const int rings = m_nRing;
    const std::string err = failing(c.arrange, c.undo, [] { doneFreeCharge(100); });
    EXPECT_EQ(m_nRing, rings + 100);  // the game plays on with it
    EXPECT_EQ(profile(), before);
    EXPECT_EQ(notice(), c.text);
    EXPECT_NE(err.find("vellumor: could not save " + path + ": " + c.reason), std::string::npos) << err;
  }
  // One notice at a time, gone after a few seconds; a save that works shows none.
  int notices = 0;
  for (vp::Node* n : vp::Director::getInstance()->getRunningScene()->getChildren())
    notices += n->getTag() == ui::kSaveNoticeTag;
  EXPECT_EQ(notices, 1);
  driver->wait(ui::kSaveNoticeSeconds + 0.1);
  EXPECT_EQ(notice(), "");
  const std::string before = profile();
  doneFreeCharge(1);
  EXPECT_NE(profile(), before);
  EXPECT_EQ(notice(), "");
}

TEST_F(SaveFailureTest, APurchaseOnAFullDiskIsShownOverTheShop) {
  m_nRing = 15000;
  ASSERT_TRUE(replaceSceneById(SceneId::ChessShop));
  driver->frame();
  auto* shop = dynamic_cast<ShopLayer*>(vp::Director::getInstance()->getRunningScene()->getChildren().at(0));
  ASSERT_NE(shop, nullptr);
  const std::string before = profile();
  driver->tap(-234.0f + 156.0f, 191.0f - 165.0f);  // the sixth set, 15000 rings
  const std::string err = failing(
      [] {
        g_errno = ENOSPC;
        setSaveStepHook(failWrites);
      },
      [] { setSaveStepHook(nullptr); }, [&] { driver->tap(0, -324); });
  EXPECT_EQ(m_nRing, 0);
  EXPECT_EQ(profile(), before);
  EXPECT_EQ(notice(), "Could not save: the disk is full");
  EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
}

TEST_F(SaveFailureTest, AGameSavedIntoASlotOnAFullDiskIsShownAndTheSlotKeepsItsGame) {
  const std::string before = bytes("giboinfo.dat");
  addGiboMove(6, 4, 4, 4, 12);
  const std::string err = failing(
      [] {
        g_errno = ENOSPC;
        setSaveStepHook(failWrites);
      },
      [] { setSaveStepHook(nullptr); }, [] { EXPECT_EQ(set_gibo(2), 0); });
  EXPECT_EQ(RGIBO_NAME[4 * 2], 0);  // the slot still shows it is empty
  EXPECT_EQ(bytes("giboinfo.dat"), before);
  EXPECT_EQ(bytes(RmsGibo(2)), "(none)");
  EXPECT_EQ(notice(), "Could not save: the disk is full");
  EXPECT_NE(err.find("vellumor: could not save " + (dir / "data" / RmsGibo(2)).string() + ": No space left on device"),
      std::string::npos)
      << err;
}

// The desktop's share: the game's PGN that cannot be written is shown as a
// failed save, and the picture is kept all the same.
TEST_F(SaveFailureTest, ASharedGameOnAFullDiskIsShownAndThePictureIsStillSaved) {
  setSharedGame("[Event \"?\"]\n\n1. e4 *\n");
  std::string picture;
  const std::string err = failing(
      [] {
        g_errno = ENOSPC;
        setSaveStepHook(failWrites);
      },
      [] { setSaveStepHook(nullptr); }, [&] { picture = saveShareScreenshot(); });
  setSharedGame("");
  ASSERT_FALSE(picture.empty());
  EXPECT_TRUE(fs::is_regular_file(picture));
  const std::string pgn = picture.substr(0, picture.size() - 4) + ".pgn";
  EXPECT_FALSE(fs::exists(pgn));
  EXPECT_EQ(notice(), "Could not save: the disk is full");
  EXPECT_NE(err.find("vellumor: could not save " + pgn + ": No space left on device"), std::string::npos) << err;
}
