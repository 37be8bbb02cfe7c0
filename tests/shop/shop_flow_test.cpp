// The two shops tap by tap: selecting, buying, equipping, the popups, the
// ring label and the way back.
#include <cstdio>
#include <filesystem>

#include "bridge/host_callbacks.h"
#include "core/gibo.h"
#include "core/savedata.h"
#include "core/screen.h"
#include "match/chess_game.h"
#include "match/driver_hooks.h"
#include "records/play_gibo.h"
#include "shop_fixture.h"

using namespace vp;

namespace {

// Where the player taps, from the screen layout (design points from the centre).
Vec2 tileAt(ShopKind kind, int i) {
  // Sets stand four to a row: index 5 is column 1, row 1, at (-234 + 156, 191 - 165) = (-78, 26).
  if (kind == ShopKind::Chessman) return Vec2(-234.0f + 156.0f * (i % 4), 191.0f - 165.0f * (i / 4));
  // Boards stand three to a row: index 4 is column 1, row 1, at (0, 26).
  return Vec2(-200.0f + 200.0f * (i % 3), 191.0f - 165.0f * (i / 3));
}
// The mark sits 64 points below the tap point, and its x differs slightly too (-235 against -234,
// -192 against -200). The tests compare these positions exactly, so they can't be derived from
// tileAt.
Vec2 markAt(ShopKind kind, int i) {
  if (kind == ShopKind::Chessman) return Vec2(-235.0f + 156.0f * (i % 4), 127.0f - 165.0f * (i / 4));
  return Vec2(-192.0f + 200.0f * (i % 3), 127.0f - 165.0f * (i / 3));
}
Vec2 cursorAt(ShopKind kind, int i) { return markAt(kind, i) + Vec2(0, 145); }
const Vec2 kBuy(0, -324), kBack(-236, 438), kPreview(210, -113);
// Takes the shop the player is in, not the one wanted: the tap lands on the other shop's tab.
Vec2 tabAt(ShopKind kind) { return kind == ShopKind::Chessman ? Vec2(210, 339) : Vec2(0, 339); }

// This and equipOf give access to the globals themselves, so a test sets up the profile by writing
// through them before it opens a shop.
unsigned char* ownedOf(ShopKind kind) { return kind == ShopKind::Chessman ? m_bChessmanBuy : m_bBoardBuy; }
int& equipOf(ShopKind kind) { return kind == ShopKind::Chessman ? m_nEquipChessman : m_nEquipBoard; }
SceneId sceneOf(ShopKind kind) { return kind == ShopKind::Chessman ? SceneId::ChessShop : SceneId::BoardShop; }
const char* nameOf(ShopKind kind) { return kind == ShopKind::Chessman ? "ChessShop" : "BoardShop"; }

class ShopFlowTest : public ShopTest {
protected:
  // A failed ASSERT inside open() leaves only open(), so this still returns the layer on screen,
  // or null when that is no shop.
  ShopLayer* openShop(ShopKind kind) {
    open(sceneOf(kind));
    return running<ShopLayer>();
  }
  void tapAt(const Vec2& p) { driver_->tap(p.x, p.y); }

  // Reads the profile file back into fresh globals.
  void reload() {
    // Wiping the globals first means that what a test reads afterwards came from the file and not
    // from memory. The path must be set before loadData looks for the file.
    initGlobals();
    setWritablePath(dir_.string());
    ASSERT_EQ(loadData(), 1);
  }
  // SetUp loads without leaving a file behind, so the file exists only once something has been
  // saved.
  bool profileExists() const { return std::filesystem::exists(dir_ / "chesssave.dat"); }

  // The marks as the player sees them: which item shows which mark.
  void expectMarks(ShopLayer* s, int equipped) {
    const ShopKind k = s->kind();
    EXPECT_EQ(at(s->m_pEquipMark), markAt(k, equipped));
    for (int i = 0; i < itemCount(k); ++i) {
      // An owned item shows sold out unless it is the equipped one: with 0 and 3 owned and 3
      // equipped, only 0 does.
      EXPECT_EQ(s->m_pSoldOut[i]->isVisible(), ownedOf(k)[i] && i != equipped) << "sold-out mark " << i;
      EXPECT_EQ(at(s->m_pSoldOut[i]), markAt(k, i));
    }
  }
};

// Each TEST_P on this fixture runs once per shop, with the shop's kind from GetParam().
class EachShop : public ShopFlowTest, public ::testing::WithParamInterface<ShopKind> {};

// The generated names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shops, EachShop, ::testing::Values(ShopKind::Chessman, ShopKind::Board),
    [](const auto& info) { return std::string(nameOf(info.param)); });

TEST_P(EachShop, OpensOnTheEquippedItemWithItsTextsAndNoButton) {
  const ShopKind k = GetParam();
  ownedOf(k)[3] = 1;
  equipOf(k) = 3;
  // Both cursors are left on another item, so the shop passes only if it moves its cursor to the
  // equipped one.
  m_nChessmanCursor = m_nBoardCursor = 1;
  ShopLayer* s = openShop(k);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->cursor(), 3);
  EXPECT_EQ(at(s->m_pCursorMark), cursorAt(k, 3));
  EXPECT_EQ(s->m_pNameLabel->getString(), itemName(k, 0, 3));
  EXPECT_EQ(s->m_pExpLabel->getString(), itemExp(k, 0, 3));
  // The equipped item needs neither button: there is nothing to buy and nothing to switch to.
  EXPECT_FALSE(s->m_pBuyMenu->isVisible());
  EXPECT_FALSE(s->m_pUseMenu->isVisible());
  expectMarks(s, 3);
  // 3000 is the balance a fresh profile starts with; this test never sets it.
  EXPECT_EQ(s->m_pRingLabel->getString(), "3000");
  EXPECT_EQ(mRingNum, s->m_pRingLabel);

  // Selecting shows the item's texts and its button; nothing is bought.
  tapAt(tileAt(k, 4));
  EXPECT_EQ(s->cursor(), 4);
  EXPECT_EQ(at(s->m_pCursorMark), cursorAt(k, 4));
  EXPECT_EQ(s->m_pNameLabel->getString(), itemName(k, 0, 4));
  EXPECT_TRUE(s->m_pBuyMenu->isVisible());
  EXPECT_FALSE(s->m_pUseMenu->isVisible());
  // Item 0 is owned but not equipped, so Use takes the place of Buy.
  tapAt(tileAt(k, 0));
  EXPECT_FALSE(s->m_pBuyMenu->isVisible());
  EXPECT_TRUE(s->m_pUseMenu->isVisible());
  EXPECT_EQ(countEffects("snd/select.ogg"), 2);
  EXPECT_EQ(m_nRing, 3000);
  expectMarks(s, 3);
}

// An equipped index the catalogue lacks (memory the profile's clamps never
// saw) shows the built-in item instead of reading past the tables.
TEST_P(EachShop, AnEquippedIndexOutsideTheCatalogueShowsTheBuiltInItem) {
  const ShopKind k = GetParam();
  // 8 is the first index past the sets and lies outside the boards as well.
  for (int bad : {-3, 8, 100}) {
    equipOf(k) = bad;
    ShopLayer* s = openShop(k);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cursor(), 0);
    EXPECT_EQ(at(s->m_pEquipMark), markAt(k, 0));
    EXPECT_EQ(s->m_pNameLabel->getString(), itemName(k, 0, 0));
    EXPECT_FALSE(s->m_pBuyMenu->isVisible());
  }
}

TEST_P(EachShop, BuyingWithExactlyThePriceLeavesNoRingsEquipsAndIsSaved) {
  const ShopKind k = GetParam();
  const int item = 5;  // 15000 in both catalogues
  // A second owned item, to show after the reload that saving a purchase keeps the earlier ones.
  ownedOf(k)[1] = 1;
  m_nRing = 15000;
  ShopLayer* s = openShop(k);
  tapAt(tileAt(k, item));
  ASSERT_TRUE(s->m_pBuyMenu->isVisible());
  tapAt(kBuy);
  EXPECT_EQ(m_nRing, 0);
  EXPECT_EQ(s->m_pRingLabel->getString(), "0");
  EXPECT_EQ(ownedOf(k)[item], 1);
  EXPECT_EQ(equipOf(k), item);
  EXPECT_EQ(countEffects("snd/buy.ogg"), 1);
  EXPECT_FALSE(s->m_pBuyMenu->isVisible());
  EXPECT_FALSE(s->m_pUseMenu->isVisible());
  // A balance equal to the price is enough, so the popup for too few rings must not open.
  EXPECT_EQ(s->getChildByTag(ShopLayer::kTagNotPopup), nullptr);
  expectMarks(s, item);  // the old equipped item now shows sold out
  EXPECT_TRUE(s->m_pSoldOut[0]->isVisible());

  // Nothing here asks for a save: the purchase itself must have written the file.
  reload();
  EXPECT_EQ(m_nRing, 0);
  EXPECT_EQ(ownedOf(k)[item], 1);
  EXPECT_EQ(ownedOf(k)[1], 1);
  EXPECT_EQ(equipOf(k), item);
}

TEST_P(EachShop, OneRingShortOpensThePopupChargesNothingAndBlocksEveryButton) {
  const ShopKind k = GetParam();
  m_nRing = 9999;
  ShopLayer* s = openShop(k);
  tapAt(tileAt(k, 2));  // 10000 in both catalogues
  tapAt(kBuy);
  Node* popup = s->getChildByTag(ShopLayer::kTagNotPopup);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(s->m_bPopup);
  EXPECT_EQ(m_nRing, 9999);
  EXPECT_EQ(ownedOf(k)[2], 0);
  EXPECT_EQ(equipOf(k), 0);
  EXPECT_EQ(countEffects("snd/buy.ogg"), 0);
  // One for the tile and one for the refused Buy, which sounds as a selection and not as a
  // purchase.
  EXPECT_EQ(countEffects("snd/select.ogg"), 2);
  EXPECT_FALSE(profileExists());
  // The dump writes a line break as a backslash and an n, hence the doubled backslash.
  EXPECT_NE(driver_->dump().find("text=\"Out of the ring.\\nAfter getting the ring use.\""), std::string::npos);
  shot(std::string(nameOf(k)) + "-not-enough");

  // Tiles, tab, Back, Buy, Preview and the Back key all do nothing.
  for (const Vec2& p : {tileAt(k, 0), tabAt(k), kBack, kBuy, kPreview}) tapAt(p);
  driver_->back();
  EXPECT_EQ(topName(), nameOf(k));
  // Still item 2: the tap on tile 0 under the popup did not move the cursor.
  EXPECT_EQ(s->cursor(), 2);
  EXPECT_EQ(m_nRing, 9999);
  EXPECT_EQ(s->getChildByTag(ShopLayer::kTagPreviewPopup), nullptr);
  EXPECT_EQ(countEffects("snd/select.ogg"), 2);

  // The close button sits at (+230, +200) from the popup's centre.
  tapAt(Vec2(230, 200));
  EXPECT_EQ(s->getChildByTag(ShopLayer::kTagNotPopup), nullptr);
  EXPECT_FALSE(s->m_bPopup);
  EXPECT_EQ(countEffects("snd/select.ogg"), 3);
  // With the popup closed the tiles answer again.
  tapAt(tileAt(k, 0));
  EXPECT_EQ(s->cursor(), 0);
}

TEST_P(EachShop, UseMovesTheEquipMarkAndIsSaved) {
  const ShopKind k = GetParam();
  ownedOf(k)[2] = 1;
  ownedOf(k)[4] = 1;
  ShopLayer* s = openShop(k);
  tapAt(tileAt(k, 4));
  ASSERT_TRUE(s->m_pUseMenu->isVisible());
  tapAt(kBuy);  // Use stands where Buy does
  EXPECT_EQ(equipOf(k), 4);
  // Use plays the same sound as a purchase.
  EXPECT_EQ(countEffects("snd/buy.ogg"), 1);
  EXPECT_FALSE(s->m_pBuyMenu->isVisible());
  EXPECT_FALSE(s->m_pUseMenu->isVisible());
  expectMarks(s, 4);
  EXPECT_EQ(m_nRing, 3000);

  tapAt(tileAt(k, 2));
  tapAt(kBuy);
  expectMarks(s, 2);
  // Item 4 is still owned, so losing the equip mark brings its sold-out mark back.
  EXPECT_TRUE(s->m_pSoldOut[4]->isVisible());

  reload();
  EXPECT_EQ(equipOf(k), 2);
  EXPECT_EQ(m_nRing, 3000);
}

TEST_P(EachShop, AnOwnedItemIsNeverChargedAgain) {
  const ShopKind k = GetParam();
  ownedOf(k)[1] = 1;
  // More than the dearest item costs (15000), so a refusal below can't come from a lack of rings.
  m_nRing = 20000;
  ShopLayer* s = openShop(k);
  tapAt(tileAt(k, 1));
  EXPECT_FALSE(s->m_pBuyMenu->isVisible());
  // The direct call goes past the hidden button, so the callback itself must check ownership.
  s->buyCallback(nullptr);  // even when asked directly
  EXPECT_EQ(m_nRing, 20000);
  EXPECT_EQ(equipOf(k), 0);
  EXPECT_EQ(countEffects("snd/buy.ogg"), 0);
  // The built-in item's price of 0 is never charged either, nor a Use of
  // what is not owned.
  tapAt(tileAt(k, 0));
  // Any balance covers a price of 0, so only the ownership check keeps this from counting as a
  // purchase.
  s->buyCallback(nullptr);
  tapAt(tileAt(k, 3));
  // Item 3 is not owned, so Use must neither equip it nor play the sound.
  s->useCallback(nullptr);
  EXPECT_EQ(equipOf(k), 0);
  EXPECT_EQ(m_nRing, 20000);
  EXPECT_EQ(countEffects("snd/buy.ogg"), 0);
}

TEST_P(EachShop, ARingGrantShowsWithinASecondAndTheLabelFollowsTheShopOnScreen) {
  const ShopKind k = GetParam();
  ShopLayer* s = openShop(k);
  // The grant arrives partway through a second, and the wait after it is the longest the label may
  // take to show it.
  driver_->wait(0.4);
  doneFreeCharge(2500);
  driver_->wait(1.0);
  // 3000 + 2500; the grant of 500 further down makes it 6000.
  EXPECT_EQ(s->m_pRingLabel->getString(), "5500");
  EXPECT_FALSE(m_bChangeRing.load());

  // The twin shop's label takes over; the old shop's end leaves it alone.
  tapAt(tabAt(k));
  driver_->frame();
  auto* twin = running<ShopLayer>();
  ASSERT_NE(twin, nullptr);
  EXPECT_NE(twin->kind(), k);
  // The old shop is torn down around the time the new one appears, so it must not clear a pointer
  // that is no longer its own.
  EXPECT_EQ(mRingNum, twin->m_pRingLabel);
  doneFreeCharge(500);
  driver_->wait(1.0);
  EXPECT_EQ(twin->m_pRingLabel->getString(), "6000");

  // Once no shop is on screen nothing points at a label that is gone.
  m_nShopOldScene = 0;
  tapAt(kBack);
  driver_->frame();
  EXPECT_EQ(topName(), "TitleStandIn");
  EXPECT_EQ(mRingNum, nullptr);
  // No expectation follows: the call only has to return while mRingNum is null.
  setRingNum();
}

struct BackCase {
  int oldScene;
  const char* opens;
  unsigned char initGame;  // ex_bInitGame afterwards
};

class BackTest : public ShopFlowTest, public ::testing::WithParamInterface<BackCase> {};

INSTANTIATE_TEST_SUITE_P(Targets, BackTest,
    ::testing::Values(BackCase{1, "WaitRoomStandIn", 1}, BackCase{6, "ChessGameStandIn", 0},
        BackCase{0, "TitleStandIn", 1}, BackCase{3, "TitleStandIn", 1}));

TEST_P(BackTest, BackFromEitherShopReturnsWhereTheChessSetShopWasOpened) {
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "Back key" : "Back button");
    m_nShopOldScene = GetParam().oldScene;
    // Set again on each pass, because the way back to the match clears it to 0.
    ex_bInitGame = 1;
    openShop(ShopKind::Chessman);
    tapAt(tabAt(ShopKind::Chessman));
    driver_->frame();
    ASSERT_EQ(topName(), "BoardShop");
    // Switching tabs must leave the remembered scene alone, or Back would lose the place the
    // player came from.
    EXPECT_EQ(m_nShopOldScene, GetParam().oldScene);
    tapAt(tabAt(ShopKind::Board));
    driver_->frame();
    ASSERT_EQ(topName(), "ChessShop");
    tapAt(tabAt(ShopKind::Chessman));
    driver_->frame();
    driver_->key("RETURN");  // only Back leaves
    driver_->frame();
    ASSERT_EQ(topName(), "BoardShop");
    if (key) driver_->back();
    else tapAt(kBack);
    driver_->frame();
    EXPECT_EQ(topName(), GetParam().opens);
    // 0 only for the match, which is then resumed; the others leave the 1 set above.
    EXPECT_EQ(ex_bInitGame, GetParam().initGame);
  }
}

TEST_F(ShopFlowTest, PreviewShowsBothSidesOfTheSelectedSetAndChangesNothing) {
  ShopLayer* s = openShop(ShopKind::Chessman);
  tapAt(tileAt(ShopKind::Chessman, 4));
  tapAt(kPreview);
  Node* popup = s->getChildByTag(ShopLayer::kTagPreviewPopup);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(s->m_bPopup);
  EXPECT_EQ(at(popup), Vec2(0, 0));
  int pieces = 0;
  for (Node* n : popup->getChildren()) {
    auto* sprite = dynamic_cast<Sprite*>(n);
    // The popup holds other children besides the pieces; only sprites are checked.
    if (!sprite) continue;
    int file = 0, type = 0;
    ASSERT_EQ(std::sscanf(sprite->getFile().c_str(), "chessman/%d_%d.png", &file, &type), 2) << sprite->getFile();
    ASSERT_TRUE(file == 9 || file == 10) << sprite->getFile();
    // Set 4 uses files 9 and 10, one row for each side. Piece types run from 1 to 6, 80 points
    // apart: type 3 stands at x = -40 and type 6 at 200.
    EXPECT_EQ(at(sprite), Vec2(-200.0f + 80.0f * (type - 1), file == 9 ? 50.0f : -100.0f)) << sprite->getFile();
    ++pieces;
  }
  // Two sides of six piece types.
  EXPECT_EQ(pieces, 12);
  shot("preview");
  // Under the popup the buy button does nothing.
  tapAt(kBuy);
  // Set 4 costs 5000 and the balance is 3000, so a Buy that got through would have opened this
  // popup.
  EXPECT_EQ(s->getChildByTag(ShopLayer::kTagNotPopup), nullptr);
  tapAt(Vec2(250, 180));
  EXPECT_EQ(s->getChildByTag(ShopLayer::kTagPreviewPopup), nullptr);
  EXPECT_FALSE(s->m_bPopup);
  EXPECT_EQ(m_nRing, 3000);
  EXPECT_EQ(m_bChessmanBuy[4], 0);
  EXPECT_EQ(m_nEquipChessman, 0);
  // The tile, Preview and the close button; the blocked Buy adds none.
  EXPECT_EQ(countEffects("snd/select.ogg"), 3);
}

TEST_F(ShopFlowTest, ALanguageOutsideTheThreeShowsEnglishTextsAndImages) {
  m_nCountry = 7;
  // With no rings the Buy below must open the popup, whose text is checked as well.
  m_nRing = 0;
  ShopLayer* s = openShop(ShopKind::Board);
  EXPECT_EQ(s->m_pNameLabel->getString(), "Black chess board");
  tapAt(tileAt(ShopKind::Board, 4));
  EXPECT_EQ(s->m_pNameLabel->getString(), "Ice chess board");
  EXPECT_EQ(s->m_pExpLabel->getString(), "Ice chess board. Can be used only in winter?\nIt costs Ring 10000");
  tapAt(kBuy);
  const std::string d = driver_->dump();
  EXPECT_NE(d.find("image=\"shop/us/bt_buy.png\""), std::string::npos);
  EXPECT_NE(d.find("text=\"Out of the ring.\\nAfter getting the ring use.\""), std::string::npos);

  // Korean and Japanese take their own folders.
  for (int country : {1, 2}) {
    // The language is set before the shop is opened, so the new scene is built with that
    // language's images.
    m_nCountry = country;
    openShop(ShopKind::Chessman);
    const std::string folder = country == 1 ? "kr" : "jp";
    EXPECT_NE(driver_->dump().find("image=\"shop/" + folder + "/tab3_s.png\""), std::string::npos);
  }
}

// A set and a board bought in the shops are what the next match and the
// record viewer draw.
TEST_F(ShopFlowTest, BoughtItemsAppearInTheMatchThatFollows) {
  registerSceneFactory(SceneId::ChessGame, [] { return ChessGame::createScene(); });
  registerSceneFactory(SceneId::PlayGibo, [] { return PlayGibo::createScene(); });
  registerMatchDriverHooks();
  m_nMyChar = 1;
  m_nEnemyChar = 2;
  m_nSelectedMenu = 2;  // two players on one device: no computer to wait for
  m_nRing = 20000;
  // Makes Back lead to the match, as if the shop had been opened from it.
  m_nShopOldScene = 6;
  ex_bInitGame = 1;
  // An empty move record, so the match that Back opens has no moves to replay and all its pieces
  // are on the board.
  R_GN = 0;
  openShop(ShopKind::Chessman);
  tapAt(tileAt(ShopKind::Chessman, 2));
  tapAt(kBuy);
  tapAt(tabAt(ShopKind::Chessman));
  driver_->frame();
  tapAt(tileAt(ShopKind::Board, 3));
  tapAt(kBuy);
  // 20000 less 10000 for set 2 and 5000 for board 3.
  EXPECT_EQ(m_nRing, 5000);
  tapAt(kBack);
  driver_->frame();
  ASSERT_EQ(topName(), "ChessGame");
  // Each pass checks the scene on screen, and the first two then open the scene for the next.
  for (int pass : {0, 1, 2}) {
    SCOPED_TRACE(pass == 0 ? "the interrupted match" : pass == 1 ? "a new match" : "the record viewer");
    const std::string d = driver_->dump();
    // Image numbers start at 1, so board 3 is board4.png and the built-in board, which must be
    // gone, is board1.png.
    EXPECT_NE(d.find("image=\"board/board4.png\""), std::string::npos);
    EXPECT_EQ(d.find("image=\"board/board1.png\""), std::string::npos);
    // Set 2 is files 5 (one side) and 6 (the other).
    EXPECT_NE(d.find("image=\"chessman/5_1.png\""), std::string::npos);
    EXPECT_NE(d.find("image=\"chessman/6_6.png\""), std::string::npos);
    // The underscore keeps this to file 1, from the built-in set; without it file 10 would match
    // too.
    EXPECT_EQ(d.find("image=\"chessman/1_"), std::string::npos);
    if (pass == 0) {
      shot("match-with-bought-items");
      // Back left this at 0 to resume the match; 1 makes the next opening start a new one.
      ex_bInitGame = 1;
      open(SceneId::ChessGame);
    } else if (pass == 1) {
      open(SceneId::PlayGibo);
      ASSERT_EQ(topName(), "PlayGibo");
    }
  }
  // The hooks are shared by the whole process, so they are removed before another test runs.
  vp::driver::clearHooks();
}

}  // namespace

namespace {

// Every name and description, in every language, drawn inside the
// description box, clear of its rim and gold line, and of the preview button.
TEST_P(EachShop, EveryItemTextStaysInsideTheDescriptionBox) {
  const ShopKind k = GetParam();
  constexpr float kRim = 12;
  for (int country : {0, 1, 2}) {
    m_nCountry = country;
    ShopLayer* s = openShop(k);
    // The box is the name label's parent, so the label's bounds can be compared directly with 0
    // and the box's size.
    Node* box = s->m_pNameLabel->getParent();
    const Size b = box->getContentSize();
    for (int i = 0; i < itemCount(k); ++i) {
      SCOPED_TRACE("language " + std::to_string(country) + " item " + std::to_string(i));
      tapAt(tileAt(k, i));
      for (Label* l : {s->m_pNameLabel, s->m_pExpLabel}) {
        // A character the font lacks would still take part in the layout, so fitting the box alone
        // does not show that the text is readable.
        EXPECT_EQ(l->missingGlyphCount(), 0);
        const Rect r = l->getBoundingBox();
        EXPECT_GE(r.getMinX(), kRim) << l->getString();
        EXPECT_LE(r.getMaxX(), b.width - kRim) << l->getString();
        EXPECT_GE(r.getMinY(), kRim) << l->getString();
        EXPECT_LE(r.getMaxY(), b.height - kRim) << l->getString();
      }
      // The preview button's left edge, 140 points right of the centre.
      if (k == ShopKind::Chessman) {
        // Half the width added to the label's centre gives its right edge: a name 200 wide centred
        // at 30 would end at 130.
        EXPECT_LT(at(s->m_pNameLabel).x + s->m_pNameLabel->getContentSize().width / 2, 140);
      }
    }
  }
}

}  // namespace
