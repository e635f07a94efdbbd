#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Collider.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Tween.h"
#include "engine/ui/View.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <chrono>

namespace weekwise::engine::ui {

namespace {
// Views inside views are drawn this deep at most.
constexpr int MaxViewDepth = 2;
} // namespace

UiSystem& UiSystem::Install(Engine& engine, std::unique_ptr<render::Renderer> renderer) {
    UiSystem* ui = Of(engine);
    if (!ui) {
        GameObject& o = engine.CreateObject("UiSystem");
        ui = &o.AddComponent<UiSystem>();
    }
    ui->Attach(std::move(renderer));
    return *ui;
}

UiSystem* UiSystem::Of(const Engine& engine) {
    return engine.Instance<UiSystem>();
}

void UiSystem::Awake() {
    if (!ClaimInstance<UiSystem>(true))
        return;
    input_ = std::make_unique<input::InputSystem>(*this);
    // Cameras that came before the system.
    for (Camera* camera : engine().FindComponents<Camera>())
        if (camera->IsActiveAndEnabled())
            cameras_.push_back(camera);
    inputHook_ = engine().AddHook(Engine::Hook::Input, [this] { OnInputPhase(); });
    drawHook_ = engine().AddHook(Engine::Hook::Draw, [this] { OnDrawPhase(); });
}

void UiSystem::Attach(std::unique_ptr<render::Renderer> renderer) {
    // A window brings the platform's text input and clipboard; anything else keeps them in
    // memory. Set before the old renderer goes, so nothing points into it.
    auto* window = dynamic_cast<render::WindowRenderer*>(renderer.get());
    input_->SetTextInput(window ? &window->TextInput() : nullptr);
    renderer_ = std::move(renderer);
}

void UiSystem::OnDestroy() {
    engine().RemoveHook(inputHook_);
    engine().RemoveHook(drawHook_);
}

render::TextMetrics* UiSystem::Text() const {
    return renderer_ ? &renderer_->Text() : nullptr;
}

// --- layout ---

void UiSystem::Layout() {
    ++layoutPass_;
    for (Camera* camera : cameras_)
        camera->Apply();
    // The widgets to lay out are those of the active tree, kept while its shape holds.
    if (layoutWidgetsVersion_ != engine().TreeVersion()) {
        layoutWidgets_.clear();
        for (const auto& root : engine().Roots())
            for (Widget* w : root->GetComponentsInChildren<Widget>())
                layoutWidgets_.push_back(w);
        layoutWidgetsVersion_ = engine().TreeVersion();
    }
    // A layout group's arranging may switch objects on or off: the list is copied.
    const std::vector<Widget*> widgets = layoutWidgets_;
    for (Widget* w : widgets)
        w->ResolveLayout(layoutPass_);
    laidOutVersion_ = engine().TreeVersion();
}

// --- collecting widgets ---

// `alpha` is the product of the widget alphas above (FinalAlpha without a walk per widget).
void UiSystem::Collect(GameObject& object, Rect clip, bool clipped, Purpose purpose,
                       std::vector<Item>& out, const GameObject* viewRoot, Band band,
                       float alpha) const {
    if (!object.ActiveSelf() || object.IsDestroyed())
        return;
    // An exclusive view is seen only through its textures (which collect from it).
    if (&object != viewRoot)
        if (auto* v = object.GetComponent<View>(); v && v->Enabled() && v->Exclusive)
            return;
    Widget* w = object.GetComponent<Widget>();
    if (w && w->SetsBand())
        band = w->GetBand();
    if (w)
        alpha *= w->Alpha();
    if (w && w->Enabled()) {
        if (purpose == Purpose::Draw && w->Visible())
            out.push_back({w, clip, clipped, band});
        // What cannot be seen takes no touch: a screen faded out does not block the one below.
        if (purpose == Purpose::Hit && alpha > 0)
            if (auto* c = object.GetComponent<Collider>(); c && c->Enabled())
                out.push_back({w, clip, clipped, band});
    }
    // A scroll view clips what is below it (not itself).
    if (w && object.GetComponent<ScrollView>()) {
        const Rect r = w->WorldRect();
        clip = clipped ? clip.Intersect(r) : r;
        clipped = true;
    }
    for (const auto& child : object.Children())
        Collect(*child, clip, clipped, purpose, out, viewRoot, band, alpha);
}

void UiSystem::SortByDepth(std::vector<Item>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.band != b.band)
            return a.band < b.band;
        return a.widget->Depth() < b.widget->Depth();
    });
}

std::vector<Widget*> UiSystem::DrawOrder() const {
    std::vector<Item> items;
    for (const auto& root : engine().Roots())
        Collect(*root, {}, false, Purpose::Draw, items);
    SortByDepth(items);
    std::vector<Widget*> out;
    out.reserve(items.size());
    for (const auto& i : items)
        out.push_back(i.widget);
    return out;
}

std::vector<UiSystem::Item> UiSystem::HitOrder() const {
    std::vector<Item> items;
    for (const auto& root : engine().Roots())
        Collect(*root, {}, false, Purpose::Hit, items);
    SortByDepth(items);
    std::reverse(items.begin(), items.end());
    return items;
}

// --- drawing ---

void UiSystem::DrawItems(const std::vector<Item>& items, render::Painter& painter,
                         const Widget* skip) {
    for (const Item& item : items) {
        Widget* w = item.widget;
        if (w == skip)
            continue;
        const Rect rect = w->WorldRect();
        if (item.clipped) {
            if (!item.clip.Overlaps(rect))
                continue;
            painter.PushClip(item.clip);
        }
        const Color c = w->GetColor();
        w->Draw(painter, rect, c.WithAlpha(c.a * w->FinalAlpha()));
        if (item.clipped)
            painter.PopClip();
    }
}

void UiSystem::Draw() {
    Layout();
    if (!renderer_)
        return;
    std::vector<Item> items;
    for (const auto& root : engine().Roots())
        Collect(*root, {}, false, Purpose::Draw, items);
    SortByDepth(items);
    renderer_->BeginFrame(clear_);
    // Band by band; a band with an effect goes through a canvas-sized layer.
    for (std::size_t from = 0; from < items.size();) {
        const Band band = items[from].band;
        std::size_t to = from;
        while (to < items.size() && items[to].band == band)
            ++to;
        const std::vector<Item> group(items.begin() + static_cast<std::ptrdiff_t>(from),
                                      items.begin() + static_cast<std::ptrdiff_t>(to));
        const render::Effect& effect = bandEffects_[static_cast<int>(band)];
        if (effect.apply) {
            // The world is a place's background: it covers the canvas.
            renderer_->BeginLayer(CanvasRect, band == Band::World, &CanvasRect);
            DrawItems(group, *renderer_, nullptr);
            renderer_->EndLayer(CanvasRect, Color::White(), &effect);
        } else {
            DrawItems(group, *renderer_, nullptr);
        }
        from = to;
    }
    renderer_->EndFrame();
    renderer_->Trim();
}

void UiSystem::DrawTree(Widget& root, render::Painter& painter, const Widget* skip) {
    if (drawDepth_ >= MaxViewDepth)
        return;
    ++drawDepth_;
    std::vector<Item> items;
    Collect(root.gameObject(), {}, false, Purpose::Draw, items, &root.gameObject(),
            root.GetBand());
    SortByDepth(items);
    DrawItems(items, painter, skip);
    --drawDepth_;
}

// --- frames ---

void UiSystem::OnInputPhase() {
    // The last frame ended laid out; touches need this frame's places, and so does a tree
    // changed in between (a screen built outside the frame).
    if (input_->HasQueued() || engine().TreeVersion() != laidOutVersion_)
        Layout();
    input_->Process();
}

void UiSystem::OnDrawPhase() {
    if (drawEveryFrame_)
        Draw();
    else
        Layout();
}

void UiSystem::RequestFrames(double seconds) {
    framesUntil_ = std::max(framesUntil_, engine().time().Now() + seconds);
}

const char* UiSystem::NextFrameReason() const {
    if (input_->HasQueued())
        return "input is queued";
    if (input_->PointerDown())
        return "the pointer is down";
    if (renderer_ && renderer_->WantsRefresh())
        return "a picture waits for its raster";
    if (engine().time().Now() < framesUntil_)
        return "frames were requested";
    if (Tween::PlayingCount(engine()) > 0)
        return "a tween plays";
    if (Animator::PlayingCount(engine()) > 0)
        return "an animator plays";
    for (const ScrollView* s : engine().FindComponents<ScrollView>())
        if (s->Moving())
            return "a scroll view glides";
    return nullptr;
}

} // namespace weekwise::engine::ui
