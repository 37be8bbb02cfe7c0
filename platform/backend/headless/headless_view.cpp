// Off-screen frames: a software renderer drawing into a memory surface.
#include <SDL.h>
#include <SDL_image.h>

#include "platform/director.h"

namespace vp {

namespace {
// Draws into surface_ in memory through SDL's software renderer. A screenshot writes that surface
// straight to a PNG.
class HeadlessView : public View {
public:
  HeadlessView(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    renderer_ = std::make_unique<Renderer>(sdl_);
  }
  ~HeadlessView() override {
    renderer_.reset();  // frees its uploads first
    if (sdl_) SDL_DestroyRenderer(sdl_);
    // Freed last, because the SDL renderer draws into it.
    if (surface_) SDL_FreeSurface(surface_);
  }
  Renderer& renderer() override { return *renderer_; }
  Size frameSize() const override { return surface_ ? Size(float(surface_->w), float(surface_->h)) : Size::ZERO; }
  void present() override {}
  bool isHeadless() const override { return true; }
  bool saveScreenshot(const std::string& path) override {
    if (!sdl_) return false;
    // Draws a new frame, so the picture shows the current state.
    Director::getInstance()->drawScene();
    // SDL may still hold queued drawing commands; they must reach the surface before it is saved.
    SDL_RenderFlush(sdl_);
    return IMG_SavePNG(surface_, path.c_str()) == 0;
  }
  bool ok() const { return sdl_ != nullptr; }

private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};
}  // namespace

std::unique_ptr<View> createHeadlessView(int width, int height) {
  auto v = std::make_unique<HeadlessView>(width, height);
  // The constructor cannot report failure. A missing SDL renderer covers a failed surface too, as
  // it is only created on one.
  if (!v->ok()) return nullptr;
  return v;
}

}  // namespace vp
