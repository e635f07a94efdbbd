#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Painter.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/ClockTime.h"

#include <vector>

namespace weekwise::engine::ui {
class HorizontalMeter;
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

// A font with the size it is shown at by default.
struct CapsuleFont {
    engine::render::FontSpec face;
    float defaultSize = 40;
};

// The bar of the play period: one marker per hour (labels with the hour, or small images), a
// meter of the time used, the marker of the current hour highlighted. In the last tenth of the
// period it turns from orange to red and pulses, to the end of the run.
class TimeCapsule : public engine::Component {
public:
    CapsuleFont NormalFont;
    CapsuleFont SelectedFont;
    // Labels or images, in hour order; one more than the play period has hours is needed.
    std::vector<engine::ui::Widget*> TimeMarkers;
    engine::ui::HorizontalMeter* Meter = nullptr;
    std::vector<engine::ui::Widget*> BackParts;
    engine::ui::Widget* Fill = nullptr;
    // The bar the markers are placed along; the meter's back when not given.
    engine::ui::Widget* Bar = nullptr;

    bool InFinalCountdown() const { return !_good; }

protected:
    void Start() override;
    void Update() override;

private:
    void LayOutMarkers();
    void Highlight(float progress);
    engine::Routine FinalCountdown();

    world::ClockTime _lastPosition{-1};
    bool _good = true;
    engine::Color _textColor = GameColors::TIME_TEXT;
};

} // namespace weekwise::ui
