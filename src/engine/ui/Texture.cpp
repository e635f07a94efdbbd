/*
 * Holds one picture source at a time and draws it into the widget's rectangle. The setters switch
 * kind_, which decides what Draw does and whether view_ is read at all, so a handle left from an
 * earlier view has no effect after SetFile or SetImage. For a view, Draw hands the widget tree
 * back to UiSystem::DrawTree, through a layer or a scaling transform.
 */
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

void Texture::SetView(ui::View& view) {
    kind_ = Kind::View;
    key_.clear();
    bytes_.reset();
    view_ = view.Handle();
}

void Texture::SetView(Widget* widget) {
    if (!widget) {
        Clear();
        return;
    }
    auto* view = widget->gameObject().GetComponent<ui::View>();
    if (!view) {
        view = &widget->gameObject().AddComponent<ui::View>();
        view->Exclusive = false;
    }
    SetView(*view);
}

ui::View* Texture::GetView() const {
    if (kind_ != Kind::View)
        return nullptr;
    // The View itself holds the shared pointer, so the lock gives null once the View is destroyed.
    auto handle = view_.lock();
    return handle ? const_cast<ui::View*>(*handle) : nullptr;
}

Widget* Texture::View() const {
    ui::View* v = GetView();
    return v ? v->GetWidget() : nullptr;
}

void Texture::Clear() {
    kind_ = Kind::None;
    key_.clear();
    bytes_.reset();
    view_.reset();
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
    ui::View* v = GetView();
    Widget* view = v ? v->GetWidget() : nullptr;
    if (!ui || !view || view->gameObject().IsDestroyed() || !v->Enabled())
        return;
    const Rect from = v->Source();
    if (from.Empty())
        return;
    if (v->HasEffect()) {
        painter.BeginLayer(from, v->Opaque);
        ui->DrawTree(*view, painter, this);
        painter.EndLayer(rect, tint, &v->Effect);
        return;
    }
    const Vec2 scale{rect.Width() / from.Width(), rect.Height() / from.Height()};
    // Puts the scaled source centre on the target's: a 200 by 100 source centred at (100, 50),
    // shown in a 100 by 50 rectangle centred at (0, 0), gives scale 0.5 and offset (-50, -25).
    const Vec2 offset = rect.Center() - from.Center() * scale;
    painter.PushClip(rect);
    painter.PushTransform(scale, offset);
    ui->DrawTree(*view, painter, this);
    painter.PopTransform();
    painter.PopClip();
}

} // namespace weekwise::engine::ui
