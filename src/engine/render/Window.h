#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace weekwise::engine::input {
class InputSystem;
class TextInputService;
} // namespace weekwise::engine::input

namespace weekwise::engine::render {

struct WindowOptions {
    std::string title = "Weekwise";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    // The software renderer (framebuffer acceleration off) instead of the GPU.
    bool software = false;
    std::filesystem::path assetRoot;
    std::string font; // empty: DejaVu Sans
};

// The desktop window: resizable, high-DPI aware, F11 toggles full screen. Its renderer
// shows the canvas fitted with its aspect kept.
class WindowRenderer : public Renderer {
public:
    // Waits up to `timeout` seconds for an event (0: do not wait; negative: until one comes),
    // then delivers every pending event: pointer and keys to `input`, resizes and F11 here.
    // False once the window was closed (or the program asked to quit).
    virtual bool PumpEvents(double timeout, input::InputSystem& input) = 0;
    virtual void ToggleFullScreen() = 0;
    // SDL's text input (an input method's composition) and the system clipboard.
    virtual input::TextInputService& TextInput() = 0;
};

// Opens the window; null (with the reason logged) when there is no display.
std::unique_ptr<WindowRenderer> OpenWindow(const WindowOptions& options);

} // namespace weekwise::engine::render
