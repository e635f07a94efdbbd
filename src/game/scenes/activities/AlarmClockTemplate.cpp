// "Content/AlarmClock": the bedside clock on its own, with its time display and two keys that
// step the alarm on by an hour or by five minutes (held, they repeat).
#include "game/activities/AlarmClock.h"
#include "game/scenes/Templates.h"
#include "game/scenes/activities/ActivityKit.h"

namespace weekwise::scenes::activities {
namespace {

using ::weekwise::activities::AlarmClock;
using ::weekwise::activities::AlarmClockButton;

inline constexpr Color Display = ui::Constants::StringToColor("#5ee75b");

void Key(eui::Widget& root, AlarmClock& clock, const std::string& name, const std::string& text,
         int minutes, Vec2 pos) {
    auto& face = kit::Picture(name, root, "Activities/AlarmClock_Key", {184, 96}, pos);
    face.AddDepthToTree(6);
    kit::Text("Caption", face, text, 30, {160, 56}, {0, 6}, kit::Ink, true);
    auto& button = face.gameObject().AddComponent<eui::Button>();
    button.SetColors(Color::White(), Color::White(), Color::White(),
                     ui::Constants::ChoiceFrozenGrey);
    auto& key = face.gameObject().AddComponent<AlarmClockButton>();
    key.Clock = &clock;
    key.IncrementMinutes = minutes;
    key.PressedStateSpriteName = "Activities/AlarmClock_Key_Pressed";
    button.OnPress([&key] { key.OnPress(true); });
    button.OnRelease([&key] { key.OnPress(false); });
}

engine::GameObject& BuildAlarmClock(engine::GameObject* parent) {
    auto& root = kit::Node("AlarmClock", parent, ContentSize);
    auto& clock = root.gameObject().AddComponent<AlarmClock>();
    kit::Panel("Back", root, ContentSize, {}, ui::Constants::StringToColor("#ddd5ee"), 24);
    auto& body = kit::Picture("Body", root, "Activities/AlarmClock", {448, 232}, {0, -56});
    body.AddDepthToTree(2);
    // The unlit copy under the lit one, so a dark blink still reads as the clock's time.
    for (bool lit : {false, true}) {
        const Color colour = lit ? Display : Display.WithAlpha(0.22f);
        auto& time = kit::Text(lit ? "Time" : "UnlitTime", body, "", 92, {256, 112}, {-40, -4},
                               colour, true);
        time.SetMinFontSize(56);
        auto& half = kit::Text(lit ? "DayHalf" : "UnlitDayHalf", body, "", 36, {72, 48},
                               {120, -28}, colour, true);
        if (lit) {
            time.AddDepthToTree(1);
            half.AddDepthToTree(1);
        }
        (lit ? clock.TimeLabel : clock.UnlitTimeLabel) = &time;
        (lit ? clock.DayHalfLabel : clock.UnlitDayHalfLabel) = &half;
    }
    Key(root, clock, "Hours", "+1 HOUR", 60, {-104, 112});
    Key(root, clock, "Minutes", "+5 MIN", 5, {104, 112});
    return root.gameObject();
}

const RegisterTemplate alarmClock("Content/AlarmClock", &BuildAlarmClock);

} // namespace
} // namespace weekwise::scenes::activities
