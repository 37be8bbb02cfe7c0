#include "ui/notice.h"

#include "core/globals.h"
#include "platform/platform.h"
#include "ui/ui.h"

namespace ui {

namespace {
// English, Korean, Japanese.
const char* const kDiskFull[3] = {
    "Could not save: the disk is full",
    "저장하지 못했습니다: 디스크가 가득 찼습니다",
    "保存できませんでした：ディスクがいっぱいです",
};
const char* const kNotSaved[3] = {
    "Could not save your progress",
    "진행 상황을 저장하지 못했습니다",
    "進行状況を保存できませんでした",
};
}  // namespace

void showSaveFailedNotice(SaveFailure why) {
  vp::Scene* scene = vp::Director::getInstance()->getRunningScene();
  if (!scene) return;
  scene->removeChildByTag(kSaveNoticeTag);
  const char* text = (why == SaveFailure::DiskFull ? kDiskFull : kNotSaved)[countryIndex()];
  // The look of the game's other text notices: a dark strip, white text.
  vp::Sprite* strip = vp::Sprite::createSolid(vp::Size(560, 72), vp::Color3B(48, 34, 24));
  strip->setOpacity(220);
  vp::Label* label = vp::Label::createWithSystemFont(text, "Arial", 28, vp::Size(540, 72), vp::TextHAlignment::CENTER,
      vp::TextVAlignment::CENTER);
  label->setTextColor(vp::Color4B::WHITE);
  addAt(strip, label, 0, 0);
  const vp::Vec2 c = centre();
  strip->setPosition(c.x, c.y - 420);  // low, where the advert strip goes, clear of the buttons
  scene->addChild(strip, 10000, kSaveNoticeTag);
  strip->runAction(vp::Sequence::create(vp::DelayTime::create(kSaveNoticeSeconds),
      vp::CallFunc::create([strip] { strip->removeFromParent(); })));
}

}  // namespace ui
