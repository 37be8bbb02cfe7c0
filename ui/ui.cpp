/*
 * Turns paths, ids and offsets into localised names, positions and engine nodes. No state is kept
 * here: the language and the visible area are asked for again on each call.
 */
#include "ui/ui.h"

#include <cstdio>

#include "core/globals.h"
#include "core/roster.h"

namespace ui {

std::string localised(const std::string& path) {
  static const char* kFolder[] = {"us", "kr", "jp"};
  const std::string::size_type at = path.find("/us/");
  // The slashes are part of the match, so a path starting with "us/" also comes back unchanged.
  if (at == std::string::npos) return path;
  // In "menu/us/menu1.png" the match is at 4, so "menu/" and "/menu1.png" are kept around the
  // folder.
  return path.substr(0, at + 1) + kFolder[countryIndex()] + path.substr(at + 3);
}

std::string photo(int id) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "photo/p%d.png", validCharacterId(id) ? id : 0);
  return buf;
}

vp::Vec2 centre() {
  vp::Director* d = vp::Director::getInstance();
  const vp::Size s = d->getVisibleSize();
  const vp::Vec2 o = d->getVisibleOrigin();
  // The visible area may not start at zero: origin (0, 80) with size 640 by 960 gives (320, 560).
  return {o.x + s.width / 2, o.y + s.height / 2};
}

vp::Sprite* cut(const std::string& file, const vp::Rect& rect) { return vp::Sprite::create(file, rect); }

vp::MenuItemSprite* button(const std::string& file, const vp::Rect& normal, const vp::Rect& pressed,
    const vp::MenuItem::Callback& cb) {
  return vp::MenuItemSprite::createFromRects(file, normal, pressed, cb);
}

vp::MenuItemSprite* plainButton(const std::string& file, const vp::MenuItem::Callback& cb) {
  return vp::MenuItemSprite::create(vp::Sprite::create(file), nullptr, cb);
}

void addAt(vp::Node* parent, vp::Node* child, float dx, float dy, int z, int tag) {
  const vp::Size s = parent->getContentSize();
  // Offset (0, 0) in a 560 by 72 parent gives (280, 36).
  child->setPosition(s.width / 2 + dx, s.height / 2 + dy);
  parent->addChild(child, z, tag);
}

vp::Label* text(const std::string& s, const std::string& font, float size, const vp::Color4B& colour) {
  // A dot marks a font file, as in "fonts/arial.ttf"; "Arial" is a system font.
  vp::Label* l = font.find('.') != std::string::npos
                     ? vp::Label::createWithTTF(s, font, size, vp::Size::ZERO, vp::TextHAlignment::CENTER)
                     : vp::Label::createWithSystemFont(s, font, size, vp::Size::ZERO, vp::TextHAlignment::CENTER);
  l->setTextColor(colour);
  return l;
}

vp::Menu* single(vp::MenuItem* item) {
  vp::Menu* m = vp::Menu::create(item);
  m->setPosition(0, 0);
  return m;
}

}  // namespace ui
