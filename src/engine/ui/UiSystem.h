#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Painter.h"
#include "engine/core/Geometry.h"
#include "engine/ui/Widget.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace weekwise::engine::render {
class Painter;
class Renderer;
class TextMetrics;
} // namespace weekwise::engine::render

namespace weekwise::engine::ui {

class Camera;
class LayoutGroup;
class LayoutItem;
class Widget;

// The user interface of one engine: it owns the renderer, lays out and draws the widget
// tree, and feeds pointer and key events through hit-testing to the widgets. It lives on a
// root object "UiSystem" that survives scene loads (one per engine: Of(engine)).
//
// Per frame (see Engine): the Input hook lays out (cameras, containers, anchors) and delivers
// queued events; the Draw hook lays out again and draws every visible widget by band, then
// depth (tree order between equal depths), clipped by scroll views, then shows the frame. A
// band with an effect is drawn into a canvas-sized layer and run through it first. Widgets
// under an exclusive View are drawn only through the Textures that show it.
class UiSystem : public Component {
public:
    // Makes the UI system of `engine`, drawing with `renderer` (null: no drawing, for tests
    // of layout and input alone). Replaces the renderer if there is a system already.
    static UiSystem& Install(Engine& engine, std::unique_ptr<render::Renderer> renderer);
    // An engine's UI system, or null.
    static UiSystem* Of(const Engine& engine);

    input::InputSystem& Input() { return *input_; }
    render::Renderer* GetRenderer() const { return renderer_.get(); }
    // Text measurement of the renderer (null without one).
    render::TextMetrics* Text() const;

    void SetClearColor(Color c) { clear_ = c; }
    // Off: the draw phase only lays out, and a caller draws the frames it wants to keep (a
    // headless run that saves no picture need not paint 60 frames a second).
    void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }

    // Applies every anchor (targets before the widgets anchored to them). A root's tree that
    // nothing changed in since a pass that changed nothing there is left as it stands.
    void Layout();
    // How many widgets the last Layout call resolved (0: nothing had changed).
    std::size_t LaidOut() const { return laidOut_; }
    void Draw();
    // Every widget that is drawn, in drawing order (bottom first).
    std::vector<Widget*> DrawOrder() const;
    // Draws `root` and the widgets below it in depth order (for a Texture showing a view,
    // exclusive or not); `skip` is not drawn, so a view that holds its texture does not draw
    // itself forever.
    void DrawTree(Widget& root, render::Painter& painter, const Widget* skip);

    // The effect of a band's layer (none by default): set its function and parameters.
    render::Effect& BandEffect(Band band) { return bandEffects_[static_cast<int>(band)]; }

    // A widget with its clip: the intersection of the viewports of scroll views above it.
    struct Item {
        Widget* widget;
        Rect clip;
        bool clipped;
        Band band = Band::Interface;
    };
    // Widgets with an enabled collider on an active object, topmost first (for hit-testing).
    // Kept until the next call.
    const std::vector<Item>& HitOrder() const;

    // Keeps frames coming for `seconds` of real time (an animation driven by Update).
    void RequestFrames(double seconds);
    // Whether the window loop must draw another frame soon: a tween plays, the pointer is
    // down or an event is waiting, a scroll view glides, a picture waits for its exact
    // raster, or frames were requested. The engine's routines are asked separately.
    bool NeedsNextFrame() const { return NextFrameReason() != nullptr; }
    // Why it needs one ("a tween plays"), or null.
    const char* NextFrameReason() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class Camera; // keeps cameras_
    void Attach(std::unique_ptr<render::Renderer> renderer);
    void OnInputPhase();
    void OnDrawPhase();
    void FillLayoutSettings(std::vector<float>& out) const;
    void FindTies();
    enum class Purpose { Draw, Hit };
    void Collect(GameObject& object, Rect clip, bool clipped, Purpose purpose,
                 std::vector<Item>& out, const GameObject* viewRoot = nullptr,
                 Band band = Band::Interface, float alpha = 1) const;
    static void SortByDepth(std::vector<Item>& items);
    void DrawItems(const std::vector<Item>& items, render::Painter& painter, const Widget* skip);

    std::unique_ptr<render::Renderer> renderer_;
    std::array<render::Effect, 4> bandEffects_;
    std::unique_ptr<input::InputSystem> input_;
    Color clear_ = {0.12f, 0.13f, 0.16f, 1};
    std::uint64_t layoutPass_ = 0;
    std::vector<Widget*> layoutWidgets_; // the active tree's widgets, in tree order
    std::uint64_t layoutWidgetsVersion_ = 0;
    struct LayoutPart {
        const LayoutGroup* group;
        const LayoutItem* item;
    };
    std::vector<LayoutPart> layoutParts_; // the containers and items among layoutWidgets_
    // A unit of layout (a root's own widgets, or the tree of one of its children): its
    // stretch of layoutWidgets_, with what its last pass left.
    struct LayoutRoot {
        static constexpr std::size_t None = static_cast<std::size_t>(-1);
        std::size_t from = 0, to = 0;
        const GameObject* top = nullptr;
        std::size_t parent = None;     // the unit of the root's own widgets, above it
        std::vector<std::size_t> ties; // the units it is placed from
        bool alwaysDirty = false;
        bool settled = false;     // its last pass changed nothing in it
        std::uint64_t stamp = 0;  // Widget::Changes after its last pass
        bool dirty = false;
    };
    std::vector<LayoutRoot> layoutRoots_;
    std::unordered_map<const Widget*, std::size_t> layoutUnitOf_;
    struct ViewStamp {
        std::uint64_t tree = 0, widgets = 0, enables = 0;
        bool operator==(const ViewStamp&) const = default;
    };
    mutable std::vector<Item> hitOrder_; // the last HitOrder, while its stamp holds
    mutable ViewStamp hitOrderStamp_;
    mutable bool hitOrderKnown_ = false;
    std::uint64_t tiesVersion_ = 0; // AnchorChanges + 1 when the ties were found
    std::uint64_t passTree_ = 0, passEnables_ = 0;
    std::vector<Widget*> passWidgets_;
    std::size_t laidOut_ = 0;
    bool allSettled_ = false;       // every unit at rest, as of Widget::Changes() == restChanges_
    std::uint64_t restChanges_ = 0;
    std::vector<float> layoutSettings_, layoutSettingsNow_;
    std::uint64_t laidOutVersion_ = 0; // the tree version of the last layout
    std::vector<Camera*> cameras_;      // active and enabled, in the order they came
    double framesUntil_ = 0; // Time::Now seconds
    bool drawEveryFrame_ = true;
    int drawDepth_ = 0; // views drawn inside views
    int inputHook_ = 0;
    int drawHook_ = 0;
};

} // namespace weekwise::engine::ui
