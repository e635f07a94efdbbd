#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Routine.h"

#include <functional>
#include <vector>

namespace weekwise::engine::ui {
class Widget;
}

namespace weekwise::activities {

// Fits a scene to the screen's safe area: on the desktop that is the window's canvas
// rectangle (the fitted 1920 x 1080 in window pixels), and a window resize is the change of
// resolution. On phones and tablets a turn of the device is the change instead.
class CameraSafeArea : public engine::Component {
public:
    // Process-wide (per context): what was seen last, and who wants to hear of a change.
    struct Screen {
        bool screenChangeVarsInitialized = false;
        bool lastOrientation = true; // landscape
        engine::Vec2 lastResolution;
        engine::Rect lastSafeArea;
        std::vector<std::function<void()>> onOrientationChange;
        std::vector<std::function<void()>> onResolutionChange;
    };
    static Screen& State();

    // Phones and tablets follow the device's turn; the desktop follows its window.
    bool Handheld = false;
    // The pixel area the scene is shown in (the safe area when last applied).
    engine::Rect PixelArea() const { return _pixelArea; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Vec2 Resolution() const;
    engine::Rect SafeArea() const;
    void ApplySafeArea();
    engine::Rect _pixelArea;
};

// Keeps a 900-unit band centred in its target half a second after the scene starts.
class KeepThingSmall : public engine::Component {
public:
    engine::ui::Widget* AnchorTarget = nullptr;
    static constexpr float Band = 900;

protected:
    void Start() override;

private:
    engine::Routine Fit();
};

// Rises 75 units a second and starts again from where it began once it is its own height
// and 600 units above it.
class ScrollForever : public engine::Component {
public:
    static constexpr float Speed = 75;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vec2 _startPosition;
};

// Sets its animator walking when it is made.
class Walker : public engine::Component {
protected:
    void Start() override;
};

// Switches its widget off and on every Interval seconds, off first.
class Blink : public engine::Component {
public:
    float Interval = 0.5f;

protected:
    void Start() override;

private:
    engine::Routine Toggle();
};

} // namespace weekwise::activities
