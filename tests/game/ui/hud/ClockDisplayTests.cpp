/*
 * Checks the two time displays of the HUD against a world clock that the tests set by hand. A test
 * builds a display from bare labels, sprites and a meter, sets the time, runs frames and reads
 * back texts, colours, anchors and the meter value. The displays pick up the shared world time as
 * frames run, so a new time shows only after the engine has advanced. Progress along the bar is
 * the running minutes divided by 1440.
 */
#include "engine/core/Engine.h"
#include "engine/ui/HorizontalMeter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/context/GameContext.h"
#include "game/ui/hud/TimeCapsule.h"
#include "game/ui/hud/WorldClock.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/TheWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace weekwise;
using engine::Color;
using engine::ui::Edge;
using engine::ui::Label;
using engine::ui::Sprite;
using engine::ui::Widget;
using ui::GameColors;
using world::ClockTime;
using world::TheWorld;

namespace {

// Alpha is left out of the comparison, so a difference in transparency goes unnoticed.
void ExpectColor(const Color& actual, const Color& expected, const std::string& what = "") {
    EXPECT_NEAR(actual.r, expected.r, 1e-4) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4) << what;
}

// Blends each channel linearly: t = 0 gives a, t = 1 gives b. t is not clamped and alpha is fixed
// at 1.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Running minutes since the start of the play period (Sunday 1 PM).
void SetRunning(int minutes) {
    // 780 is 13 * 60, so zero running minutes is Sunday 1 PM and 1440 is Monday 1 PM.
    TheWorld::State()._time = ClockTime(780 + minutes);
}

class Displays : public ::testing::Test {
protected:
    ScopedGameContext context;
    engine::Engine& engine = context->Engine();

    template <class T> T& Make(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine.CreateObject(name, parent).AddComponent<T>();
    }
};

TEST_F(Displays, TheClockShowsDayTimeAndHalfOfTheDay) {
    auto& clock = Make<ui::WorldClock>("Clock");
    auto& day = Make<Label>("Day");
    auto& time = Make<Label>("Time");
    auto& half = Make<Label>("Half");
    clock.DayLabel = &day;
    clock.TimeLabel = &time;
    clock.DayHalfLabel = &half;
    engine.RunFrames(1);
    EXPECT_EQ(day.Text(), "Sun");
    EXPECT_EQ(time.Text(), "1:00");
    EXPECT_EQ(half.Text(), "PM");

    // The 780 cancels out inside SetRunning, leaving 1440 + 545 minutes since Sunday midnight.
    SetRunning(1440 - 780 + 9 * 60 + 5); // Monday 9:05 AM
    engine.RunFrames(1);
    EXPECT_EQ(day.Text(), "Mon");
    EXPECT_EQ(time.Text(), "9:05");
    EXPECT_EQ(half.Text(), "AM");

    // A whole day later the time of day is the same: nothing is refreshed.
    TheWorld::SetNow(TheWorld::Now() + 1440);
    engine.RunFrames(1);
    EXPECT_EQ(day.Text(), "Mon");
    // One more minute changes the time of day, and that refresh brings the day label up to date as
    // well.
    TheWorld::TickTock();
    engine.RunFrames(1);
    EXPECT_EQ(day.Text(), "Tue");
    EXPECT_EQ(time.Text(), "9:06");
}

TEST_F(Displays, TheClockSkipsAbsentLabels) {
    auto& clock = Make<ui::WorldClock>("Clock");
    auto& time = Make<Label>("Time");
    // The other two label pointers stay unset and must be skipped, not followed.
    clock.TimeLabel = &time;
    engine.RunFrames(2);
    EXPECT_EQ(time.Text(), "1:00");
}

class Capsule : public Displays {
protected:
    // A bar with `count` markers (labels or images), a meter and two background parts.
    ui::TimeCapsule& MakeCapsule(int count, bool labels) {
        auto& capsule = Make<ui::TimeCapsule>("TimeCapsule");
        auto& back = Make<Sprite>("Back", &capsule.gameObject());
        back.SetSize(1000, 60);
        auto& meter = back.gameObject().AddComponent<engine::ui::HorizontalMeter>();
        capsule.Meter = &meter;
        capsule.Fill = meter.Fill();
        capsule.BackParts = {&back, &Make<Sprite>("Cap", &capsule.gameObject())};
        // The two fonts differ in weight and in size, so the highlight can be checked on both.
        capsule.NormalFont = {{"DejaVu Sans", false}, 30};
        capsule.SelectedFont = {{"DejaVu Sans", true}, 44};
        for (int i = 0; i < count; ++i) {
            auto& o = engine.CreateObject("Marker" + std::to_string(i), &back.gameObject());
            Widget* w = labels ? static_cast<Widget*>(&o.AddComponent<Label>("x"))
                               : static_cast<Widget*>(&o.AddComponent<Sprite>("Dot"));
            // Widgets are appended to the fixture's list, so this helper is meant to be called
            // once per test.
            markers.push_back(w);
        }
        // The capsule shortens its own list when there are too many markers; the fixture's list
        // keeps them all, so dropped ones can still be inspected.
        capsule.TimeMarkers = markers;
        return capsule;
    }
    std::vector<Widget*> markers;
};

TEST_F(Capsule, MarkersTakeTheirHoursAlongTheBar) {
    auto& capsule = MakeCapsule(27, true);
    engine.RunFrames(1);
    ASSERT_EQ(capsule.TimeMarkers.size(), 25u); // 24 hours from 1 PM
    for (int i = 0; i < 25; ++i) {
        auto* label = static_cast<Label*>(markers[static_cast<std::size_t>(i)]);
        // Marker 0 shows 1, marker 11 gives 0 and shows 12, and marker 24 is back at 1.
        const int hour = (1 + i) % 12;
        EXPECT_EQ(label->Text(), std::to_string(hour == 0 ? 12 : hour)) << i;
        // Marker 12 sits at 0.5, the middle of the bar. The offsets of -40 and 40 centre a label
        // 80 units wide on its hour.
        EXPECT_FLOAT_EQ(label->GetAnchor(Edge::Left).relative, i / 24.0f);
        EXPECT_FLOAT_EQ(label->GetAnchor(Edge::Left).absolute, -40);
        EXPECT_FLOAT_EQ(label->GetAnchor(Edge::Right).absolute, 40);
    }
    EXPECT_FALSE(markers[25]->gameObject().ActiveSelf());
    EXPECT_FALSE(markers[26]->gameObject().ActiveSelf());
    EXPECT_TRUE(markers[24]->gameObject().ActiveSelf());
}

TEST_F(Capsule, TooFewMarkersAreLeftAsTheyAre) {
    auto& capsule = MakeCapsule(24, true);
    // One marker short of the 25 needed, the capsule changes neither texts nor anchors.
    engine.RunFrames(1);
    EXPECT_EQ(capsule.TimeMarkers.size(), 24u);
    EXPECT_EQ(static_cast<Label*>(markers[0])->Text(), "x");
    EXPECT_FALSE(markers[0]->GetAnchor(Edge::Left).Set());
}

TEST_F(Capsule, TheCurrentHourIsHighlighted) {
    auto& capsule = MakeCapsule(25, true);
    SetRunning(6 * 60 + 30); // 7:30 PM: progress 0.27, the marker of 7 PM
    engine.RunFrames(1);
    EXPECT_NEAR(capsule.Meter->Value(), 390.0f / 1440.0f, 1e-6);
    for (std::size_t i = 0; i < markers.size(); ++i) {
        auto* label = static_cast<Label*>(markers[i]);
        SCOPED_TRACE(label->Text());
        // 390 / 60 is 6.5, which rounds down to marker 6, the one showing 7.
        if (i == 6) {
            EXPECT_TRUE(label->Font().bold);
            EXPECT_EQ(label->FontSize(), 44);
            ExpectColor(label->GetColor(), Color::White());
            continue;
        }
        EXPECT_FALSE(label->Font().bold);
        EXPECT_EQ(label->FontSize(), 30);
        // Black marks both ends of the bar and the two 12 o'clock markers, 11 and 23.
        const bool black = i == 0 || i == 24 || label->Text().find("12") != std::string::npos;
        ExpectColor(label->GetColor(), black ? Color::Black() : GameColors::TIME_TEXT);
    }
    // An hour later the highlight moves on.
    SetRunning(7 * 60 + 30);
    engine.RunFrames(1);
    ExpectColor(markers[7]->GetColor(), Color::White());
    // The marker that loses the highlight must get its ordinary colour back.
    ExpectColor(markers[6]->GetColor(), GameColors::TIME_TEXT);
}

TEST_F(Capsule, ImageMarkersGrowWhenHighlighted) {
    MakeCapsule(25, false);
    SetRunning(3 * 60);
    engine.RunFrames(1);
    // An image has no font to swap, so the highlight doubles its scale instead.
    EXPECT_FLOAT_EQ(markers[3]->GetAnchor(Edge::Left).absolute, -8);
    EXPECT_FLOAT_EQ(markers[3]->Scale().x, 2);
    ExpectColor(markers[3]->GetColor(), Color::White());
    EXPECT_FLOAT_EQ(markers[4]->Scale().x, 1);
    ExpectColor(markers[4]->GetColor(), GameColors::TIME_TEXT);
    ExpectColor(markers[0]->GetColor(), Color::Black());
    ExpectColor(markers[24]->GetColor(), Color::Black());
}

TEST_F(Capsule, TheLastTenthTurnsFromOrangeToRedAndPulses) {
    auto& capsule = MakeCapsule(25, true);
    // 1000 / 1440 is about 0.69; the countdown threshold of 0.9 lies at minute 1296.
    SetRunning(1000);
    engine.RunFrames(1);
    EXPECT_FALSE(capsule.InFinalCountdown());
    const float before = capsule.Meter->Value();

    SetRunning(1310); // progress 0.9097
    engine.RunFrames(1);
    ASSERT_TRUE(capsule.InFinalCountdown());
    const float p = 1310.0f / 1440.0f;
    // The last tenth is stretched to the range 0 to 1: here the blend is about 0.097, still close
    // to orange, and at minute 1440 it reaches 1, pure red.
    const Color color = Mix(GameColors::WARNING_ORANGE, GameColors::CANCEL_RED, (p - 0.9f) * 10);
    const Color darker = GameColors::Darken(color);
    ExpectColor(capsule.BackParts[0]->GetColor(), color, "back");
    ExpectColor(capsule.BackParts[1]->GetColor(), color, "cap");
    for (auto* m : capsule.TimeMarkers)
        ExpectColor(m->GetColor(), darker, "marker");
    EXPECT_NEAR(capsule.Meter->Value(), p, 1e-6);
    EXPECT_NE(capsule.Meter->Value(), before);

    // One pulse a second: a quarter second in, the fill is at its darkest.
    engine.RunFrames(14);
    ExpectColor(capsule.Fill->GetColor(), darker, "fill at the peak");
    // Frame 45 of the 60 in a pulse, where the fill is back at the undarkened colour.
    engine.RunFrames(30);
    ExpectColor(capsule.Fill->GetColor(), color, "fill at the trough");

    // The colours follow the clock every tenth frame, to the end.
    SetRunning(1440);
    // Ten frames contain one refresh wherever in the cycle the time was changed.
    engine.RunFrames(10);
    ExpectColor(capsule.BackParts[0]->GetColor(), GameColors::CANCEL_RED, "red at the end");
    EXPECT_NEAR(capsule.Meter->Value(), 1, 1e-6);
    // The highlight no longer runs.
    ExpectColor(capsule.TimeMarkers[24]->GetColor(), GameColors::Darken(GameColors::CANCEL_RED));
}

} // namespace
