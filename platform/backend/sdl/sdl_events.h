// Turning desktop events into the layer's events (used by the window loop;
// tests feed it events directly).
#pragma once
#include <SDL.h>

namespace vp {
class Application;
class View;
}  // namespace vp

namespace vp::detail {

struct WindowInput {
  bool inBackground = false;
  bool mouseDown = false;
};

// Minimise/hide enter the background and restore/show return, once each; the
// left button is the finger; Escape, the system Back key and the mouse's back
// button are the Back key; typing goes to the field that has the keyboard.
void handleWindowEvent(const SDL_Event& e, Application& app, const View& view, WindowInput& state);

}  // namespace vp::detail
