#include "platform/director.h"

#include <SDL.h>

#include <set>

#include "platform/events.h"
#include "platform/internal.h"
#include "platform/node.h"
#include "platform/ref.h"
#include "platform/sprite.h"

namespace vp {

// --- uploads of textures to renderers ---

namespace {
std::set<Texture2D*>& uploads() {
    static auto* s = new std::set<Texture2D*>();
    return *s;
}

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
} // namespace

void detail::forgetUpload(Texture2D* t) {
    if (!t->backendHandle) return;
    SDL_DestroyTexture(static_cast<SDL_Texture*>(t->backendHandle));
    t->backendHandle = nullptr;
    t->backendOwner = nullptr;
    uploads().erase(t);
}

// --- Renderer ---

Renderer::~Renderer() {
    std::vector<Texture2D*> mine;
    for (Texture2D* t : uploads())
        if (t->backendOwner == sdl_) mine.push_back(t);
    for (Texture2D* t : mine) detail::forgetUpload(t);
}

void Renderer::setFrame(const Size& design, int w, int h) {
    design_ = design;
    pixelsW_ = w;
    pixelsH_ = h;
}

void Renderer::clear() {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
}

Vec2 Renderer::toPixels(const Vec2& p) const {
    return {p.x * float(pixelsW_) / design_.width, (design_.height - p.y) * float(pixelsH_) / design_.height};
}

void Renderer::drawTexture(Texture2D* tex, const Rect& tr, const Size& box, const Transform& world,
                           const Color4B& m, bool flipX, bool flipY) {
    if (!tex || m.a == 0) return;
    SDL_Texture* t = upload(sdl_, tex);
    if (!t) return;
    const float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    float u0 = tr.origin.x / tw, u1 = (tr.origin.x + tr.size.width) / tw;
    float v0 = tr.origin.y / th, v1 = (tr.origin.y + tr.size.height) / th;  // v0 is the top
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const Vec2 corners[4] = {{0, box.height}, {box.width, box.height}, {box.width, 0}, {0, 0}};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toPixels(world.apply(corners[i]));
        v[i].position = {p.x, p.y};
        v[i].color = {m.r, m.g, m.b, m.a};
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, t, v, 4, idx, 6);
}

void Renderer::fillRect(const Size& box, const Transform& world, const Color4B& c) {
    if (c.a == 0) return;
    const Vec2 corners[4] = {{0, box.height}, {box.width, box.height}, {box.width, 0}, {0, 0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toPixels(world.apply(corners[i]));
        v[i].position = {p.x, p.y};
        v[i].color = {c.r, c.g, c.b, c.a};
        v[i].tex_coord = {0, 0};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl_, nullptr, v, 4, idx, 6);
}

// --- View ---

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy) {
    if (w > 0 && h > 0) design_ = Size(w, h);
}

Vec2 View::toDesign(float x, float y) const {
    const Size f = frameSize();
    if (f.width <= 0 || f.height <= 0) return Vec2::ZERO;
    return {x * design_.width / f.width, design_.height - y * design_.height / f.height};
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
    scene->retain();
    if (next_) next_->release();
    next_ = scene;
}

void Director::applyPendingScene() {
    while (next_) {
        Scene* old = running_;
        running_ = next_;
        next_ = nullptr;
        if (old) {
            old->onExit();
            old->cleanup();
            old->release();
        }
        if (running_ && !running_->isRunning()) running_->onEnter();
    }
}

void Director::mainLoop(float dt) {
    applyPendingScene();
    if (animating_) {
        time_ += dt;
        ++frames_;
        detail::tickTimers(dt);
        detail::tickActions(dt);
        applyPendingScene();
        if (view_ && !view_->isHeadless()) {
            drawScene();
            view_->present();
        }
    }
    AutoreleasePool::instance().drain();
}

void Director::flushSceneChange() {
    applyPendingScene();
    AutoreleasePool::instance().drain();
}

void Director::drawScene() {
    if (!view_) return;
    Renderer& r = view_->renderer();
    const Size f = view_->frameSize();
    r.setFrame(view_->getDesignResolutionSize(), int(f.width), int(f.height));
    r.clear();
    if (running_) running_->visit(r, Transform());
}

void Director::purge() {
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
}

// --- Application ---

namespace {
Application* g_app = nullptr;
ContextAttrs g_attrs;
bool g_headless = false;
} // namespace

Application::Application() { g_app = this; }
Application::~Application() {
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

} // namespace vp
