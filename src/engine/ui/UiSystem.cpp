#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Tween.h"
#include "engine/ui/View.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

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
    for (Camera* camera : cameras_)
        camera->Apply();
    const std::uint64_t tree = engine().TreeVersion();
    // The widgets to lay out are those of the active tree, kept while its shape holds.
    if (layoutWidgetsVersion_ != tree) {
        layoutWidgets_.clear();
        layoutParts_.clear();
        layoutRoots_.clear();
        // A root's own widgets, then each of its children's trees, as a unit each (the whole
        // root as one when it arranges its children).
        layoutUnitOf_.clear();
        for (const auto& root : engine().Roots()) {
            const std::size_t first = layoutRoots_.size();
            const GameObject* unitTop = nullptr;
            const bool whole = root->GetComponent<LayoutGroup>() != nullptr;
            for (Widget* w : root->GetComponentsInChildren<Widget>()) {
                const GameObject* top = &w->gameObject();
                if (!whole)
                    while (top != root.get() && top->Parent() != root.get())
                        top = top->Parent();
                else
                    top = root.get();
                if (layoutRoots_.size() == first || top != unitTop) {
                    LayoutRoot& r = layoutRoots_.emplace_back();
                    r.from = r.to = layoutWidgets_.size();
                    // Below the root's own widgets: placed from them.
                    if (top != root.get() && layoutRoots_.size() > first + 1 &&
                        layoutRoots_[first].top == root.get())
                        r.parent = first;
                    r.top = top;
                    unitTop = top;
                }
                layoutUnitOf_[w] = layoutRoots_.size() - 1;
                layoutWidgets_.push_back(w);
                ++layoutRoots_.back().to;
                auto* group = w->gameObject().GetComponent<LayoutGroup>();
                auto* item = w->gameObject().GetComponent<LayoutItem>();
                if (group || item)
                    layoutParts_.push_back({group, item});
            }
        }
        layoutWidgetsVersion_ = tree;
        tiesVersion_ = 0;
    }
    if (tiesVersion_ != Widget::AnchorChanges() + 1)
        FindTies();
    // Each root's tree is laid out again only when something in it, or in a tree it is
    // anchored to, changed since a pass that changed nothing there: that pass would change
    // nothing again. What comes without a notice (switches, container settings) redoes all.
    FillLayoutSettings(layoutSettingsNow_);
    const std::uint64_t enables = Component::EnableChanges();
    const bool all = tree != passTree_ || enables != passEnables_ ||
                     layoutSettingsNow_ != layoutSettings_;
    laidOut_ = 0;
    // Nothing moved anywhere since every unit came to rest.
    if (!all && allSettled_ && Widget::Changes() == restChanges_)
        return;
    bool any = false;
    for (LayoutRoot& r : layoutRoots_) {
        r.dirty = all || !r.settled || r.alwaysDirty;
        for (std::size_t i = r.from; i < r.to && !r.dirty; ++i)
            r.dirty = layoutWidgets_[i]->ReshapedAt() > r.stamp;
        any = any || r.dirty;
    }
    if (!any) {
        allSettled_ = std::all_of(layoutRoots_.begin(), layoutRoots_.end(),
                                  [](const LayoutRoot& r) { return r.settled && !r.alwaysDirty; });
        restChanges_ = Widget::Changes();
        return;
    }
    for (bool spread = true; spread;) {
        spread = false;
        for (LayoutRoot& r : layoutRoots_)
            if (!r.dirty)
                for (std::size_t on : r.ties)
                    if (layoutRoots_[on].dirty) {
                        r.dirty = spread = true;
                        break;
                    }
    }
    const std::uint64_t before = Widget::Changes();
    ++layoutPass_;
    // A layout group's arranging may switch objects on or off: the list is copied.
    passWidgets_.clear();
    for (const LayoutRoot& r : layoutRoots_)
        if (r.dirty)
            passWidgets_.insert(passWidgets_.end(), layoutWidgets_.begin() + static_cast<std::ptrdiff_t>(r.from),
                                layoutWidgets_.begin() + static_cast<std::ptrdiff_t>(r.to));
    const std::vector<Widget*> widgets = passWidgets_;
    laidOut_ = widgets.size();
    for (Widget* w : widgets)
        w->ResolveLayout(layoutPass_);
    laidOutVersion_ = engine().TreeVersion();
    // A pass that moved something may move more in the next (an anchor read before its
    // target was fitted): only one that changed nothing in a tree lets that tree rest.
    const std::uint64_t after = Widget::Changes();
    for (LayoutRoot& r : layoutRoots_)
        if (r.dirty) {
            r.settled = true;
            for (std::size_t i = r.from; i < r.to && r.settled; ++i)
                r.settled = layoutWidgets_[i]->ReshapedAt() <= before;
            r.stamp = after;
        }
    allSettled_ = false; // a pass that found all at rest comes next
    passTree_ = tree;
    passEnables_ = enables;
    std::swap(layoutSettings_, layoutSettingsNow_);
}

// Which units hold anchors to which others (a target off the list, switched off or
// elsewhere, ties its unit to every frame).
void UiSystem::FindTies() {
    for (std::size_t r = 0; r < layoutRoots_.size(); ++r) {
        LayoutRoot& unit = layoutRoots_[r];
        unit.ties.clear();
        unit.alwaysDirty = false;
        if (unit.parent != LayoutRoot::None)
            unit.ties.push_back(unit.parent);
        for (std::size_t i = unit.from; i < unit.to; ++i)
            for (int e = 0; e < 6; ++e) {
                const Anchor& a = e < 4 ? layoutWidgets_[i]->GetAnchor(static_cast<Edge>(e))
                                        : layoutWidgets_[i]->GetCenterAnchor(static_cast<Axis>(e - 4));
                if (!a.target)
                    continue;
                const auto it = layoutUnitOf_.find(a.target);
                if (it == layoutUnitOf_.end())
                    unit.alwaysDirty = true;
                else if (it->second != r &&
                         std::find(unit.ties.begin(), unit.ties.end(), it->second) == unit.ties.end())
                    unit.ties.push_back(it->second);
            }
    }
    tiesVersion_ = Widget::AnchorChanges() + 1;
}

// The public settings of the containers and their items, which change without a notice.
void UiSystem::FillLayoutSettings(std::vector<float>& out) const {
    out.clear();
    for (const auto& [group, item] : layoutParts_) {
        if (group) {
            const Insets& p = group->Padding;
            out.insert(out.end(), {p.left, p.right, p.top, p.bottom, group->Spacing.x,
                                   group->Spacing.y, static_cast<float>(group->Main),
                                   static_cast<float>(group->Cross),
                                   group->FitContent ? 1.f : 0.f});
            if (auto* grid = dynamic_cast<const Grid*>(group))
                out.insert(out.end(), {static_cast<float>(grid->Columns), grid->Cell.x, grid->Cell.y});
        }
        if (item)
            out.insert(out.end(), {item->Grow, item->Ignore ? 1.f : 0.f, static_cast<float>(item->Span)});
    }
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

const std::vector<UiSystem::Item>& UiSystem::HitOrder() const {
    // Asked for every point a bot or a touch tests, mostly on a screen that has not moved.
    const ViewStamp stamp{engine().TreeVersion(), Widget::Changes(), Component::EnableChanges()};
    if (hitOrderKnown_ && stamp == hitOrderStamp_)
        return hitOrder_;
    std::vector<Item> items;
    for (const auto& root : engine().Roots())
        Collect(*root, {}, false, Purpose::Hit, items);
    SortByDepth(items);
    std::reverse(items.begin(), items.end());
    hitOrder_ = std::move(items);
    hitOrderStamp_ = stamp;
    hitOrderKnown_ = true;
    return hitOrder_;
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
