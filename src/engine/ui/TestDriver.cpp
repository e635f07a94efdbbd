/*
 * Finds widgets by path, name or caption, queues pointer, key and text events for them, and runs
 * one frame after each event so that the game handles it as usual. Lookups bring the layout up to
 * date first, and a hit test at a widget's centre tells whether a touch would reach it. The screen
 * listing walks the object tree once with inherited position, scale, alpha and clip, and is reused
 * while the change counters stand still. Frames go through one step function; once that answers
 * false, later events are still queued but no frame runs to handle them.
 */
#include "engine/ui/TestDriver.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace weekwise::engine::ui {

namespace {

constexpr std::string_view TextPrefix = "text:";

// An engine that already has a UI system keeps it, with its renderer; the offscreen one is created
// only when there is none.
UiSystem& EnsureUi(Engine& engine) {
    if (UiSystem* ui = UiSystem::Of(engine))
        return *ui;
    return UiSystem::Install(engine,
                             render::CreateOffscreenRenderer(engine.resources().AssetRoot()));
}

// Walks up from `o`, which counts as its own ancestor; a null `o` gives false.
bool IsSelfOrAbove(const GameObject* above, const GameObject* o) {
    for (; o; o = o->Parent())
        if (o == above)
            return true;
    return false;
}

// Holds in both directions, because a touch aimed at a label may land on the button around it, and
// one aimed at a container may land on a child.
bool Related(const GameObject* a, const GameObject* b) {
    return IsSelfOrAbove(a, b) || IsSelfOrAbove(b, a);
}

// Lower case (the accented Latin capitals of UTF-8 too, as captions are written in capitals),
// blanks trimmed and every run of blanks (line breaks too) as one space.
std::string Normalized(std::string_view text) {
    std::string out;
    bool blank = false;
    bool latin = false; // the byte before opened a two-byte Latin letter
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isspace(byte)) {
            // A blank is only noted here and written before the next visible character, so leading
            // and trailing ones vanish: "  Play \n Now " becomes "play now".
            blank = !out.empty();
            latin = false;
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        // In UTF-8 the capitals U+00C0 to U+00DE are C3 80 to C3 9E, and their small letters lie
        // 0x20 higher: C3 89 (É) becomes C3 A9 (é). C3 97 is the multiplication sign, which has no
        // lower case.
        if (latin && byte >= 0x80 && byte <= 0x9E && byte != 0x97)
            out += static_cast<char>(byte + 0x20);
        else
            out += static_cast<char>(byte < 0x80 ? std::tolower(byte) : byte);
        latin = byte == 0xC3;
    }
    return out;
}

// The hit order with each collider's rectangle taken once, for hit-testing many points the
// way InputSystem::HitTest does.
struct HitEntry {
    Widget* widget;
    Rect rect;
    Rect clip;
    bool clipped;
};

// Keeps the order of HitOrder and leaves out widgets without a collider. The entries are copies of
// the geometry, so they hold only until something moves.
std::vector<HitEntry> HitEntries(const UiSystem& ui) {
    std::vector<HitEntry> entries;
    for (const auto& item : ui.HitOrder())
        if (auto* collider = item.widget->gameObject().GetComponent<Collider>())
            entries.push_back({item.widget, collider->HitRect(), item.clip, item.clipped});
    return entries;
}

Widget* TopmostAt(const std::vector<HitEntry>& order, Vec2 point) {
    // The first match wins, so `order` must run from the topmost down. A clipped entry needs the
    // point inside its clip as well as its rectangle.
    for (const auto& e : order)
        if ((!e.clipped || e.clip.Contains(point)) && e.rect.Contains(point))
            return e.widget;
    return nullptr;
}

// What is carried down the tree while listing the screen, so that every widget is placed once
// (Widget's own world queries walk up the tree from each widget).
struct Above {
    Vec2 center;
    Vec2 scale{1, 1};
    float alpha = 1;
    Rect clip = CanvasRect;
    const Button* button = nullptr; // the nearest button at or above
};

// `path` is the parent's path on entry and on return (one buffer for the whole walk).
void CollectShown(const std::vector<HitEntry>& order, GameObject& object, Above above,
                  std::string& path, std::vector<TestDriver::ScreenItem>& out) {
    // Returning before the children are visited hides the whole subtree of an inactive or
    // destroyed object.
    if (!object.ActiveSelf() || object.IsDestroyed())
        return;
    const std::size_t parentLength = path.size();
    if (object.Parent())
        path += '/';
    path += object.Name();
    // `above` is passed by value, so a button found here replaces the outer one for this object
    // and its descendants, not for its siblings.
    if (auto* button = object.GetComponent<Button>())
        above.button = button;
    if (auto* w = object.GetComponent<Widget>()) {
        // A position is in the parent's units, so the parent's scale applies to it, not the
        // widget's own. Under a parent at x 100 with scale 2, a child at x 10 has its centre at
        // 120.
        const Vec2 center = above.center + w->Position() * above.scale;
        const Vec2 scale = above.scale * w->Scale();
        const Rect rect = Rect::FromCenter(center, w->Size() * scale);
        const float alpha = above.alpha * w->Alpha();
        // A widget that fails this test is left out, but its children are still visited. Zero
        // alpha carries down by multiplication, while a disabled widget does not by itself hide
        // its children.
        if (w->Enabled() && alpha > 0 && rect.Overlaps(above.clip)) {
            TestDriver::ScreenItem item;
            item.path = path;
            if (auto* label = object.GetComponent<Label>())
                item.text = label->Text();
            item.enabled = !above.button || (above.button->Enabled() && above.button->Interactable());
            item.rect = rect;
            Widget* hit = TopmostAt(order, rect.Center());
            item.hittable = hit && IsSelfOrAbove(&hit->gameObject(), &object);
            out.push_back(std::move(item));
        }
        above.center = center;
        above.scale = scale;
        above.alpha = alpha;
        // Narrowed only after the widget itself was listed: a viewport is judged by the clip above
        // it, its children by the viewport too.
        if (object.GetComponent<ScrollView>())
            above.clip = above.clip.Intersect(rect);
    }
    for (const auto& child : object.Children())
        CollectShown(order, *child, above, path, out);
    path.resize(parentLength);
}

} // namespace

TestDriver::TestDriver(Engine& engine) : engine_(engine), ui_(EnsureUi(engine)) {}

// The full path is tried first. Only a name without a slash falls back to a search of the whole
// tree, so a mistyped path finds nothing instead of some object elsewhere.
GameObject* TestDriver::Find(std::string_view path) const {
    if (GameObject* o = engine_.FindPath(path))
        return o;
    if (path.find('/') == std::string_view::npos)
        return engine_.Find(path);
    return nullptr;
}

Widget* TestDriver::FindWidget(std::string_view path) const {
    GameObject* o = Find(path);
    return o ? o->GetComponent<Widget>() : nullptr;
}

Widget* TestDriver::FindTarget(std::string_view target) const {
    std::string why;
    return Resolve(target, why);
}

Widget* TestDriver::Resolve(std::string_view target, std::string& why) const {
    // Rectangles are read below, so the layout has to be current before either kind of target is
    // looked up.
    ui_.Layout();
    if (target.substr(0, TextPrefix.size()) != TextPrefix) {
        Widget* w = FindWidget(target);
        if (!w)
            why = "no widget at " + std::string(target);
        else if (!Shown(*w))
            why = std::string(target) + " is not shown";
        return w && Shown(*w) ? w : nullptr;
    }
    const std::string wanted = Normalized(target.substr(TextPrefix.size()));
    // Topmost first, as the player sees them.
    std::vector<Widget*> order = ui_.DrawOrder();
    std::reverse(order.begin(), order.end());
    Widget* first = nullptr;
    for (Widget* w : order) {
        auto* label = w->gameObject().GetComponent<Label>();
        if (!label || Normalized(label->Text()) != wanted || !Shown(*w))
            continue;
        // The first label that takes a touch is returned at once; a covered one is only
        // remembered. With two "Play" labels, the upper one under a blocker, the lower one is
        // chosen.
        if (Hittable(*w))
            return w;
        if (!first)
            first = w;
    }
    if (!first)
        why = "no shown text \"" + std::string(target.substr(TextPrefix.size())) + "\"";
    return first;
}

bool TestDriver::Shown(const Widget& widget) const {
    if (!widget.Visible())
        return false;
    Rect clip = CanvasRect;
    // Starts at the parent, so a viewport is not clipped by itself. Nested scroll views intersect,
    // leaving the area visible through all of them.
    for (GameObject* o = widget.gameObject().Parent(); o; o = o->Parent())
        if (auto* w = o->GetComponent<Widget>(); w && o->GetComponent<ScrollView>())
            clip = clip.Intersect(w->WorldRect());
    return widget.WorldRect().Overlaps(clip);
}

bool TestDriver::Hittable(const Widget& widget) const {
    Widget* hit = ui_.Input().HitTest(widget.WorldRect().Center());
    return hit && IsSelfOrAbove(&hit->gameObject(), &widget.gameObject());
}

bool TestDriver::Enabled(const Widget& widget) {
    // The nearest button at or above the widget decides; the walk stops there. A widget with no
    // button counts as enabled.
    for (const GameObject* o = &widget.gameObject(); o; o = o->Parent())
        if (auto* button = o->GetComponent<Button>())
            return button->Enabled() && button->Interactable();
    return true;
}

const std::vector<TestDriver::ScreenItem>& TestDriver::Screen() const {
    // Runs before the stamp is taken, so that widget changes made by the layout pass are part of
    // the stamp stored with the listing.
    ui_.Layout();
    // A bot looks at the screen after every few frames, often to find it unchanged.
    const ScreenStamp stamp{engine_.TreeVersion(), Widget::Changes(), Component::EnableChanges()};
    if (screenKnown_ && stamp == screenStamp_)
        return screen_;
    std::vector<ScreenItem> items;
    items.reserve(screen_.size());
    const auto order = HitEntries(ui_);
    std::string path;
    for (const auto& root : engine_.Roots())
        CollectShown(order, *root, {}, path, items);
    // Replaces the contents of the same vector, so a reference from an earlier call now shows the
    // new listing, and references to its items are no longer valid.
    screen_ = std::move(items);
    screenStamp_ = stamp;
    screenKnown_ = true;
    return screen_;
}

bool TestDriver::Tap(std::string_view target) {
    error_.clear();
    Widget* w = Resolve(target, error_);
    if (!w)
        return false;
    const Vec2 centre = w->WorldRect().Center();
    Widget* hit = ui_.Input().HitTest(centre);
    GameObject* object = &w->gameObject();
    // The relation and the path are worked out before the tap, because the frames it runs may
    // destroy or move the objects involved.
    const bool related = hit && Related(&hit->gameObject(), object);
    const std::string landedOn = hit ? hit->gameObject().Path() : "";
    TapAt(centre);
    if (!hit) {
        error_ = "nothing catches a touch at the centre of " + std::string(target);
        return false;
    }
    if (!related) {
        error_ = "the touch at the centre of " + std::string(target) + " landed on " + landedOn;
        return false;
    }
    return true;
}

void TestDriver::TapAt(Vec2 point) {
    Press(point);
    Release(point);
}

bool TestDriver::Drag(std::string_view from, std::string_view to, int steps) {
    error_.clear();
    Widget* a = Resolve(from, error_);
    if (!a)
        return false;
    // Both ends are measured before the press, so `to` is aimed at where it was then, even if the
    // drag moves it. Unlike Tap, a drag that fails its checks sends no event.
    const Vec2 start = a->WorldRect().Center();
    Widget* b = Resolve(to, error_);
    if (!b)
        return false;
    const Vec2 end = b->WorldRect().Center();
    Widget* hit = ui_.Input().HitTest(start);
    if (!hit || !Related(&hit->gameObject(), &a->gameObject())) {
        error_ = "the touch at the centre of " + std::string(from) +
                 (hit ? " landed on " + hit->gameObject().Path() : " is caught by nothing");
        return false;
    }
    DragPoints(start, end, steps);
    return true;
}

void TestDriver::DragPoints(Vec2 from, Vec2 to, int steps) {
    Press(from);
    // At least one move is made, and the last lands exactly on `to`. From x 0 to 100 in 4 steps
    // the moves are at 25, 50, 75 and 100; with press and release that takes 6 frames.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        MoveTo(Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Release(to);
}

void TestDriver::Press(Vec2 point) {
    ui_.Layout();
    // Recorded before the event is handled, since the frame may change what lies under the point.
    Widget* hit = ui_.Input().HitTest(point);
    lastHit_ = hit ? hit->gameObject().Path() : std::string();
    ui_.Input().Push({input::PointerEvent::Kind::Down, point, true});
    Step();
}

void TestDriver::MoveTo(Vec2 point) {
    ui_.Input().Push({input::PointerEvent::Kind::Move, point, true});
    Step();
}

void TestDriver::Release(Vec2 point) {
    ui_.Input().Push({input::PointerEvent::Kind::Up, point, true});
    Step();
}

void TestDriver::PressKey(input::Key key, input::KeyMods mods) {
    ui_.Input().PushKey(key, mods);
    Step();
}

// `stopped_` is never reset here, so after the step answers false the step function is not called
// again.
void TestDriver::Step() {
    if (stopped_)
        return;
    if (!step_) {
        engine_.Frame();
        return;
    }
    if (!step_())
        stopped_ = true;
}

void TestDriver::RunFrames(int frames) {
    for (int i = 0; i < frames && !stopped_; ++i)
        Step();
}

void TestDriver::RunSeconds(double seconds) {
    // The small allowance absorbs rounding in the summed frame times, which could otherwise cost
    // one extra frame when the sum falls just short of the end.
    const double end = engine_.time().Seconds() + seconds - 1e-7;
    while (engine_.time().Seconds() < end && !stopped_)
        Step();
}

bool TestDriver::RunUntil(const std::function<bool()>& condition, int frameLimit) {
    for (int i = 0; i < frameLimit && !stopped_; ++i) {
        if (condition())
            return true;
        Step();
    }
    // Checks once more after the last frame, so a condition met by that frame counts. A limit of 0
    // tests it once without running a frame; stopped frames give false without asking.
    return !stopped_ && condition();
}

bool TestDriver::RunUntilSeconds(const std::function<bool()>& condition, double seconds) {
    const double end = engine_.time().Seconds() + seconds - 1e-7;
    while (!stopped_) {
        // Tested before the deadline, so a condition that comes true in the last frame still
        // succeeds, and 0 seconds still means one check.
        if (condition())
            return true;
        if (engine_.time().Seconds() >= end)
            return false;
        Step();
    }
    return false;
}

void TestDriver::TypeText(std::string text) {
    ui_.Input().PushText(std::move(text));
    Step();
}

void TestDriver::Compose(std::string text, int cursor) {
    ui_.Input().PushComposition(std::move(text), cursor);
    Step();
}

bool TestDriver::Screenshot(const std::filesystem::path& file) {
    render::Renderer* r = ui_.GetRenderer();
    return r && r->SaveScreenshot(file);
}

Color TestDriver::PixelAt(Vec2 canvasPoint) const {
    render::Renderer* r = ui_.GetRenderer();
    // Without a renderer there is no frame to read, and the answer is the clear colour.
    return r ? r->ReadPixel(canvasPoint) : Color::Clear();
}

} // namespace weekwise::engine::ui
