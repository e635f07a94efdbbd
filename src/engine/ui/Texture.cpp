#include "engine/ui/Texture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Painter.h"
#include "engine/ui/UiSystem.h"

namespace weekwise::engine::ui {

void Texture::SetFile(std::string path) {
    kind_ = Kind::File;
    key_ = std::move(path);
    bytes_.reset();
}

void Texture::SetImage(std::string key, std::string bytes) {
    kind_ = Kind::Image;
    key_ = std::move(key);
    bytes_ = std::make_shared<const std::string>(std::move(bytes));
}

void Texture::SetView(Widget* view) {
    // Kept by path, not pointer: the view may go away before this texture does.
    kind_ = view ? Kind::View : Kind::None;
    key_ = view ? view->gameObject().Path() : std::string();
    bytes_.reset();
}

Widget* Texture::View() const {
    if (kind_ != Kind::View)
        return nullptr;
    GameObject* o = engine().FindPath(key_);
    return o ? o->GetComponent<Widget>() : nullptr;
}

void Texture::Clear() {
    kind_ = Kind::None;
    key_.clear();
    bytes_.reset();
}

void Texture::Draw(render::Painter& painter, const Rect& rect, Color tint) {
    switch (kind_) {
    case Kind::None:
        return;
    case Kind::File:
        painter.DrawPicture(key_, rect, tint);
        return;
    case Kind::Image:
        painter.DrawEncodedImage(key_, *bytes_, rect, tint);
        return;
    case Kind::View:
        break;
    }
    auto* ui = UiSystem::Of(engine());
    Widget* view = View();
    if (!ui || !view || view->gameObject().IsDestroyed())
        return;
    const Rect from = view->WorldRect();
    if (from.Empty())
        return;
    const Vec2 scale{rect.Width() / from.Width(), rect.Height() / from.Height()};
    const Vec2 offset = rect.Center() - from.Center() * scale;
    painter.PushClip(rect);
    painter.PushTransform(scale, offset);
    ui->DrawTree(*view, painter, this);
    painter.PopTransform();
    painter.PopClip();
}

} // namespace weekwise::engine::ui
