/*
 * Builds and keeps up an endless row of scenery pieces, and moves an object sideways at a steady
 * speed. The row is a doubly linked list in screen order, with a stack of put-away pieces per
 * template. Start fills the row from one piece; after that each Update runs one Step, which
 * measures both sides and adds or removes pieces at the ends only. Step relies on the row holding
 * at least one piece, which Start sees to before setting _ready and the removals preserve.
 */
#include "game/activities/Roadside.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

namespace weekwise::activities {

using engine::ui::Widget;

// --- XPoint ---

void XPoint::Awake() {
    _transform = gameObject().GetComponent<Widget>();
}

// --- XLine ---

void XLine::Start() {
    bool complete = ScreenCamera && !Templates.empty() && gameObject().GetComponent<Widget>();
    for (const auto& path : Templates)
        complete = complete && engine().resources().HasTemplate(path);
    if (!complete) {
        gameObject().SetActive(false);
        gameObject().Destroy();
        return;
    }
    _oldInstances.assign(Templates.size(), {});
    XPoint* first = Create(Chance.Range(0, static_cast<int>(Templates.size())));
    if (!first)
        return;
    _leftEnd = _rightEnd = first;
    _ready = true;
    // One Step adds at most one piece a side, so the row is filled here rather than over the
    // coming frames: with a padding of 8, 40 steps can add up to 40 pieces each way.
    for (int i = 0; i < PaddingNumber * 5; ++i)
        Step();
}

// Reuses the latest put-away piece of the template, or makes one under the line's object. Returns
// null if the template yields no XPoint with a widget; Step then leaves that end of the row as it
// was.
XPoint* XLine::Create(int templateIndex) {
    auto& stack = _oldInstances[static_cast<std::size_t>(templateIndex)];
    if (!stack.empty()) {
        XPoint* piece = stack.back();
        stack.pop_back();
        piece->gameObject().SetActive(true);
        return piece;
    }
    auto* made = engine().resources().Instantiate(
        Templates[static_cast<std::size_t>(templateIndex)], &gameObject());
    XPoint* piece = made ? made->GetComponent<XPoint>() : nullptr;
    if (!piece || !piece->Transform()) {
        engine::Log::Error("The roadside piece " +
                           Templates[static_cast<std::size_t>(templateIndex)] + " has no XPoint");
        if (made)
            made->Destroy();
        return nullptr;
    }
    piece->Transform()->SetPosition(0, piece->Transform()->Position().y);
    piece->Transform()->SetScale(1);
    piece->TemplateIndex = templateIndex;
    piece->_camera = ScreenCamera;
    return piece;
}

int XLine::OtherTemplate(int than) {
    const int n = static_cast<int>(Templates.size());
    if (n <= 1)
        return 0;
    // One of the others, each as likely.
    const int pick = Chance.Range(0, n - 1);
    // With 4 templates and than = 1, the picks 0, 1, 2 become 0, 2, 3, so a new piece never
    // repeats the template beside it.
    return pick >= than ? pick + 1 : pick;
}

// Clears the piece's own links once its neighbours and the ends have been moved past it, so that
// it can later rejoin the row at either end.
void XLine::Remove(XPoint* piece) {
    piece->gameObject().SetActive(false);
    if (piece->_left)
        piece->_left->_right = piece->_right;
    if (piece->_right)
        piece->_right->_left = piece->_left;
    if (piece == _leftEnd)
        _leftEnd = piece->_right;
    if (piece == _rightEnd)
        _rightEnd = piece->_left;
    piece->_left = piece->_right = nullptr;
    _oldInstances[static_cast<std::size_t>(piece->TemplateIndex)].push_back(piece);
}

bool XLine::OnScreen(const XPoint& piece) const {
    const float x = piece.Transform()->WorldCenter().x;
    const auto screen = ScreenCamera->WorldRect();
    return x > screen.xMin && x < screen.xMax;
}

// With no piece on screen the walk reaches the far end and returns the whole length of the row.
int XLine::OffScreenLeft() const {
    int n = 0;
    for (const XPoint* p = _leftEnd; p && !OnScreen(*p); p = p->_right)
        ++n;
    return n;
}

int XLine::OffScreenRight() const {
    int n = 0;
    for (const XPoint* p = _rightEnd; p && !OnScreen(*p); p = p->_left)
        ++n;
    return n;
}

int XLine::Count() const {
    int n = 0;
    for (const XPoint* p = _leftEnd; p; p = p->_right)
        ++n;
    return n;
}

void XLine::Update() {
    if (_ready)
        Step();
}

void XLine::Step() {
    const int left = OffScreenLeft();
    if (left < PaddingNumber) {
        if (XPoint* piece = Create(OtherTemplate(_leftEnd->TemplateIndex))) {
            auto* end = _leftEnd->Transform();
            // Positions are centres, so the distance is half of both widths: 240 beside 120 stand
            // 180 apart.
            piece->Transform()->SetPosition(end->Position().x -
                                                (_leftEnd->Width + piece->Width) / 2,
                                            piece->Transform()->Position().y);
            piece->_right = _leftEnd;
            _leftEnd->_left = piece;
            _leftEnd = piece;
        }
    } else if (left > PaddingNumber && _leftEnd != _rightEnd) {
        Remove(_leftEnd);
    }
    const int right = OffScreenRight();
    if (right < PaddingNumber) {
        if (XPoint* piece = Create(OtherTemplate(_rightEnd->TemplateIndex))) {
            auto* end = _rightEnd->Transform();
            piece->Transform()->SetPosition(end->Position().x +
                                                (_rightEnd->Width + piece->Width) / 2,
                                            piece->Transform()->Position().y);
            piece->_left = _rightEnd;
            _rightEnd->_right = piece;
            _rightEnd = piece;
        }
    } else if (right > PaddingNumber && _leftEnd != _rightEnd) {
        Remove(_rightEnd);
    }
}

// --- XMove ---

void XMove::Update() {
    if (auto* w = gameObject().GetComponent<Widget>()) {
        auto p = w->Position();
        // At the default speed of -6, a frame of 1/60 second moves x by -6 * 100 / 60 = -10 canvas
        // units.
        p.x += Speed * UnitScale * engine().time().DeltaTime();
        w->SetPosition(p);
    }
    if (Speed != 0)
        if (auto* ui = engine::ui::UiSystem::Of(engine()))
            ui->RequestFrames(0.1);
}

} // namespace weekwise::activities
