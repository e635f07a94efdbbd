/*
 * Places hour markers along a bar at start, then follows the world clock with a meter and a
 * highlighted marker. LayOutMarkers trims the marker list to hours + 1 entries, and Highlight
 * depends on that length to turn progress into an index. Update feeds both the meter and Highlight
 * until progress passes 0.9; it then clears _good and leaves the meter and the colours to the
 * FinalCountdown routine, which runs a step per frame.
 */
#include "game/ui/hud/TimeCapsule.h"

#include "engine/core/Engine.h"
#include "engine/ui/HorizontalMeter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace weekwise::ui {

namespace {

using engine::Color;
using engine::ui::Edge;
using engine::ui::Label;

// Clamping t keeps the result between the two colours: t = 0 gives a, t = 1 gives b, and a t of
// 1.5 also gives b.
Color Mix(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Half the width of a marker around its hour's position.
constexpr float ImageHalfWidth = 8;
constexpr float LabelHalfWidth = 40;

} // namespace

void TimeCapsule::Start() {
    LayOutMarkers();
}

void TimeCapsule::LayOutMarkers() {
    const std::int32_t startHour = world::ClockTime::GetStartingHour();
    const std::int32_t hours = world::ClockTime::GetTotalHours();
    const std::size_t needed = static_cast<std::size_t>(hours) + 1;
    // With too few markers or no hours the list stays untouched. This return also keeps the
    // division by hours below from dividing by zero.
    if (TimeMarkers.size() < needed || hours <= 0)
        return;
    engine::ui::Widget* bar = Bar;
    if (!bar && Meter)
        bar = Meter->Back();
    for (std::size_t i = 0; i < needed; ++i) {
        engine::ui::Widget* marker = TimeMarkers[i];
        if (!marker)
            continue;
        // Marker i stands at i / hours of the bar: with 12 hours, marker 3 sits at 0.25 and marker
        // 12 at the far end. Both edges hang on that one point, so the offsets give a label a
        // width of 80 and an image 16.
        const float at = static_cast<float>(i) / static_cast<float>(hours);
        auto* label = dynamic_cast<Label*>(marker);
        const float half = label ? LabelHalfWidth : ImageHalfWidth;
        if (bar) {
            marker->SetAnchor(Edge::Left, bar, at, -half);
            marker->SetAnchor(Edge::Right, bar, at, half);
        }
        if (label) {
            // Hours wrap on a twelve-hour dial: a start at 9 makes marker 4 hour 13 % 12 = 1,
            // while marker 3 gives 0 and is written as 12.
            const std::int32_t hour = (startHour + static_cast<std::int32_t>(i)) % 12;
            label->SetText(std::to_string(hour == 0 ? 12 : hour));
        }
    }
    // Surplus markers are switched off before the resize drops their pointers, since nothing here
    // could reach them afterwards.
    for (std::size_t i = needed; i < TimeMarkers.size(); ++i)
        if (TimeMarkers[i])
            TimeMarkers[i]->gameObject().SetActive(false);
    TimeMarkers.resize(needed);
}

void TimeCapsule::Update() {
    if (!_good)
        return;
    const world::ClockTime now = world::TheWorld::Now();
    if (now == _lastPosition)
        return;
    _lastPosition = now;
    const float progress = now.Progress();
    if (progress > 0.9f) {
        // Cleared before the routine starts, so later frames return at the top and no second
        // countdown begins.
        _good = false;
        StartRoutine(FinalCountdown());
        return;
    }
    if (Meter)
        Meter->SetValue(progress);
    Highlight(progress);
}

void TimeCapsule::Highlight(float progress) {
    if (TimeMarkers.empty())
        return;
    const std::size_t last = TimeMarkers.size() - 1;
    // With 13 markers, progress 0.5 gives floor(0.5 * 12) = 6. The last marker would need a
    // progress of 1, which Update does not pass on.
    const auto selected = static_cast<std::size_t>(std::floor(progress * static_cast<float>(last)));
    for (std::size_t i = 0; i <= last; ++i) {
        engine::ui::Widget* marker = TimeMarkers[i];
        if (!marker)
            continue;
        const bool end = i == 0 || i == last;
        auto* label = dynamic_cast<Label*>(marker);
        if (i == selected) {
            if (label) {
                label->SetFont(SelectedFont.face);
                label->SetFontSize(SelectedFont.defaultSize);
            } else {
                marker->SetScale(2);
            }
            marker->SetColor(Color::White());
            continue;
        }
        if (label) {
            label->SetFont(NormalFont.face);
            label->SetFontSize(NormalFont.defaultSize);
            // Black marks the two ends and any label whose text holds 12, as LayOutMarkers wrote
            // it.
            const bool noon = label->Text().find("12") != std::string::npos;
            label->SetColor(end || noon ? Color::Black() : _textColor);
        } else {
            marker->SetScale(1);
            marker->SetColor(end ? Color::Black() : _textColor);
        }
    }
}

engine::Routine TimeCapsule::FinalCountdown() {
    float angle = 0;
    Color color = GameColors::WARNING_ORANGE;
    Color darker = GameColors::Darken(color);
    // The frame counter runs from 0 to 9, so the back parts and markers are recoloured once in ten
    // frames, while the fill and meter change each frame.
    for (int frame = 0;; frame = (frame + 1) % 10) {
        const float progress = world::TheWorld::Now().Progress();
        if (frame == 0) {
            // Maps the last tenth to 0..1: progress 0.95 gives 0.5, halfway from orange to red.
            // Mix holds the colour at red if progress runs past 1.
            color =
                Mix(GameColors::WARNING_ORANGE, GameColors::CANCEL_RED, (progress - 0.9f) * 10.0f);
            darker = GameColors::Darken(color);
            for (auto* part : BackParts)
                if (part)
                    part->SetColor(color);
            for (auto* marker : TimeMarkers)
                if (marker)
                    marker->SetColor(darker);
        }
        // The angle gains a full turn per second of game time, and the sine is shifted from -1..1
        // to 0..1, so the fill swings between color and darker once a second.
        angle += 2.0f * std::numbers::pi_v<float> * engine().time().DeltaTime();
        if (Fill)
            Fill->SetColor(Mix(color, darker, (std::sin(angle) + 1.0f) / 2.0f));
        if (Meter)
            Meter->SetValue(progress);
        co_await engine::Wait::NextFrame();
    }
}

} // namespace weekwise::ui
