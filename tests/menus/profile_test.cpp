// Profile creation: portraits, the gender mark, the nickname field and its
// commits, and Set into the mode chosen on the title.
#include <cstring>

#include "menus_fixture.h"
#include "profile/create_id.h"
#include "profile/nickname_input_layer.h"

using namespace vp;

namespace {

class ProfileTest : public MenusTest {
protected:
  CreateId* createId() { return screen<CreateId>(); }
  TextField* field() { return createId()->m_pNickname->m_pTextField; }
  void tapField() { driver_->tap(0, 13); }
  std::string savedNickname() {
    resetGlobals();
    userNicknameRead();
    return m_cNickname;
  }
};

TEST_F(ProfileTest, ArrowsCycleThroughTheSixteenPortraits) {
  open(SceneId::CreateId);
  EXPECT_GE(m_nMyChar, 1);
  EXPECT_LE(m_nMyChar, 16);
  auto portrait = [&] { return static_cast<Sprite*>(createId()->getChildByTag(CreateId::kPhotoTag))->getFile(); };
  m_nMyChar = 1;
  driver_->tap(-136, 105);
  EXPECT_EQ(m_nMyChar, 16);
  EXPECT_EQ(portrait(), "photo/p16.png");
  driver_->tap(136, 105);
  EXPECT_EQ(m_nMyChar, 1);
  EXPECT_EQ(portrait(), "photo/p1.png");
  driver_->tap(136, 105);
  EXPECT_EQ(portrait(), "photo/p2.png");
  EXPECT_EQ(effectCount("snd/select.ogg"), 3);
}

TEST_F(ProfileTest, TheGenderMarkMovesOnlyToTheOtherSide) {
  open(SceneId::CreateId);
  Sprite* check = createId()->m_pCheck;
  const float male = check->getPositionX();
  driver_->tap(-60, -70);
  EXPECT_EQ(effectCount("snd/select.ogg"), 0);
  EXPECT_FLOAT_EQ(check->getPositionX(), male);
  driver_->tap(185 + 34, -70 - 34);
  EXPECT_TRUE(m_bFemale);
  EXPECT_FLOAT_EQ(check->getPositionX(), male + 245);
  driver_->tap(185, -70);
  EXPECT_EQ(effectCount("snd/select.ogg"), 1);
  // A tap on nothing is swallowed and changes nothing.
  driver_->tap(-250, -300);
  EXPECT_TRUE(m_bFemale);
  EXPECT_EQ(effectCount("snd/select.ogg"), 1);
  // The next visit in the same run keeps the choice.
  open(SceneId::CreateId);
  EXPECT_FLOAT_EQ(createId()->m_pCheck->getPositionX(), male + 245);
}

TEST_F(ProfileTest, TheFieldCommitsOnReturnAndWhenTypedPastSevenCharacters) {
  open(SceneId::CreateId);
  tapField();
  EXPECT_TRUE(field()->isAttachedWithIME());
  EXPECT_EQ(effectCount("snd/select.ogg"), 1);
  // Return on an empty field: refused, the keyboard stays.
  driver_->key("RETURN");
  EXPECT_TRUE(field()->isAttachedWithIME());
  EXPECT_EQ(m_cNickname[0], 0);
  driver_->key("Bo");
  driver_->key("RETURN");
  EXPECT_FALSE(field()->isAttachedWithIME());
  EXPECT_STREQ(m_cNickname, "Bo");
  EXPECT_EQ(savedNickname(), "Bo");

  // Seven characters fill it; the eighth is refused and commits the seven.
  open(SceneId::CreateId);
  tapField();
  driver_->key("가나다라마바사");
  EXPECT_EQ(field()->getCharCount(), 7u);
  EXPECT_EQ(savedNickname(), "Bo");
  driver_->key("x");
  EXPECT_EQ(field()->getText(), "가나다라마바사");
  EXPECT_EQ(savedNickname(), "가나다라마바사");
  EXPECT_EQ(field()->missingGlyphCount(), 0);
  shot("profile-keyboard");
}

TEST_F(ProfileTest, SetKeepsWhatTheFieldShowsAndUsesTheDefaultOnlyForAnEmptyField) {
  standInMatch();
  m_nSelectedMenu = 3;
  open(SceneId::CreateId);
  tapField();
  driver_->key("Eve");
  driver_->tap(0, -170);
  EXPECT_EQ(showing(), "Practice");
  EXPECT_EQ(savedNickname(), "Eve");

  std::filesystem::remove(dir_ / "nickname.dat");
  resetGlobals();
  m_nSelectedMenu = 3;
  open(SceneId::CreateId);
  const int portrait = m_nMyChar;
  driver_->tap(0, -170);
  EXPECT_STREQ(m_cNickname, "Morvath");
  reload();
  EXPECT_STREQ(m_cNickname, "Morvath");
  EXPECT_EQ(m_nMyChar, portrait);
  EXPECT_EQ(firstChars("ab가나cdefg", 4), "ab가나");
  EXPECT_EQ(firstChars("abc", 7), "abc");
}

TEST_F(ProfileTest, SetContinuesIntoTheModeChosenOnTheTitle) {
  standInMatch();
  const char* scenes[] = {"", "WaitRoom", "ChessGame", "Practice"};
  for (int mode = 1; mode <= 3; ++mode) {
    resetGlobals();
    m_nSelectedMenu = mode;
    ex_bInitGame = 0;
    open(SceneId::CreateId);
    driver_->tap(0, -170);
    EXPECT_EQ(showing(), scenes[mode]) << mode;
    if (mode == 2) {
      EXPECT_EQ(ex_bInitGame, 1);
    }
  }
}

TEST_F(ProfileTest, BackLeavesWithoutAProfileSoTheTitleAsksAgain) {
  for (int lang : {1, 2}) {
    m_nCountry = lang;
    open(SceneId::CreateId);
    shot("profile-" + std::to_string(lang));
  }
  m_nCountry = 0;
  ex_nGooPlay = 1;
  open(SceneId::CreateId);
  tapField();
  driver_->key("Ann");
  driver_->key("RETURN");
  driver_->tap(-236, 438);
  EXPECT_EQ(showing(), "Title");
  EXPECT_EQ(m_nMyChar, 0);
  EXPECT_STREQ(m_cNickname, "Ann");  // committed before Back
  driver_->tap(0, 194);
  EXPECT_EQ(showing(), "CreateId");
  driver_->back();
  EXPECT_EQ(showing(), "Title");
}

TEST_F(ProfileTest, AFieldTheKeyboardWouldCoverIsLiftedAboveItAndStaysThere) {
  open(SceneId::CreateId);
  NicknameInputLayer* layer = createId()->m_pNickname;
  TextField* f = field();
  // Where the screen puts it, the keyboard (the lower 40%) leaves it alone.
  const float normal = f->getPositionY();
  tapField();
  EXPECT_FLOAT_EQ(f->getPositionY(), normal);
  driver_->key("Al");
  driver_->key("RETURN");
  // Lower down it is moved up until its bottom edge meets the keyboard's top.
  f->setPositionY(100);
  const Rect cover = keyboard::coverRect();
  tapField();  // the zone still opens the keyboard for it
  EXPECT_FLOAT_EQ(KeyboardNotiLayer::getRect(f).getMinY(), cover.getMaxY());
  EXPECT_EQ(layer->m_pTrackNode, f);
  // Closing the keyboard leaves it where it went.
  const float raised = f->getPositionY();
  driver_->key("RETURN");
  EXPECT_FALSE(f->isAttachedWithIME());
  EXPECT_FLOAT_EQ(f->getPositionY(), raised);
}

}  // namespace
