/*
 * Turns image files and surfaces into reference-counted textures and draws rectangles of them as
 * sprites. A file name goes through the cache, which loads it once and holds a reference of its
 * own. A sprite retains the texture it shows until it switches or dies, so dropping a texture from
 * the cache does not take it from the sprites using it. The source rectangle also sets the content
 * size, which may be changed afterwards to stretch the picture.
 */
#include "platform/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/director.h"
#include "platform/file_utils.h"
#include "platform/internal.h"

namespace vp {

// --- Texture2D ---

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface, const std::string& path) {
  // Null passes straight through, so the result of an image load can be handed in unchecked.
  // Otherwise the surface is consumed even when the conversion fails, and the caller must not free
  // it.
  if (!surface) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return nullptr;
  static std::uint64_t serials = 0;
  auto* t = new Texture2D();
  t->serial_ = ++serials;
  t->surface_ = rgba;
  t->width_ = rgba->w;
  t->height_ = rgba->h;
  t->path_ = path;
  t->autorelease();
  return t;
}

Texture2D::~Texture2D() {
  detail::forgetUpload(this);
  if (surface_) SDL_FreeSurface(surface_);
}

// --- TextureCache ---

TextureCache* TextureCache::getInstance() {
  static TextureCache cache;
  return &cache;
}

// The key is the name as given, not the resolved path. A failed load is not stored, so the next
// request tries again.
Texture2D* TextureCache::addImage(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  const std::string full = FileUtils::getInstance()->fullPathForFilename(name);
  if (full.empty()) return nullptr;
  Texture2D* t = Texture2D::createWithSurface(IMG_Load(full.c_str()), name);
  if (!t) return nullptr;
  // The cache's own reference. The texture comes autoreleased, and without this the map would be
  // left pointing at a freed object.
  t->retain();
  textures_[name] = t;
  return t;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

// Searches by pointer, as the key is not known; a texture that is not in the cache is left alone.
// The entry is erased before the release, so the map does not hold a texture that this release
// destroys.
void TextureCache::removeTexture(Texture2D* tex) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it)
    if (it->second == tex) {
      Texture2D* t = it->second;
      textures_.erase(it);
      t->release();
      return;
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) {
    Texture2D* t = it->second;
    textures_.erase(it);
    t->release();
  }
}

void TextureCache::removeAllTextures() {
  // The map is emptied before the first release, so the cache no longer lists textures that are
  // being destroyed. A moved-from map has no guaranteed content, hence the clear.
  auto all = std::move(textures_);
  textures_.clear();
  for (auto& [k, t] : all) t->release();
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of 1 is the cache's own reference, so no sprite holds the texture.
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// --- Sprite ---

Sprite* Sprite::create() {
  auto* s = new Sprite();
  s->initWithTexture(nullptr, Rect::ZERO, "");
  s->autorelease();
  return s;
}

Sprite* Sprite::create(const std::string& file) {
  auto* s = new Sprite();
  Texture2D* t = TextureCache::getInstance()->addImage(file);
  // The name is kept even when loading failed, so that describe can print it as missing.
  s->initWithTexture(t, t ? Rect(Vec2::ZERO, t->getContentSize()) : Rect::ZERO, file);
  s->autorelease();
  return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  auto* s = new Sprite();
  Texture2D* t = TextureCache::getInstance()->addImage(file);
  s->initWithTexture(t, rect, file);
  s->autorelease();
  return s;
}

Sprite* Sprite::createWithTexture(Texture2D* tex) {
  return createWithTexture(tex, tex ? Rect(Vec2::ZERO, tex->getContentSize()) : Rect::ZERO);
}

Sprite* Sprite::createWithTexture(Texture2D* tex, const Rect& rect) {
  auto* s = new Sprite();
  s->initWithTexture(tex, rect, tex ? tex->getPath() : "");
  s->autorelease();
  return s;
}

// Two by two white pixels carry no colour of their own and leave it to setColor. The order
// matters: creating the sprite sets its size to 2 by 2 and clears solid_, so the wanted size and
// the flag come afterwards.
Sprite* Sprite::createSolid(const Size& size, const Color3B& color) {
  SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  if (px) SDL_FillRect(px, nullptr, SDL_MapRGBA(px->format, 255, 255, 255, 255));
  Sprite* s = createWithTexture(Texture2D::createWithSurface(px, ""), Rect(0, 0, 2, 2));
  s->setContentSize(size);
  s->setColor(color);
  s->solid_ = true;
  return s;
}

Sprite::~Sprite() {
  if (texture_) texture_->release();
}

bool Sprite::initWithTexture(Texture2D* tex, const Rect& rect, const std::string& file) {
  file_ = file;
  // Retained before the old one is released: if both are the same texture, releasing first could
  // destroy it.
  if (tex) tex->retain();
  if (texture_) texture_->release();
  texture_ = tex;
  setTextureRect(rect);
  return true;
}

void Sprite::setTexture(Texture2D* tex) {
  if (tex == texture_) return;
  if (tex) tex->retain();
  if (texture_) texture_->release();
  texture_ = tex;
  file_ = tex ? tex->getPath() : "";
  setTextureRect(tex ? Rect(Vec2::ZERO, tex->getContentSize()) : Rect::ZERO);
}

void Sprite::setTexture(const std::string& file) {
  Texture2D* t = TextureCache::getInstance()->addImage(file);
  setTexture(t);
  // Set last, because the call above replaces file_ with the texture's path, or with "" when the
  // load failed.
  file_ = file;
}

void Sprite::setTextureRect(const Rect& rect) {
  rect_ = rect;
  // A new rectangle turns a solid sprite back into an ordinary image sprite.
  solid_ = false;
  setContentSize(rect.size);
}

void Sprite::draw(Renderer& r, const Transform& world) {
  if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
  // Source rectangle and drawn size are passed separately: a solid backdrop stretches its 2 by 2
  // pixels over its content size.
  r.drawTexture(texture_, rect_, getContentSize(), world, Color4B(getColor(), getOpacity()), flipX_, flipY_);
}

void Sprite::describe(std::string& out) const {
  if (solid_) {
    out += " solid";
  } else if (!file_.empty() || texture_) {
    out += " image=" + detail::quote(file_);
    if (!texture_) out += " missing";
    out += " rect=(" + detail::num(rect_.origin.x) + "," + detail::num(rect_.origin.y) + "," +
           detail::num(rect_.size.width) + "," + detail::num(rect_.size.height) + ")";
  }
  Node::describe(out);
}

}  // namespace vp
