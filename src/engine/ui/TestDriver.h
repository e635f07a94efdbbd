#pragma once

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/core/Geometry.h"
#include "engine/ui/Widget.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace weekwise::engine::ui {

class UiSystem;

// Drives the game the way a player does, through the real input path: for tests and the
// program's autoplay. It installs an offscreen UI system on the engine when there is none.
// Every pointer step is queued and then one frame runs, so hit-testing, blockers and
// disabled buttons behave as on screen.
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

    // Press at the widget's centre (one frame), release there (one frame). False when there
    // is no such visible widget or the touch landed on something else (a blocker, a widget
    // above it); LastError() says which. The touch is delivered either way.
    bool Tap(std::string_view path);
    void TapAt(Vec2 point);
    // Press at the centre of `from`, move in `steps` frames to the centre of `to`, release.
    bool Drag(std::string_view from, std::string_view to, int steps = 10);
    void DragPoints(Vec2 from, Vec2 to, int steps = 10);
    // Single pointer steps, each followed by one frame.
    void Press(Vec2 point);
    void MoveTo(Vec2 point);
    void Release(Vec2 point);
    void PressKey(input::Key key, input::KeyMods mods = {});
    // Text as a keyboard or an input method delivers it, then one frame.
    void TypeText(std::string text);
    void Compose(std::string text, int cursor);

    void RunFrames(int frames) { engine_.RunFrames(frames); }
    void RunSeconds(double seconds) { engine_.RunSeconds(seconds); }
    bool RunUntil(const std::function<bool()>& condition, int frameLimit = 60 * 60) {
        return engine_.RunUntil(condition, frameLimit);
    }

    // The last drawn frame as a PNG; false with a logged reason when it cannot be written.
    bool Screenshot(const std::filesystem::path& file);
    // The last drawn frame's colour at a canvas point.
    Color PixelAt(Vec2 canvasPoint) const;

    const std::string& LastError() const { return error_; }

private:
    Engine& engine_;
    UiSystem& ui_;
    std::string error_;
};

} // namespace weekwise::engine::ui
