// Textures, the texture cache and sprites.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/node.h"

struct SDL_Surface;

namespace vp {

// Pixels of one image, in memory; the renderer uploads them when first drawn.
class Texture2D : public Ref {
public:
  // Takes ownership of the surface (converted to 32-bit RGBA).
  static Texture2D* createWithSurface(SDL_Surface* surface, const std::string& path = "");
  ~Texture2D() override;
  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return Size(float(width_), float(height_)); }
  const std::string& getPath() const { return path_; }
  SDL_Surface* surface() const { return surface_; }
  // Unique for the process: two textures never share one, even at one address.
  std::uint64_t getSerial() const { return serial_; }
  // The renderer's upload of the pixels (freed with the texture or the renderer).
  void* backendHandle = nullptr;
  const void* backendOwner = nullptr;

private:
  Texture2D() = default;
  SDL_Surface* surface_ = nullptr;
  std::uint64_t serial_ = 0;
  int width_ = 0, height_ = 0;
  std::string path_;
};

// Loads images by resource name once and keeps them until removed.
class TextureCache {
public:
  static TextureCache* getInstance();
  // nullptr when the file is missing or unreadable (the miss is recorded by FileUtils).
  Texture2D* addImage(const std::string& name);
  Texture2D* getTextureForKey(const std::string& name) const;
  void removeTexture(Texture2D* tex);
  void removeTextureForKey(const std::string& name);
  void removeAllTextures();
  void removeUnusedTextures();  // those only the cache holds
  std::size_t size() const { return textures_.size(); }

private:
  std::map<std::string, Texture2D*> textures_;
};

// An image, or a rectangle of it, drawn centred on its position by default.
class Sprite : public Node {
public:
  static Sprite* create();
  // A missing file gives an empty sprite (nothing drawn, size 0), never nullptr.
  static Sprite* create(const std::string& file);
  static Sprite* create(const std::string& file, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* tex);
  static Sprite* createWithTexture(Texture2D* tex, const Rect& rect);
  // A plain rectangle of one colour (full-screen backdrops).
  static Sprite* createSolid(const Size& size, const Color3B& color);
  ~Sprite() override;

  bool initWithTexture(Texture2D* tex, const Rect& rect, const std::string& file);
  // Shows the whole new texture (its rectangle becomes the full image).
  void setTexture(Texture2D* tex);
  void setTexture(const std::string& file);
  Texture2D* getTexture() const { return texture_; }
  // Rectangle in image pixels, from the top-left corner; also the content size.
  void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return rect_; }
  void setFlippedX(bool f) { flipX_ = f; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }
  // The resource name the sprite was made from ("" for a texture without one).
  const std::string& getFile() const { return file_; }

  void draw(Renderer& r, const Transform& world) override;
  void describe(std::string& out) const override;

protected:
  Sprite() = default;

private:
  Texture2D* texture_ = nullptr;
  Rect rect_;
  std::string file_;
  bool flipX_ = false, flipY_ = false;
  bool solid_ = false;
};

}  // namespace vp
