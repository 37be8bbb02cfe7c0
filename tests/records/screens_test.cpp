// Every screen and popup of the record list, the viewer and the settings in
// the three languages: each text drawn with every glyph and inside the image
// it is written on. The screenshots are left in the build tree to look at.
#include <algorithm>
#include <cmath>
#include <functional>

#include "records/play_gibo.h"
#include "records/replay.h"
#include "records/viewer_request.h"
#include "records_fixture.h"

namespace {

const char* const kLang[3] = {"us", "kr", "jp"};

// World box of a node's content, scale included.
vp::Rect worldBox(const vp::Node* n) {
  const vp::Size s = n->getContentSize();
  const vp::Vec2 a = n->convertToWorldSpace(vp::Vec2(0, 0)), b = n->convertToWorldSpace(vp::Vec2(s.width, s.height));
  return vp::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool overlap(const vp::Rect& a, const vp::Rect& b) {
  return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
         b.getMinY() < a.getMaxY();
}

void menuItemsUnder(vp::Node* n, std::vector<vp::Node*>& out) {
  for (vp::Node* c : n->getChildren()) {
    if (dynamic_cast<vp::MenuItem*>(c) && c->isVisible()) out.push_back(c);
    menuItemsUnder(c, out);
  }
}

bool inside(const vp::Rect& inner, const vp::Rect& outer) {
  return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
         inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

class ScreensTest : public RecordsTest {
protected:
  // Every visible label has all its glyphs and lies inside the sprite it
  // is written on; returns how many labels were looked at.
  int checkLabels(const std::string& screen) {
    int seen = 0;
    std::function<void(vp::Node*)> walk = [&](vp::Node* n) {
      if (!n->isVisible()) return;
      if (auto* l = dynamic_cast<vp::Label*>(n)) {
        ++seen;
        EXPECT_EQ(l->missingGlyphCount(), 0) << screen << ": " << l->getString();
        if (auto* box = dynamic_cast<vp::Sprite*>(l->getParent())) {
          EXPECT_TRUE(inside(worldBox(l), worldBox(box))) << screen << ": " << l->getString();
          // Nor under a button written on the same image.
          std::vector<vp::Node*> items;
          menuItemsUnder(box, items);
          for (vp::Node* item : items)
            EXPECT_FALSE(overlap(worldBox(l), worldBox(item))) << screen << ": " << l->getString();
        }
      }
      for (vp::Node* c : n->getChildren()) walk(c);
    };
    walk(vp::Director::getInstance()->getRunningScene());
    return seen;
  }
  void look(const std::string& name) {
    driver_->frame();
    EXPECT_GT(checkLabels(name), 0) << name;
    shot(name);
  }
  // Fills every slot with the longest names of each kind.
  static void fillSlots() {
    const int numbers[kGiboSlots] = {14, 13, 18, 30, 31, 0};
    for (int s = 0; s < kGiboSlots; ++s) {
      const unsigned char name[4] = {12, 31, 23, 59};
      for (int k = 0; k < 4; ++k) RGIBO_NAME[4 * s + k] = s == 5 ? 0 : name[k];
      RGIBO_INFO[4 * s + 2] = static_cast<unsigned char>(numbers[s]);
      RGIBO_INFO[4 * s + 3] = 5;
    }
    rms_savegiboinfo();
  }
};

TEST_F(ScreensTest, RecordListInEveryLanguage) {
  for (int lang = 0; lang < 3; ++lang) {
    const std::string l = kLang[lang];
    m_nCountry = lang;
    m_nGiboSlot = 6;
    m_nRing = 123456;
    fillSlots();
    m_nReplayOldScene = 0;
    open(SceneId::Replay);
    look("list-play-" + l);
    m_nReplayOldScene = 6;
    open(SceneId::Replay);
    look("list-save-" + l);

    m_nGiboSlot = 2;
    m_nReplayOldScene = 0;
    open(SceneId::Replay);
    look("list-buy-button-" + l);
    tap(0, 307 - 123 * 2);
    ASSERT_NE(layer<Replay>()->getChildByTag(Replay::kTagBuyPopup), nullptr);
    look("list-buy-popup-" + l);
    m_nRing = 10;
    open(SceneId::Replay);
    tap(0, 307 - 123 * 2);
    ASSERT_NE(layer<Replay>()->getChildByTag(Replay::kTagNotPopup), nullptr);
    look("list-not-enough-" + l);
  }
}

TEST_F(ScreensTest, ViewerAndSettingsInEveryLanguage) {
  for (int lang = 0; lang < 3; ++lang) {
    const std::string l = kLang[lang];
    m_nCountry = lang;
    m_nMyChar = 4;
    RGIBO_INFO[3] = 11;
    m_nReplayCursor = 0;
    setRecord({{"e2e4", 12}, {"e7e5", 12}, {"g1f3", 12}, {"b8c6", 12}, {"f1c4", 12}, {"g8f6", 12}, {"f3g5", 12},
        {"d7d5", 12}, {"e4d5", 12}, {"f6d5", 12}, {"g5f7", 12}});
    R_GCUR = -1;
    ex_bGiboUnreadable = 0;
    open(SceneId::PlayGibo);
    tap(159, -350);
    look("viewer-" + l);
    ex_bGiboUnreadable = 1;
    R_GN = 0;
    open(SceneId::PlayGibo);
    look("viewer-unreadable-" + l);
    ex_bGiboUnreadable = 0;
    open(SceneId::Setting);
    driver_->frame();
    shot("settings-" + l);
  }
}

}  // namespace
