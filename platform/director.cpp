/*
 * Runs the frame loop, changes scenes and draws quads through SDL. A frame applies the requested
 * scene change, ticks timers and actions, then has the running scene visit the renderer, which
 * records each draw as a quad in pixel coordinates. The finished recording is compared with the
 * one drawn last, so an unchanged frame can be skipped. Textures are uploaded when a quad is first
 * put on the target, and a set shared by the renderers remembers which textures hold an upload.
 * The director owns one reference to the running scene and one to the pending scene.
 */
#include "platform/director.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <set>
#include <thread>

#include "platform/events.h"
#include "platform/internal.h"
#include "platform/node.h"
#include "platform/ref.h"
#include "platform/sprite.h"

namespace vp {

// --- uploads of textures to renderers ---

namespace {
// Textures that currently hold an upload. The set is never freed, so a texture released during
// process exit can still be erased from it.
std::set<Texture2D*>& uploads() {
  static auto* s = new std::set<Texture2D*>();
  return *s;
}

// A texture holds one upload at a time: drawing it with another renderer destroys the old one and
// uploads again. Returns nullptr without a surface or when SDL fails.
SDL_Texture* upload(SDL_Renderer* r, Texture2D* tex) {
  if (tex->backendHandle && tex->backendOwner == r) return static_cast<SDL_Texture*>(tex->backendHandle);
  detail::forgetUpload(tex);
  if (!tex->surface()) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, tex->surface());
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  tex->backendHandle = t;
  tex->backendOwner = r;
  uploads().insert(tex);
  return t;
}
}  // namespace

void detail::forgetUpload(Texture2D* t) {
  if (!t->backendHandle) return;
  SDL_DestroyTexture(static_cast<SDL_Texture*>(t->backendHandle));
  t->backendHandle = nullptr;
  t->backendOwner = nullptr;
  uploads().erase(t);
}

// --- Renderer ---

Renderer::~Renderer() {
  // Collected first because forgetUpload erases from the set, which would invalidate the iterator
  // walking it. The SDL renderer must still be alive here, as destroying it frees its textures
  // too.
  std::vector<Texture2D*> mine;
  for (Texture2D* t : uploads())
    if (t->backendOwner == sdl_) mine.push_back(t);
  for (Texture2D* t : mine) detail::forgetUpload(t);
}

void Renderer::setFrame(const Size& design, int w, int h) { setFrame(design, w, h, Rect(0, 0, float(w), float(h))); }

void Renderer::setFrame(const Size& design, int w, int h, const Rect& viewport) {
  design_ = design;
  pixelsW_ = w;
  pixelsH_ = h;
  viewport_ = viewport;
}

void Renderer::clear() {
  // Lifts the clip a previous frame may have left; it is set again below only when the viewport is
  // smaller than the frame.
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  const SDL_Rect clip{int(viewport_.origin.x), int(viewport_.origin.y), int(viewport_.size.width),
      int(viewport_.size.height)};
  // bars around the design area stay dark whatever moves near its edges
  if (clip.x > 0 || clip.y > 0 || clip.w < pixelsW_ || clip.h < pixelsH_) SDL_RenderSetClipRect(sdl_, &clip);
}

// Scales to the viewport and turns y over. With a 640 x 960 design on a 480 x 720 viewport at the
// origin, (320, 240) becomes x = 320 * 480 / 640 = 240 and y = (960 - 240) * 720 / 960 = 540.
Vec2 Renderer::toPixels(const Vec2& p) const {
  return {viewport_.origin.x + p.x * viewport_.size.width / design_.width,
      viewport_.origin.y + (design_.height - p.y) * viewport_.size.height / design_.height};
}

// The serial is compared besides the pointer, so a different texture serial at the same address
// counts as a change.
bool Renderer::Quad::operator==(const Quad& o) const {
  return tex == o.tex && serial == o.serial && colour == o.colour && std::memcmp(xy, o.xy, sizeof xy) == 0 &&
         std::memcmp(uv, o.uv, sizeof uv) == 0;
}

void Renderer::beginFrame() {
  frame_.clear();
  recording_ = true;
}

// Textures recorded in the frame must live until this returns, because put uses their pointers.
// Those kept in shown_ are only compared, never followed.
bool Renderer::finishFrame(bool onlyIfChanged) {
  recording_ = false;
  if (onlyIfChanged && frame_ == shown_) return false;
  clear();
  for (const Quad& q : frame_) put(q);
  shown_.swap(frame_);
  frame_.clear();
  return true;
}

void Renderer::put(const Quad& q) {
  SDL_Texture* t = nullptr;
  if (q.tex && !(t = upload(sdl_, q.tex))) return;
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = {q.xy[i][0], q.xy[i][1]};
    v[i].color = {q.colour.r, q.colour.g, q.colour.b, q.colour.a};
    v[i].tex_coord = {q.uv[i][0], q.uv[i][1]};
  }
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  // Untextured geometry takes the renderer's blend mode, while a texture brings the one set in
  // upload.
  if (!t) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(sdl_, t, v, 4, idx, 6);
}

void Renderer::quad(Texture2D* tex, const Size& box, const Transform& world, const Color4B& c, const float uv[4][2]) {
  // Top left first, then clockwise with y up; the uv rows must follow the same order.
  const Vec2 corners[4] = {{0, box.height}, {box.width, box.height}, {box.width, 0}, {0, 0}};
  Quad q{tex, tex ? tex->getSerial() : 0, {}, {}, c};
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = toPixels(world.apply(corners[i]));
    q.xy[i][0] = p.x;
    q.xy[i][1] = p.y;
    q.uv[i][0] = uv[i][0];
    q.uv[i][1] = uv[i][1];
  }
  if (recording_) frame_.push_back(q);
  else put(q);  // a draw outside a frame goes straight to the target
}

void Renderer::drawTexture(Texture2D* tex, const Rect& tr, const Size& box, const Transform& world, const Color4B& m,
    bool flipX, bool flipY) {
  if (!tex || m.a == 0 || tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0) return;
  // Pixels become fractions of the texture: x 32 and width 32 in a texture 128 wide give u0 = 0.25
  // and u1 = 0.5, and flipX swaps the two.
  const float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
  float u0 = tr.origin.x / tw, u1 = (tr.origin.x + tr.size.width) / tw;
  float v0 = tr.origin.y / th, v1 = (tr.origin.y + tr.size.height) / th;  // v0 is the top
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  quad(tex, box, world, m, uv);
}

void Renderer::fillRect(const Size& box, const Transform& world, const Color4B& c) {
  if (c.a == 0) return;
  const float uv[4][2] = {};
  quad(nullptr, box, world, c, uv);
}

// --- View ---

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy) {
  if (w > 0 && h > 0) design_ = Size(w, h);
}

Rect View::viewport() const { return Rect(Vec2::ZERO, frameSize()); }

// The inverse of toPixels: (240, 540) in a 480 x 720 frame gives (320, 240). An empty viewport
// yields zero instead of dividing by zero.
Vec2 View::toDesign(float x, float y) const {
  const Rect v = viewport();
  if (v.size.width <= 0 || v.size.height <= 0) return Vec2::ZERO;
  return {(x - v.origin.x) * design_.width / v.size.width,
      design_.height - (y - v.origin.y) * design_.height / v.size.height};
}

// --- Director ---

Director* Director::getInstance() {
  static auto* d = new Director();  // lives for the process: nodes may die late
  return d;
}

Director::Director() : dispatcher_(std::make_unique<EventDispatcher>()) {}

void Director::setView(std::unique_ptr<View> view) { view_ = std::move(view); }

Size Director::getVisibleSize() const { return view_ ? view_->getDesignResolutionSize() : Size(640, 960); }

void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  if (running_) return replaceScene(scene);
  scene->retain();
  running_ = scene;
  running_->onEnter();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  if (!running_) return runWithScene(scene);
  // Retained before the earlier request is released, so asking twice for the same scene cannot
  // free it. The last request wins.
  scene->retain();
  if (next_) next_->release();
  next_ = scene;
}

void Director::applyPendingScene() {
  // next_ is cleared before any callback runs, so a scene requested from onExit or onEnter is kept
  // and handled by another turn of the loop.
  while (next_) {
    Scene* old = running_;
    running_ = next_;
    next_ = nullptr;
    if (old) {
      old->onExit();
      old->cleanup();
      old->release();
    }
    // When a scene replaces itself, onExit has just stopped it and it is entered again; the
    // reference taken by replaceScene keeps it alive.
    if (running_ && !running_->isRunning()) running_->onEnter();
  }
}

void Director::mainLoop(float dt) {
  if (wallClock_) {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval_));
    // The first frame counts as one interval after the last, so it does not wait. A late frame
    // does not wait either, and its dt is the whole time elapsed.
    if (lastFrame_ == Clock::time_point{}) lastFrame_ = Clock::now() - interval;
    std::this_thread::sleep_until(lastFrame_ + interval);
    const auto now = Clock::now();
    dt = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
  }
  if (frameStartHook_) frameStartHook_();
  applyPendingScene();
  if (animating_) {
    time_ += dt;
    ++frames_;
    detail::tickTimers(dt);
    detail::tickActions(dt);
    // A scene requested by a timer or action is entered before drawing, so it shows in this same
    // frame.
    applyPendingScene();
    if (view_ && !view_->isHeadless() && drawFrame(!redraw_)) view_->present();
  }
  AutoreleasePool::instance().drain();
}

void Director::flushSceneChange() {
  applyPendingScene();
  AutoreleasePool::instance().drain();
}

double Director::secondsToNextFrame() const {
  if (next_ || redraw_) return 0;
  return detail::secondsToNextTimer();
}

void Director::drawScene() { drawFrame(false); }

bool Director::drawFrame(bool onlyIfChanged) {
  if (!view_) return false;
  Renderer& r = view_->renderer();
  const Size f = view_->frameSize();
  r.setFrame(view_->getDesignResolutionSize(), int(f.width), int(f.height), view_->viewport());
  r.beginFrame();
  if (running_) running_->visit(r, Transform());
  // A skipped frame leaves redraw_ and the drawn count as they were.
  if (!r.finishFrame(onlyIfChanged)) return false;
  redraw_ = false;
  ++drawn_;
  return true;
}

void Director::purge() {
  // A pending scene was never entered, so it is only released, without onExit or cleanup.
  if (next_) {
    next_->release();
    next_ = nullptr;
  }
  if (running_) {
    Scene* old = running_;
    running_ = nullptr;
    old->onExit();
    old->cleanup();
    old->release();
  }
  AutoreleasePool::instance().drain();
  detail::resetTimersAndActions();
  dispatcher_->removeAllEventListeners();
  TextureCache::getInstance()->removeAllTextures();
  AutoreleasePool::instance().drain();
  animating_ = true;
  ending_ = false;
  time_ = 0;
  frames_ = 0;
  redraw_ = true;
}

// --- Application ---

namespace {
Application* g_app = nullptr;
ContextAttrs g_attrs;
bool g_headless = false;
}  // namespace

Application::Application() { g_app = this; }
Application::~Application() {
  // A later application may have taken the slot, and it must stay registered.
  if (g_app == this) g_app = nullptr;
}
Application* Application::getInstance() { return g_app; }
void Application::setContextAttrs(const ContextAttrs& a) { g_attrs = a; }
const ContextAttrs& Application::getContextAttrs() { return g_attrs; }

void setHeadless(bool h) { g_headless = h; }
bool isHeadless() { return g_headless; }

std::unique_ptr<View> createDefaultView(const std::string& title) {
  if (g_headless) return createHeadlessView(640, 960);
  return createWindowView(title, 480, 720);  // nullptr without a display
}

}  // namespace vp
