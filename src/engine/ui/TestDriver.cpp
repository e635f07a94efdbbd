#include "engine/ui/TestDriver.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

namespace weekwise::engine::ui {

namespace {
UiSystem& EnsureUi(Engine& engine) {
    if (UiSystem* ui = UiSystem::Of(engine))
        return *ui;
    return UiSystem::Install(engine,
                             render::CreateOffscreenRenderer(engine.resources().AssetRoot()));
}

bool Related(const GameObject* a, const GameObject* b) {
    for (const GameObject* o = a; o; o = o->Parent())
        if (o == b)
            return true;
    for (const GameObject* o = b; o; o = o->Parent())
        if (o == a)
            return true;
    return false;
}
} // namespace

TestDriver::TestDriver(Engine& engine) : engine_(engine), ui_(EnsureUi(engine)) {}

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

bool TestDriver::Tap(std::string_view path) {
    error_.clear();
    Widget* w = FindWidget(path);
    if (!w || !w->gameObject().ActiveInHierarchy()) {
        error_ = "no visible widget at " + std::string(path);
        return false;
    }
    ui_.Layout();
    const Vec2 centre = w->WorldRect().Center();
    Widget* hit = ui_.Input().HitTest(centre);
    TapAt(centre);
    if (!hit) {
        error_ = "nothing catches a touch at the centre of " + std::string(path);
        return false;
    }
    if (!Related(&hit->gameObject(), &w->gameObject())) {
        error_ = "the touch at the centre of " + std::string(path) + " landed on " +
                 hit->gameObject().Path();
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
    Widget* a = FindWidget(from);
    Widget* b = FindWidget(to);
    if (!a || !b) {
        error_ = "no widget at " + std::string(a ? to : from);
        return false;
    }
    ui_.Layout();
    DragPoints(a->WorldRect().Center(), b->WorldRect().Center(), steps);
    return true;
}

void TestDriver::DragPoints(Vec2 from, Vec2 to, int steps) {
    Press(from);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        MoveTo(Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Release(to);
}

void TestDriver::Press(Vec2 point) {
    ui_.Input().Push({input::PointerEvent::Kind::Down, point, true});
    engine_.Frame();
}

void TestDriver::MoveTo(Vec2 point) {
    ui_.Input().Push({input::PointerEvent::Kind::Move, point, true});
    engine_.Frame();
}

void TestDriver::Release(Vec2 point) {
    ui_.Input().Push({input::PointerEvent::Kind::Up, point, true});
    engine_.Frame();
}

void TestDriver::PressKey(input::Key key, input::KeyMods mods) {
    ui_.Input().PushKey(key, mods);
    engine_.Frame();
}

void TestDriver::TypeText(std::string text) {
    ui_.Input().PushText(std::move(text));
    engine_.Frame();
}

void TestDriver::Compose(std::string text, int cursor) {
    ui_.Input().PushComposition(std::move(text), cursor);
    engine_.Frame();
}

bool TestDriver::Screenshot(const std::filesystem::path& file) {
    render::Renderer* r = ui_.GetRenderer();
    return r && r->SaveScreenshot(file);
}

Color TestDriver::PixelAt(Vec2 canvasPoint) const {
    render::Renderer* r = ui_.GetRenderer();
    return r ? r->ReadPixel(canvasPoint) : Color::Clear();
}

} // namespace weekwise::engine::ui
