// The desktop window and its event pump over SDL2: events become pointer, key and text input;
// drawing goes to the SDL painter it holds.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SessionBus.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TextInput.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace weekwise::engine::render {

namespace {

// SDL's text input: text and composition events while on, and the system clipboard.
class SdlTextInput final : public input::TextInputService {
public:
    explicit SdlTextInput(std::function<SDL_Rect(const Rect&)> toPixels)
        : toPixels_(std::move(toPixels)) {}
    void Start(const Rect& area, bool password) override {
        (void)password; // SDL has no per-field hint on the desktop
        SDL_Rect r = toPixels_(area);
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    }
    void Stop() override { SDL_StopTextInput(); }
    bool Active() const override { return SDL_IsTextInputActive() == SDL_TRUE; }
    std::string Clipboard() const override {
        // SDL hands over an allocated copy that SDL_free must release, so it is copied into a
        // string first; a null result becomes an empty string.
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
    void SetClipboard(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

private:
    std::function<SDL_Rect(const Rect&)> toPixels_;
};

// Owns the SDL window and the painter on it. Drawing calls pass straight to painter_, while
// PumpEvents takes events from SDL and Handle sorts them. Mouse and finger positions are turned
// into canvas units before they are pushed. OpenWindow has initialised the video subsystem by the
// time this is built, and the destructor gives it back.
class SdlWindow final : public WindowRenderer {
public:
    SdlWindow(SDL_Window* window, bool software, std::unique_ptr<Renderer> painter)
        : window_(window), painter_(std::move(painter)), software_(software) {
        IMG_Init(IMG_INIT_PNG);
        // SDL turns text input on by itself; a text field turns it on when focused.
        SDL_StopTextInput();
    }
    // Members are destroyed only after this body has run, so without the explicit reset the
    // painter would release its renderer after SDL_DestroyWindow. The last call balances the
    // SDL_InitSubSystem of OpenWindow.
    ~SdlWindow() override {
        painter_.reset(); // the renderer goes before its window
        SDL_DestroyWindow(window_);
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // --- drawing: the painter's ---

    void BeginFrame(Color clear) override { painter_->BeginFrame(clear); }
    void EndFrame() override { painter_->EndFrame(); }
    bool SaveScreenshot(const std::filesystem::path& file) override {
        return painter_->SaveScreenshot(file);
    }
    Color ReadPixel(Vec2 p) override { return painter_->ReadPixel(p); }
    Vec2 PixelToCanvas(float x, float y) const override { return painter_->PixelToCanvas(x, y); }
    Vec2 PixelSize() const override { return painter_->PixelSize(); }
    void Trim() override { painter_->Trim(); }
    bool WantsRefresh() const override { return painter_->WantsRefresh(); }
    void FillRect(const Rect& r, Color c) override { painter_->FillRect(r, c); }
    void FillRoundedRect(const Rect& r, float radius, Color c) override {
        painter_->FillRoundedRect(r, radius, c);
    }
    void PreparePicture(std::string_view name, const Rect& r) override {
        painter_->PreparePicture(name, r);
    }
    void DrawPicture(std::string_view name, const Rect& r, Color c) override {
        painter_->DrawPicture(name, r, c);
    }
    void DrawNineSlice(std::string_view name, const Rect& r, const Insets& corners,
                       Vec2 cornerScale, Color c) override {
        painter_->DrawNineSlice(name, r, corners, cornerScale, c);
    }
    void DrawEncodedImage(std::string_view key, std::string_view bytes, const Rect& r,
                          Color c) override {
        painter_->DrawEncodedImage(key, bytes, r, c);
    }
    void DrawText(const FontSpec& font, float size, std::string_view text, Vec2 topLeft,
                  float scale, Color c) override {
        painter_->DrawText(font, size, text, topLeft, scale, c);
    }
    void PushClip(const Rect& r) override { painter_->PushClip(r); }
    void PopClip() override { painter_->PopClip(); }
    void PushTransform(Vec2 scale, Vec2 offset) override {
        painter_->PushTransform(scale, offset);
    }
    void PopTransform() override { painter_->PopTransform(); }
    void BeginLayer(const Rect& area, bool opaque, const Rect* drawnAt) override {
        painter_->BeginLayer(area, opaque, drawnAt);
    }
    void EndLayer(const Rect& dst, Color tint, const Effect* effect) override {
        painter_->EndLayer(dst, tint, effect);
    }
    TextMetrics& Text() override { return painter_->Text(); }

    // --- window ---

    bool PumpEvents(double timeout, input::InputSystem& input) override {
        SDL_Event e;
        bool got = false;
        // Only the first event is waited for. The wait is rounded up to whole milliseconds: 0.0004
        // s becomes 1 ms, where truncation would give 0 and a caller waiting out a short delay
        // would spin. A wait that times out leaves got false, and the loop below is skipped.
        if (timeout < 0)
            got = SDL_WaitEvent(&e) == 1;
        else if (timeout > 0)
            got = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(timeout * 1000))) == 1;
        else
            got = SDL_PollEvent(&e) == 1;
        bool running = true;
        while (got) {
            // Handle stands first so that it runs even after a quit was seen: the rest of the
            // queue is still delivered, and once running is false it stays false.
            running = Handle(e, input) && running;
            got = SDL_PollEvent(&e) == 1;
        }
        return running;
    }

    input::TextInputService& TextInput() override { return textInput_; }

    void Hide() override { SDL_HideWindow(window_); }
    bool Software() const override { return software_; }

    void ToggleFullScreen() override {
        if (!window_)
            return;
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

private:
    // Canvas units to window pixels (for the input method's candidate box).
    SDL_Rect CanvasToPixels(const Rect& r) const {
        // The canvas has its origin in the middle with y upwards, the result has it at the top
        // left with y downwards; hence the top edge comes from yMax. The smaller scale fits the
        // whole canvas and the rest is split into equal margins. For a canvas of 1600 x 900 units
        // in 1600 x 1000 pixels, scale is min(1, 1.11) = 1 and offY is 50, so xMin -800, yMax 450
        // gives pixel (0, 50).
        const Vec2 px = painter_->PixelSize();
        const float scale = std::min(px.x / CanvasSize.x, px.y / CanvasSize.y);
        const float offX = (px.x - CanvasSize.x * scale) / 2, offY = (px.y - CanvasSize.y * scale) / 2;
        return {static_cast<int>(std::lround(offX + (r.xMin + CanvasSize.x / 2) * scale)),
                static_cast<int>(std::lround(offY + (CanvasSize.y / 2 - r.yMax) * scale)),
                static_cast<int>(std::lround(r.Width() * scale)),
                static_cast<int>(std::lround(r.Height() * scale))};
    }

    // --- events ---

    bool Handle(const SDL_Event& e, input::InputSystem& input) {
        using input::PointerEvent;
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
            return Key(e.key, input);
        case SDL_TEXTINPUT:
            input.PushText(e.text.text);
            break;
        case SDL_TEXTEDITING:
            input.PushComposition(e.edit.text, e.edit.start);
            break;
        case SDL_TEXTEDITING_EXT: // a composition longer than an event holds
            // SDL allocates the text of this event and leaves freeing it to the receiver, unlike
            // SDL_TEXTEDITING, whose text lies inside the event itself. PushComposition therefore
            // runs before SDL_free.
            if (e.editExt.text) {
                input.PushComposition(e.editExt.text, e.editExt.start);
                SDL_free(e.editExt.text);
            }
            break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID. Finger already
            // handles the touch, so without this check, and the same one for buttons, it would be
            // delivered twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.Push({PointerEvent::Kind::Move, FromWindow(e.motion.x, e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input.Push({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down
                                                          : PointerEvent::Kind::Up,
                            FromWindow(e.button.x, e.button.y)});
            break;
        case SDL_MOUSEWHEEL:
            // The scroll is placed at the pointer's last known position. One wheel step counts as
            // 60 units, and the fractions of smooth wheels and touchpads are kept: preciseY 0.5
            // gives 30.
            input.Push(PointerEvent::Scroll(input.PointerPosition(),
                                            {e.wheel.preciseX * 60.f, e.wheel.preciseY * 60.f}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(e.tfinger, input);
            break;
        case SDL_WINDOWEVENT:
            // With no press under way, leaving the window moves the pointer far outside the
            // canvas, so nothing stays hovered. During a press the position is left alone, so a
            // drag across the edge does not jump away.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE && !input.PointerDown())
                input.Push({PointerEvent::Kind::Move, {1e6f, 1e6f}});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                if (auto* engine = Engine::CurrentOrNull())
                    engine->RaiseAppEvent(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED
                                              ? Engine::AppEvent::FocusGained
                                              : Engine::AppEvent::FocusLost);
            }
            break;
        default:
            break;
        }
        return true;
    }

    bool Key(const SDL_KeyboardEvent& k, input::InputSystem& input) {
        using input::Key;
        // Shift is the only modifier passed along with a key. Ctrl and the GUI key (Command on a
        // Mac) are folded into command, which only guards the editing shortcuts below.
        const input::KeyMods mods{(k.keysym.mod & KMOD_SHIFT) != 0};
        const bool command = (k.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
        // Held keys repeat only while text is being edited (a held Backspace).
        if (k.repeat && !SDL_IsTextInputActive())
            return true;
        auto push = [&](Key key) { input.PushKey(key, mods); };
        switch (k.keysym.sym) {
        case SDLK_F11:
            // Repeats do get this far while text is being edited, so a held F11 must be stopped
            // here or the window would flip back and forth.
            if (!k.repeat)
                ToggleFullScreen();
            break;
        case SDLK_ESCAPE: push(Key::Escape); break;
        case SDLK_F5: push(Key::F5); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: push(Key::Enter); break;
        case SDLK_LEFT: push(Key::Left); break;
        case SDLK_RIGHT: push(Key::Right); break;
        case SDLK_UP: push(Key::Up); break;
        case SDLK_DOWN: push(Key::Down); break;
        case SDLK_BACKSPACE: push(Key::Backspace); break;
        case SDLK_DELETE: push(Key::Delete); break;
        case SDLK_HOME: push(Key::Home); break;
        case SDLK_END: push(Key::End); break;
        case SDLK_TAB: push(Key::Tab); break;
        case SDLK_a: if (command) push(Key::SelectAll); break;
        case SDLK_c: if (command) push(Key::Copy); break;
        case SDLK_x: if (command) push(Key::Cut); break;
        case SDLK_v: if (command) push(Key::Paste); break;
        default:
            break;
        }
        return true;
    }

    // finger_ holds the finger that acts as the pointer, or -1. Say finger 5 goes down, then
    // finger 7: 5 is taken and 7 fails the id check. When 5 lifts, its Up is pushed and finger_
    // returns to -1, but 7 is not promoted, as only SDL_FINGERDOWN takes the free place; its later
    // moves and its lift are still ignored.
    void Finger(const SDL_TouchFingerEvent& f, input::InputSystem& input) {
        using input::PointerEvent;
        // One finger is the pointer; others are ignored until it lifts.
        if (f.type == SDL_FINGERDOWN && finger_ < 0)
            finger_ = f.fingerId;
        if (f.fingerId != finger_)
            return;
        const Vec2 px = PixelSize();
        const Vec2 p = PixelToCanvas(f.x * px.x, f.y * px.y);
        const auto kind = f.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                          : f.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                   : PointerEvent::Kind::Move;
        input.Push({kind, p, true});
        if (f.type == SDL_FINGERUP)
            finger_ = -1;
    }

    // Window coordinates are points; the renderer's output may have more pixels (high DPI).
    Vec2 FromWindow(int x, int y) const {
        // With a window 1280 points wide and 2560 pixels of output, sx is 2 and x = 100 becomes
        // pixel 200. The max calls keep a window of zero size from dividing by zero.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        const Vec2 px = PixelSize();
        const float sx = px.x / static_cast<float>(std::max(ww, 1));
        const float sy = px.y / static_cast<float>(std::max(wh, 1));
        return PixelToCanvas(x * sx, y * sy);
    }

    SDL_Window* window_;
    std::unique_ptr<Renderer> painter_;
    SDL_FingerID finger_ = -1;
    bool software_;
    // The callback captures this, which stays valid because the object is neither copied nor
    // moved. It runs only on Start, when painter_ is already set.
    SdlTextInput textInput_{[this](const Rect& r) { return CanvasToPixels(r); }};
};

} // namespace

bool HasRenderNode() {
    // A missing or unreadable folder sets ec instead of throwing and yields no entries, so the
    // answer is false. The rfind at position 0 is a prefix test: renderD128 counts, card0 does
    // not.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    return false;
}

bool IsSoftwareRasterizer(std::string_view name) {
    // A case-sensitive search anywhere in the name, so text around the driver's name does not
    // matter. An empty name matches nothing, so a renderer that is not GL is not taken for a
    // software one.
    for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(soft) != std::string_view::npos)
            return true;
    return false;
}

namespace {

// The name of the GL renderer behind an SDL renderer (empty when it is not GL).
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).find("opengl") ==
                                                          std::string_view::npos)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time through SDL, so no GL header or library is needed here. The call
    // answers for the current context, which is the one SDL_CreateRenderer has just made.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GlRenderer = 0x1F01;
    const unsigned char* name = get ? get(GlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The renderer the options and the machine call for (see WindowOptions).
SDL_Renderer* ChooseRenderer(SDL_Window* window, const WindowOptions& o) {
    if (o.software || (!o.gl && !HasRenderNode())) {
        Log::Message(o.software ? "Drawing in software (--software)"
                                : "No GPU render node: drawing in software");
        return SoftwareRenderer(window);
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() +
                     "); drawing in software");
        return SoftwareRenderer(window);
    }
    const std::string gl = GlRendererName(renderer);
    if (!o.gl && IsSoftwareRasterizer(gl)) {
        Log::Message("The GL renderer is a software rasteriser (" + gl + "): drawing in software");
        // A window can carry only one renderer, so the accelerated one must go before the software
        // one is created.
        SDL_DestroyRenderer(renderer);
        return SoftwareRenderer(window);
    }
    return renderer;
}

} // namespace

std::unique_ptr<WindowRenderer> OpenWindow(const WindowOptions& o) {
    NoSessionBusLaunch(); // no bus: no input-method service to reach either
    // Compositions longer than 31 bytes (ten CJK characters) come whole, not cut.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // The same test as in ChooseRenderer, made here so that the hint is in place before the window
    // exists. The fallbacks found later set it in SoftwareRenderer.
    const bool software = o.software || (!o.gl && !HasRenderNode());
    if (software)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 320, 180);
    SDL_Renderer* renderer = ChooseRenderer(window, o);
    // Each failure undoes what was set up so far, in reverse order; once SdlWindow exists, its
    // destructor does this instead. The message is logged before the clean-up, as SDL_GetError
    // reports the latest error.
    if (!renderer) {
        Log::Error(std::string("Cannot draw in the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info{};
    // Asked of the renderer itself, so that Software() is also right when ChooseRenderer fell
    // back.
    const bool isSoftware =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    return std::make_unique<SdlWindow>(window, isSoftware,
                                       MakeSdlPainter(window, renderer, o.assetRoot, o.font));
}

} // namespace weekwise::engine::render
