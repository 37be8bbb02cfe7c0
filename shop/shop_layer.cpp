/*
 * Builds and runs a shop screen for whichever catalogue the derived class names. The constructor
 * receives pointers to that catalogue's ownership flags, equipped number and cursor, and the
 * callbacks write straight through them, so the choices outlive the scene. init() creates the
 * nodes first and then brings marks, texts and buttons in line with that state; later each tap
 * changes the state and refreshes just the parts it affects. A popup does not block input by
 * itself: the callbacks test m_bPopup and return.
 */
#include "shop/shop_layer.h"

#include <algorithm>

#include "core/globals.h"
#include "core/savedata.h"
#include "core/scenes.h"
#include "core/screen.h"
#include "core/sound.h"
#include "ui/scaffold.h"
#include "ui/ui.h"

using namespace vp;

namespace {

Label* blackLabel(const std::string& text, const char* font) {
  Label* l = Label::createWithSystemFont(text, font, 24);
  l->setTextColor(Color4B::BLACK);
  return l;
}

}  // namespace

// The three pointers are kept, not copied from, so what they point to must outlive the layer. The
// flag array needs at least itemCount(kind) entries.
ShopLayer::ShopLayer(ShopKind kind, unsigned char* owned, int* equip, int* cursor)
    : kind_(kind), owned_(owned), equip_(equip), cursor_(cursor) {
  // The shop opens with the cursor on the equipped item, whatever was selected on the last visit.
  // equipped() reads kind_ and equip_, which the initialiser list has already set.
  m_bPopup = false;
  *cursor_ = equipped();
  schedule(&ShopLayer::timer, 1.0f);
}

ShopLayer::~ShopLayer() {
  ui::removeListeners({m_pKeyListener});
  unschedule(&ShopLayer::timer);
  // The next scene may already have put its own label there.
  ui::dropRingLabel(m_pRingLabel);
}

int ShopLayer::cursor() const { return isItem(kind_, *cursor_) ? *cursor_ : 0; }
int ShopLayer::equipped() const { return isItem(kind_, *equip_) ? *equip_ : 0; }
// The range check has to come first, since it guards the array read after it.
bool ShopLayer::owned(int index) const { return isItem(kind_, index) && owned_[index] != 0; }

float ShopLayer::cx() const { return origin.x + mWinSize.width / 2; }
float ShopLayer::cy() const { return origin.y + mWinSize.height / 2; }

std::string ShopLayer::localised(const char* file) { return ui::localised(std::string("shop/us/") + file); }

void ShopLayer::addAtOffset(Node* parent, Node* child, float dx, float dy, int tag) {
  ui::addAt(parent, child, dx, dy, 0, tag);
}

void ShopLayer::addCloseButton(Node* popup, float dx, float dy, const MenuItem::Callback& cb) {
  MenuItem* close = MenuItemSprite::createFromRects("game/popx.png", Rect(0, 0, 82, 81), Rect(82, 0, 82, 81), cb);
  close->setPosition(dx, dy);
  addAtOffset(popup, Menu::create(close), 0, 0);
}

bool ShopLayer::init() {
  if (!Layer::init()) return false;
  // Comes before the layout, which reads the globals origin and mWinSize through cx() and cy().
  ui::refreshScreen();

  m_pKeyListener = ui::listenForKeys(this);

  ui::addBackdropAndBack(
      this, [this](Ref* r) { backCallback(r); }, 0);
  m_pRingLabel = ui::addRingBox(this, 0);

  const bool chess = kind_ == ShopKind::Chessman;
  // The tappable tab belongs to the twin shop, and the image added after it marks the current one.
  // The pair of files and the tab's x therefore swap with the kind.
  const std::string tabFile = localised(chess ? "tab3_s.png" : "tab2_s.png");
  Menu* tab = Menu::create(MenuItemImage::create(tabFile, tabFile, [this](Ref* r) { tabCallback(r); }));
  tab->setPosition(cx() + (chess ? 210 : 0), cy() + 339);
  addChild(tab);
  Sprite* activeTab = Sprite::create(localised(chess ? "tab2.png" : "tab3.png"));
  activeTab->setPosition(cx(), cy() + 325);
  addChild(activeTab);

  // One frame behind each row of tiles, 165 points apart like the rows in the catalogue.
  for (float y : {119.0f, -46.0f}) {
    Sprite* frame = Sprite::create("shop/frame.png");
    frame->setPosition(cx(), cy() + y);
    addChild(frame);
  }

  Menu* tiles = Menu::create();
  for (int i = 0; i < itemCount(kind_); ++i) {
    MenuItemImage* tile =
        MenuItemImage::create(itemTile(kind_, i), itemTile(kind_, i), [this](Ref* r) { tileCallback(r); });
    // selectItem() reads this tag back as the item's index; without it a tap could not be told
    // apart from another.
    tile->setTag(i);
    const Vec2 at = tileOffset(kind_, i);
    tile->setPosition(cx() + at.x, cy() + at.y);
    tiles->addChild(tile);
  }
  addChild(tiles);

  m_pEquipMark = Sprite::create(localised("equip.png"));
  addChild(m_pEquipMark);
  // Every item gets a mark now, and setSoldOut() decides which are visible. The array is sized for
  // the eight sets, so in the board shop the last two entries stay null and loops must stop at
  // itemCount().
  for (int i = 0; i < itemCount(kind_); ++i) {
    m_pSoldOut[i] = Sprite::create(localised("soldout.png"));
    const Vec2 at = markOffset(kind_, i);
    m_pSoldOut[i]->setPosition(cx() + at.x, cy() + at.y);
    addChild(m_pSoldOut[i]);
  }
  m_pCursorMark = Sprite::create("shop/arrow.png");
  addChild(m_pCursorMark);

  Sprite* box = Sprite::create("shop/exp_pop.png");
  box->setPosition(cx(), cy() - 175);
  addChild(box);
  m_pNameLabel = blackLabel("", "Arial");
  addAtOffset(box, m_pNameLabel, -170, 53);
  m_pExpLabel = blackLabel("", "Arial");
  addAtOffset(box, m_pExpLabel, 0, -30);

  addBelowDescription();

  // Buy and use share one place on the screen; setButton() shows at most one of them.
  m_pBuyMenu = Menu::create(MenuItemSprite::createFromRects(localised("bt_buy.png"), Rect(0, 0, 237, 102),
      Rect(0, 102, 237, 102), [this](Ref* r) { buyCallback(r); }));
  m_pBuyMenu->setPosition(cx(), cy() - 324);
  addChild(m_pBuyMenu);
  m_pUseMenu = Menu::create(MenuItemSprite::createFromRects(localised("bt_use.png"), Rect(0, 0, 237, 102),
      Rect(0, 102, 237, 102), [this](Ref* r) { useCallback(r); }));
  m_pUseMenu->setPosition(cx(), cy() - 324);
  addChild(m_pUseMenu);

  const Vec2 mark = markOffset(kind_, equipped());
  m_pEquipMark->setPosition(cx() + mark.x, cy() + mark.y);
  const Vec2 arrow = cursorOffset(kind_, cursor());
  m_pCursorMark->setPosition(cx() + arrow.x, cy() + arrow.y);
  showTexts();
  setSoldOut();
  setButton();
  return true;
}

// A label stays where the layout puts it unless its text would then reach
// the box's rim; then it moves inwards just enough (the longest Japanese
// names, the three-line Korean and Japanese descriptions).
void ShopLayer::keepInside(Label* label, float dx, float dy) {
  // The limits apply to the label's centre, hence the half sizes. In a box 500 wide, a label 200
  // wide with dx -170 would be centred at 80, and the lower limit 12 + 100 moves it to 112. For a
  // label too large for the box the second limit wins, which keeps its right and top edges inside.
  constexpr float kMargin = 12;
  const Size box = label->getParent()->getContentSize(), l = label->getContentSize();
  float x = box.width / 2 + dx, y = box.height / 2 + dy;
  x = std::max(x, kMargin + l.width / 2);
  x = std::min(x, box.width - kMargin - l.width / 2);
  y = std::max(y, kMargin + l.height / 2);
  y = std::min(y, box.height - kMargin - l.height / 2);
  label->setPosition(x, y);
}

void ShopLayer::showTexts() {
  // The text is set before keepInside() because the label's size depends on it. Each call starts
  // again from the layout offset, so a shift made for a long name does not carry over to the next.
  m_pNameLabel->setString(itemName(kind_, m_nCountry, cursor()));
  keepInside(m_pNameLabel, -170, 53);
  m_pExpLabel->setString(itemExp(kind_, m_nCountry, cursor()));
  keepInside(m_pExpLabel, 0, -30);
}

void ShopLayer::setButton() {
  const int i = cursor();
  // An unowned item offers buy, an owned one that is not equipped offers use, and the equipped one
  // offers neither.
  m_pBuyMenu->setVisible(!owned(i));
  m_pUseMenu->setVisible(owned(i) && i != equipped());
}

void ShopLayer::setSoldOut() {
  for (int i = 0; i < itemCount(kind_); ++i) m_pSoldOut[i]->setVisible(owned(i) && i != equipped());
}

void ShopLayer::timer(float) {
  // Reading and clearing the flag in one atomic step keeps a change raised in between from being
  // lost. The label may lag behind such a change by up to a second, the timer's period.
  if (m_bChangeRing.exchange(false)) setRingNum();
}

void ShopLayer::selectItem(Ref* sender) {
  if (m_bPopup) return;
  auto* tile = dynamic_cast<Node*>(sender);
  // A sender that is no node, or whose tag is no index of this catalogue, leaves the cursor
  // untouched.
  if (!tile || !isItem(kind_, tile->getTag())) return;
  playEffect("snd/select.ogg");
  *cursor_ = tile->getTag();
  const Vec2 at = cursorOffset(kind_, cursor());
  m_pCursorMark->setPosition(cx() + at.x, cy() + at.y);
  showTexts();
  setButton();
}

void ShopLayer::buyCallback(Ref*) {
  // An owned item is never charged again, whatever asks for the purchase.
  if (m_bPopup || owned(cursor())) return;
  const int i = cursor();
  const int price = itemPrice(kind_, i);
  // Having exactly the price is enough: 5000 rings buy a 5000 item and leave 0.
  if (m_nRing < price) {
    playEffect("snd/select.ogg");
    setNotPopup();
    return;
  }
  playEffect("snd/buy.ogg");
  m_nRing -= price;
  setRingNum();
  owned_[i] = 1;
  *equip_ = i;
  // Saved after the charge, the ownership and the equipping are all done, so the file cannot hold
  // one without the others.
  saveData();
  const Vec2 mark = markOffset(kind_, i);
  m_pEquipMark->setPosition(cx() + mark.x, cy() + mark.y);
  setButton();
  setSoldOut();
}

void ShopLayer::useCallback(Ref*) {
  if (m_bPopup || !owned(cursor())) return;
  playEffect("snd/buy.ogg");
  *equip_ = cursor();
  // Stored at once like every other change of the profile, so the choice
  // survives the game being closed before some other scene saves.
  saveData();
  const Vec2 mark = markOffset(kind_, equipped());
  m_pEquipMark->setPosition(cx() + mark.x, cy() + mark.y);
  setSoldOut();
  setButton();
}

void ShopLayer::setNotPopup() {
  // Set for as long as the popup is up; notPopupXCallback() must clear it, or the shop would
  // ignore taps and Back for good.
  m_bPopup = true;
  Sprite* popup = Sprite::create("menu/popup.png");
  popup->setPosition(cx(), cy());
  addChild(popup, 0, kTagNotPopup);
  addAtOffset(popup, blackLabel(strNotEnoughRings(kind_, m_nCountry), "Arial"), 0, 0);
  addCloseButton(popup, 230, 200, [this](Ref* r) { notPopupXCallback(r); });
}

void ShopLayer::notPopupXCallback(Ref*) {
  playEffect("snd/select.ogg");
  m_bPopup = false;
  removeChildByTag(kTagNotPopup);
}

void ShopLayer::backCallback(Ref*) {
  if (m_bPopup) return;
  playEffect("snd/select.ogg");
  // The value was set before the shop was entered and switching tabs leaves it alone. Anything but
  // the lobby or a match leads to the title.
  switch (m_nShopOldScene) {
    case kReturnLobby: replaceSceneById(SceneId::WaitRoom); break;
    case kReturnMatch:
      ex_bInitGame = 0;
      replaceSceneById(SceneId::ChessGame);
      break;
    default: replaceSceneById(SceneId::Title); break;
  }
}

void ShopLayer::onKeyReleased(KeyCode key, Event*) {
  if (key != KeyCode::KEY_BACK) return;
  // Sharing the button's path means the key is ignored too while a popup is open. The null sender
  // is fine because backCallback() does not use it.
  backCallback(nullptr);
}
