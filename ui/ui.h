#pragma once
// Small building blocks the screens share: the language folder of a
// localised image, two-look buttons cut from one image, and placing a child
// at an offset from its parent image's centre.
#include <string>

#include "platform/platform.h"

namespace ui {

// "menu/us/menu1.png" becomes "menu/kr/menu1.png" for Korean, "menu/jp/..." for Japanese.
std::string localised(const std::string& pathWithUs);

// "photo/p%d.png"; ids outside 0..16 show portrait 0.
std::string photo(int id);

// Centre of the visible area.
vp::Vec2 centre();

// A sprite of `file` cut to `rect`.
vp::Sprite* cut(const std::string& file, const vp::Rect& rect);

// A button whose looks are rectangles of one image.
vp::MenuItemSprite* button(const std::string& file, const vp::Rect& normal, const vp::Rect& pressed,
    const vp::MenuItem::Callback& cb);
// A button of one plain image without a pressed look.
vp::MenuItemSprite* plainButton(const std::string& file, const vp::MenuItem::Callback& cb);

// Adds `child` to `parent` at an offset from the centre of the parent's image.
void addAt(vp::Node* parent, vp::Node* child, float dx, float dy, int z = 0, int tag = -1);

// A label in black, centred on its lines.
vp::Label* text(const std::string& s, const std::string& font, float size,
    const vp::Color4B& colour = vp::Color4B::BLACK);

// One-item menu at the origin of its parent, so the item's position is in the parent's space.
vp::Menu* single(vp::MenuItem* item);

}  // namespace ui
