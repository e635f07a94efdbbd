#pragma once

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/core/Geometry.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::engine::ui {

class UiSystem;

// Drives the game the way a player does, through the real input path: for tests, drive
// scripts and the program's autoplay. It installs an offscreen UI system on the engine when
// there is none. Every pointer step is queued and then one frame runs, so hit-testing,
// blockers and disabled buttons behave as on screen.
//
// A target names a widget: an object path from a root ("Gallery/Cards/Buttons/Done"), a bare
// object name anywhere in the tree, or "text:Caption": a shown label with that text, compared
// without case and with runs of blanks as one (the topmost such label that takes a touch,
// else the topmost one).
class TestDriver {
public:
    explicit TestDriver(Engine& engine);

    Engine& GetEngine() const { return engine_; }
    UiSystem& Ui() const { return ui_; }

    // An object by its path of names from a root ("Gallery/Buttons/Ok"), or by a bare name
    // anywhere in the tree; null when there is none.
    GameObject* Find(std::string_view path) const;
    Widget* FindWidget(std::string_view path) const;
    template <class T> T* FindComponent(std::string_view path) const {
        GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // A target (see above) that is shown now; null when there is none.
    Widget* FindTarget(std::string_view target) const;

    // Drawn now: active, enabled, not transparent, and not wholly off the canvas or outside
    // the scroll views above it.
    bool Shown(const Widget& widget) const;
    // A touch at its centre lands on it or on an object it is part of (a label on a button).
    bool Hittable(const Widget& widget) const;
    // No button it belongs to is switched off.
    static bool Enabled(const Widget& widget);

    // The game's accessibility tree: every shown widget in tree order.
    struct ScreenItem {
        std::string path;
        std::string text; // a label's text; empty otherwise
        bool enabled = true;
        bool hittable = false;
        Rect rect;
    };
    // Kept until the next call (a copy outlives it).
    const std::vector<ScreenItem>& Screen() const;

    // Press at the target's centre (one frame), release there (one frame). False when there
    // is no such shown widget or the touch landed on something else (a blocker, a widget
    // above it); LastError() says which. The touch is delivered either way.
    bool Tap(std::string_view target);
    void TapAt(Vec2 point);
    // Press at the centre of `from`, move in `steps` frames to the centre of `to`, release.
    // False when either is not shown or `from` does not take the touch.
    bool Drag(std::string_view from, std::string_view to, int steps = 10);
    void DragPoints(Vec2 from, Vec2 to, int steps = 10);
    // Single pointer steps, each followed by one frame.
    void Press(Vec2 point);
    void MoveTo(Vec2 point);
    void Release(Vec2 point);
    void PressKey(input::Key key, input::KeyMods mods = {});
    // The path of the object the last press landed on (empty: nothing caught it).
    const std::string& LastHit() const { return lastHit_; }
    // Text as a keyboard or an input method delivers it, then one frame.
    void TypeText(std::string text);
    void Compose(std::string text, int cursor);

    void RunFrames(int frames);
    // Frames until `seconds` of frame time have passed.
    void RunSeconds(double seconds);
    // Frames until the condition holds (checked before each frame); false if it still does
    // not after `frameLimit` frames, or the frames stopped.
    bool RunUntil(const std::function<bool()>& condition, int frameLimit = 60 * 60);
    // Frames until the condition holds or `seconds` of frame time have passed.
    bool RunUntilSeconds(const std::function<bool()>& condition, double seconds);

    // How one frame runs: by default Engine::Frame. A window gives a step that also takes
    // the window's events and paces the frames; it answers false once the window was
    // closed, and from then on no frame runs (Stopped()).
    void SetFrameStep(std::function<bool()> step) { step_ = std::move(step); }
    bool Stopped() const { return stopped_; }

    // The last drawn frame as a PNG; false with a logged reason when it cannot be written.
    bool Screenshot(const std::filesystem::path& file);
    // The last drawn frame's colour at a canvas point.
    Color PixelAt(Vec2 canvasPoint) const;

    const std::string& LastError() const { return error_; }

private:
    void Step();
    // The shown widget a target names, or null with the reason in `why`.
    Widget* Resolve(std::string_view target, std::string& why) const;

    Engine& engine_;
    UiSystem& ui_;
    struct ScreenStamp {
        std::uint64_t tree = 0, widgets = 0, enables = 0;
        bool operator==(const ScreenStamp&) const = default;
    };
    mutable std::vector<ScreenItem> screen_; // the last listing, while its stamp holds
    mutable ScreenStamp screenStamp_;
    mutable bool screenKnown_ = false;
    std::function<bool()> step_;
    std::string lastHit_;
    bool stopped_ = false;
    std::string error_;
};

} // namespace weekwise::engine::ui
