#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Geometry.h"
#include "game/content/Dialogs.h"

#include <functional>

namespace weekwise::engine::ui {
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

// Puts the shared interface into a scene when it is made, in this order: the top bar (pulled
// down), the options, the night overlay, the dialog window (closed at once) and the phone
// window, and the bottom buttons (or the call button alone).
//
// Top-bar motion, the bottom edge's offset from the panel's top, p 0 -> 1 at 2/s:
//   pull-down  offset 0, wait 0.5 s, alpha 1, then (0.33p^2 - 0.45p + 0.99) x 846 - 846
//   clearing   (0.38p^2 - 0.25p + 0.87) x 846 - 846, from -110 up to 0; from the first
//              frame the offset is back at its start the top edge follows at the bar's height
class CreateUIParts : public engine::Component {
public:
    // Everything is made when the component is added, so its settings come with it.
    explicit CreateUIParts(content::DialogPtr travelDialog = {}, bool doBottomButtons = true,
                           bool doPhone = true)
        : DoBottomButtons(doBottomButtons), DoPhone(doPhone), TravelDialog(std::move(travelDialog)) {}
    bool DoBottomButtons = true;
    bool DoPhone = true;
    content::DialogPtr TravelDialog;
    engine::ui::Widget* bar = nullptr;
    // The panel everything is anchored to (the scene's interface root); the canvas by default.
    engine::ui::Widget* panel = nullptr;

    // The process-wide part, in the game context.
    struct Shared {
        content::DialogPtr LastTravelDialog;
        engine::ui::Widget* bar = nullptr;
        CreateUIParts* owner = nullptr;
        bool clearingStored = false;
        // Filled by the top bar when it exists: closes its pull-down panels.
        std::function<void()> closePanels;
        // Where the top bar shows that the game saved (canvas units); the top bar may move it.
        engine::ui::Vec2 saveMarker{860, 470};
    };
    static Shared& State();
    static content::DialogPtr& LastTravelDialog() { return State().LastTravelDialog; }
    // A top bar was made in this scene and is still there.
    static bool TopBarExists();
    static void CloseTopBarPanels();
    static engine::ui::Vec2 SaveMarker() { return State().saveMarker; }
    // Runs the stored clearing routine to its end, then forgets it.
    static engine::Routine CloseAllParts();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine PullDown();
    engine::Routine Clearing();
    static engine::Routine ClearThenMark(CreateUIParts* owner, std::shared_ptr<bool> done);
    void SetBottomOffset(float offset, bool topFollows);
};

// The night dims the place: alpha 0.5 at or before 05:00 and from 19:00, 0 otherwise.
class DarkOverlay : public engine::Component {
public:
    engine::ui::Sprite* _overlay = nullptr;
    float _originalAlpha = 0.5f;

protected:
    void Awake() override;
    void Update() override;
};

// A tick box of the options: Music or Sound mute.
class CheckButton : public engine::Component {
public:
    enum class CheckPurpose { Music = 0, Sound = 1, Neither = 2 };
    CheckPurpose Purpose = CheckPurpose::Neither;
    engine::ui::Sprite* Check = nullptr;
    bool Checked() const { return _checked; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine ScaleTo(float scale);
    void Press();
    engine::ui::Sprite* _sprite = nullptr;
    engine::Color _defaultColor;
    bool _checked = false;
};

} // namespace weekwise::ui
