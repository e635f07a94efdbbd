#pragma once

#include "engine/core/Component.h"
#include "engine/core/Random.h"

#include <string>
#include <vector>

namespace weekwise::engine::ui {
class Widget;
}

namespace weekwise::activities {

class XPoint;

// The endless row of roadside pieces: pieces of several widths stand edge to edge under the
// line's widget, and each frame the line keeps PaddingNumber of them beyond each edge of the
// screen, adding a piece on the side that runs short and putting away one on the side that has
// too many (put-away pieces wait on their template's stack to be used again). The row itself
// never moves; its parent carries it (XMove).
class XLine : public engine::Component {
public:
    // What the screen shows: a piece is on screen while its centre is strictly inside this
    // widget's rectangle across.
    engine::ui::Widget* ScreenCamera = nullptr;
    // Template paths; each makes an object with an XPoint.
    std::vector<std::string> Templates;
    int PaddingNumber = 8;
    // The scenery draws from a chance of its own, so it never changes what the week brings.
    engine::Random Chance{0x70ad};

    XPoint* LeftEnd() const { return _leftEnd; }
    XPoint* RightEnd() const { return _rightEnd; }
    // Pieces before the first one on screen, from the left end and from the right end.
    int OffScreenLeft() const;
    int OffScreenRight() const;
    int Count() const;

protected:
    void Start() override;
    void Update() override;

private:
    XPoint* Create(int templateIndex);
    int OtherTemplate(int than);
    void Remove(XPoint* piece);
    bool OnScreen(const XPoint& piece) const;
    void Step();

    std::vector<std::vector<XPoint*>> _oldInstances;
    XPoint* _leftEnd = nullptr;
    XPoint* _rightEnd = nullptr;
    bool _ready = false;
};

// One roadside piece: how much of the row it takes, its neighbours and its template.
class XPoint : public engine::Component {
public:
    float Width = 240;
    int TemplateIndex = 0;

    XPoint* Left() const { return _left; }
    XPoint* Right() const { return _right; }
    engine::ui::Widget* Transform() const { return _transform; }

protected:
    void Awake() override;

private:
    friend class XLine;
    engine::ui::Widget* _camera = nullptr;
    XPoint* _left = nullptr;
    XPoint* _right = nullptr;
    engine::ui::Widget* _transform = nullptr;
};

// Moves its object along x at Speed scene units (100 canvas units) a second.
class XMove : public engine::Component {
public:
    static constexpr float UnitScale = 100;
    float Speed = -6;

protected:
    void Update() override;
};

} // namespace weekwise::activities
