/*
 * Builds the shared interface from templates under its own object, slides the top bar in and out,
 * darkens the place at night and runs the mute tick boxes. Awake makes the parts and anchors them
 * to the panel; a template that yields nothing leaves out just its own part. The bar, its owner
 * and the stored-clearing mark sit in a record of the game context, so static calls such as
 * CloseAllParts work without holding the component. That record has to be filled by Awake before
 * there is anything to clear, and OnDestroy empties it only for the interface that still owns it.
 */
#include "game/ui/dialogs/CreateUIParts.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/context/GameContext.h"
#include "game/sound/SoundThing.h"
#include "game/ui/dialogs/ChoiceButton.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <cmath>

namespace weekwise::ui {

namespace eui = engine::ui;
using eui::Edge;
using engine::Routine;
namespace Wait = engine::Wait;

namespace {
constexpr float BarHeight = 110;
// Starts at -8 for p = 0, dips to about -138 near p = 0.68 and settles at -110 for p = 1, so the
// bar overshoots its height before coming to rest.
float PullDownOffset(float p) {
    return std::round((0.33f * p * p - 0.45f * p + 0.99f) * 846 - 846);
}
// Runs from -110 at p = 0 down to about -145 near p = 0.33 and up to 0 at p = 1; Clearing cuts off
// the dip.
float ClearingOffset(float p) {
    return std::round((0.38f * p * p - 0.25f * p + 0.87f) * 846 - 846);
}
eui::Widget* RootWidget(engine::GameObject* made) {
    return made ? made->GetComponent<eui::Widget>() : nullptr;
}
} // namespace

// The clearing as a routine of the interface itself, which marks `done` at its end.
Routine CreateUIParts::ClearThenMark(CreateUIParts* owner, std::shared_ptr<bool> done) {
    co_await owner->Clearing();
    *done = true;
}

CreateUIParts::Shared& CreateUIParts::State() {
    return GameContext::Current().Get<Shared>();
}

bool CreateUIParts::TopBarExists() {
    auto* context = GameContext::CurrentOrNull();
    // The context is tested first because State() goes through Current(). The pointer alone is not
    // enough either, since the bar's object can be destroyed while the record still names it.
    return context && State().bar && !State().bar->gameObject().IsDestroyed();
}

void CreateUIParts::CloseTopBarPanels() {
    if (GameContext::CurrentOrNull() && TopBarExists() && State().closePanels)
        State().closePanels();
}

void CreateUIParts::Awake() {
    auto& shared = State();
    // Taking ownership first lets an older interface that is destroyed later see that it is no
    // longer the owner and leave this one's record alone.
    shared.owner = this;
    shared.LastTravelDialog = TravelDialog;
    if (!panel)
        panel = gameObject().GetComponent<eui::Widget>();
    auto& resources = engine().resources();
    auto* root = &gameObject();

    // The top bar. Without one the scene still gets its dialog window: only the bar's steps
    // are left out.
    if (auto* made = RootWidget(resources.Instantiate("UI/TopBar", root))) {
        bar = made;
        shared.bar = made;
        made->SetPosition(0, 100000);
        // Stays invisible until PullDown raises the alpha after its half-second wait.
        made->SetAlpha(0);
        made->SetAnchor(Edge::Left, panel, 0);
        made->SetAnchor(Edge::Right, panel, 1);
        made->SetAnchor(Edge::Top, panel, 1);
        made->SetAnchor(Edge::Bottom, panel, 1, -BarHeight);
        StartRoutine(PullDown());
        // Arms CloseAllParts for one clearing; without a bar this stays as it was and there is
        // nothing to clear.
        shared.clearingStored = true;
    }
    if (auto* options = RootWidget(resources.Instantiate("UI/Options", root)))
        options->Stretch(panel);
    if (auto* overlay = RootWidget(resources.Instantiate("UI/DarkOverlay", root))) {
        // Reaches a fifth of the panel's size beyond the right and bottom edges.
        overlay->SetAnchor(Edge::Left, panel, 0);
        overlay->SetAnchor(Edge::Right, panel, 1.2f);
        overlay->SetAnchor(Edge::Bottom, panel, -0.2f);
        overlay->SetAnchor(Edge::Top, panel, 1);
    }
    if (auto* windowObject = resources.Instantiate("UI/DialogWindow", root)) {
        if (auto* window = windowObject->GetComponent<DialogWindow>())
            window->InstantClose();
        if (auto* w = RootWidget(windowObject)) {
            w->SetPosition(0, -50);
            w->AddDepthToTree(15);
        }
    }
    if (auto* phone = RootWidget(resources.Instantiate("UI/PhoneWindow", root)))
        phone->AddDepthToTree(15);
    // The full button row wins over the lone call button: with both settings true only
    // UI/BottomButtons is made, and with both false the empty name skips the band.
    const char* bottom = DoBottomButtons ? "UI/BottomButtons" : DoPhone ? "UI/CellPhoneCall" : "";
    if (*bottom) {
        if (auto* band = RootWidget(resources.Instantiate(bottom, root))) {
            band->SetAnchor(Edge::Left, panel, 0);
            band->SetAnchor(Edge::Right, panel, 1);
            band->SetAnchor(Edge::Bottom, panel, 0);
            band->SetAnchor(Edge::Top, panel, 0.2f);
            if (DoBottomButtons && TravelDialog)
                if (auto* launch = band->gameObject().GetComponentInChildren<LaunchDialogButton>(true))
                    launch->Dialog = TravelDialog;
        }
    }
}

void CreateUIParts::OnDestroy() {
    if (!GameContext::CurrentOrNull())
        return;
    auto& shared = State();
    // A newer interface may already have put itself in the record, and clearing it then would cut
    // that one off from its bar. CloseAllParts also watches the owner to learn that this interface
    // has gone.
    if (shared.owner == this) {
        shared.owner = nullptr;
        shared.bar = nullptr;
        shared.clearingStored = false;
        shared.closePanels = nullptr;
    }
}

void CreateUIParts::SetBottomOffset(float offset, bool topFollows) {
    // Offsets count from the panel's top, negative downwards. The bar must exist: PullDown starts
    // only once it is made, and CloseAllParts checks for it before Clearing.
    bar->SetAnchor(Edge::Bottom, panel, 1, offset);
    if (topFollows)
        bar->SetAnchor(Edge::Top, panel, 1, offset + BarHeight);
}

Routine CreateUIParts::PullDown() {
    SetBottomOffset(0, false);
    co_await Wait::Seconds(0.5);
    bar->SetAlpha(1);
    for (float p = 0; p < 1;) {
        // Twice the frame time makes the move last half a second, and the cap makes the last pass
        // land exactly on p = 1, which gives -110.
        p = std::min(1.0f, p + engine().time().DeltaTime() * 2);
        SetBottomOffset(PullDownOffset(p), false);
        co_await Wait::NextFrame();
    }
}

Routine CreateUIParts::Clearing() {
    const float start = -BarHeight;
    bool following = false;
    for (float p = 0; p < 1;) {
        p = std::min(1.0f, p + engine().time().DeltaTime() * 2);
        // Holds the bar at -110 while the curve dips below it, so the visible move begins at about
        // p = 0.66.
        const float offset = std::max(start, ClearingOffset(p));
        following = following || offset >= start;
        SetBottomOffset(p >= 1 ? 0 : offset, following);
        co_await Wait::NextFrame();
    }
}

Routine CreateUIParts::CloseAllParts() {
    auto& shared = State();
    if (!shared.clearingStored || !shared.owner || !shared.bar)
        co_return;
    // Dropped before the first wait, so a second call during the clearing returns at once instead
    // of starting another.
    shared.clearingStored = false;
    // The clearing runs on the interface's own object, so that it ends with it: a scene load
    // may remove the interface while the bar is still moving, and a clearing awaited here
    // would then go on in a component that is gone.
    CreateUIParts* owner = shared.owner;
    // Shared between the clearing and the waiting lambda, so the mark stays valid whichever of the
    // two ends first.
    auto done = std::make_shared<bool>(false);
    owner->StartRoutine(ClearThenMark(owner, done));
    // Ends the wait when the clearing is finished, the context is gone or the interface has lost
    // ownership. The owner is only compared here, not dereferenced, because it may no longer
    // exist.
    const auto over = [done, owner] {
        auto* context = GameContext::CurrentOrNull();
        return *done || !context || State().owner != owner;
    };
    co_await Wait::Until(over);
}

// --- the night overlay ---

void DarkOverlay::Awake() {
    if (!_overlay)
        _overlay = gameObject().GetComponent<eui::Sprite>();
    if (_overlay) {
        _overlay->SetAlpha(_originalAlpha);
        _overlay->SetDepth(-100);
    }
}

void DarkOverlay::Update() {
    if (!_overlay)
        return;
    const int minute = world::TheWorld::Now().GetTimeOfDay();
    // Both limits count as night: minutes 300 and 1140 are dimmed, 301 and 1139 are not. Checking
    // each frame lets the overlay follow a clock that jumps during an action.
    _overlay->SetAlpha(minute <= 300 || minute >= 1140 ? _originalAlpha : 0);
}

// --- option toggles ---

void CheckButton::Awake() {
    _sprite = gameObject().GetComponent<eui::Sprite>();
    if (_sprite)
        _defaultColor = _sprite->GetColor();
    if (Check)
        Check->gameObject().SetActive(false);
    auto* button = gameObject().GetComponent<eui::Button>();
    if (!button)
        button = &gameObject().AddComponent<eui::Button>();
    // The press and release handlers below colour the sprite themselves, from the colour
    // remembered above.
    button->SetColorsTarget(false);
    button->OnClick([this] { Press(); });
    button->OnPress([this] {
        if (_sprite)
            _sprite->SetColor(GameColors::Darken(_defaultColor));
        StartRoutine(ScaleTo(0.95f));
    });
    button->OnRelease([this] {
        if (_sprite)
            _sprite->SetColor(_defaultColor);
        StartRoutine(ScaleTo(1));
    });
}

void CheckButton::Start() {
    // A tick means muted, so the box takes over the current mute state; with the purpose Neither
    // it starts empty.
    _checked = (Purpose == CheckPurpose::Sound && sound::SoundThing::MutedSound()) ||
               (Purpose == CheckPurpose::Music && sound::SoundThing::MutedMusic());
    if (Check)
        Check->gameObject().SetActive(_checked);
}

void CheckButton::Press() {
    _checked = !_checked;
    if (Check)
        Check->gameObject().SetActive(_checked);
    if (Purpose == CheckPurpose::Music)
        sound::SoundThing::SwitchMusic(_checked);
    else
        sound::SoundThing::SwitchSound(_checked);
}

Routine CheckButton::ScaleTo(float scale) {
    auto* w = gameObject().GetComponent<eui::Widget>();
    if (!w)
        co_return;
    // Begins at the widget's current scale and reaches the target in an eighth of a second; x
    // stands for both axes.
    const float from = w->Scale().x;
    for (float p = 0; p < 1;) {
        p = std::min(1.0f, p + engine().time().DeltaTime() / 0.125f);
        w->SetScale(eui::Lerp(from, scale, p));
        co_await Wait::NextFrame();
    }
}

} // namespace weekwise::ui
