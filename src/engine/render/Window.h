#pragma once

#include "engine/render/Renderer.h"

#include <memory>
#include <string>
#include <string_view>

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
    // Which renderer draws: by default the machine decides (software without a GPU: no DRM
    // render node, or a GL that names a software rasteriser); `software` or `gl` force one.
    bool software = false;
    bool gl = false;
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
    // Takes the window off the screen at once (quitting: nothing the player waits on happens
    // after the window has gone).
    virtual void Hide() = 0;
    // True when drawing goes through the software renderer.
    virtual bool Software() const = 0;
    // SDL's text input (an input method's composition) and the system clipboard.
    virtual input::TextInputService& TextInput() = 0;
};

// Opens the window; null (with the reason logged) when there is no display.
std::unique_ptr<WindowRenderer> OpenWindow(const WindowOptions& options);

// Whether this machine has a GPU worth drawing with: a DRM render node exists.
bool HasRenderNode();
// Whether a GL renderer's name is that of a software rasteriser (llvmpipe, softpipe, ...).
bool IsSoftwareRasterizer(std::string_view glRenderer);

} // namespace weekwise::engine::render
