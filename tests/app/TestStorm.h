#pragma once

#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace weekwise::testing {

// A storm of touches as an impatient player makes them: taps on what takes a touch, taps and
// drags anywhere on the canvas, short waits between them. Seeded by its own chance, so the
// game's chance is left alone and a failing storm can be replayed. Answers what it did, one
// step a line, for the failure message. Frames are painted only every tenth step (painting
// is the slowest part of a frame, and one painted frame in ten still draws every state the
// storm leaves on screen for a while).
inline std::vector<std::string> Storm(engine::ui::TestDriver& driver, std::uint64_t seed,
                                      int steps) {
    engine::Random chance(seed);
    std::vector<std::string> log;
    auto point = [&chance] {
        return engine::ui::Vec2{static_cast<float>(chance.Range(-960, 961)),
                                static_cast<float>(chance.Range(-540, 541))};
    };
    driver.Ui().SetDrawEveryFrame(false);
    for (int i = 0; i < steps && !driver.Stopped(); ++i) {
        if (i % 10 == 0)
            driver.Ui().Draw();
        const int roll = chance.Range(0, 100);
        if (roll < 45) {
            std::vector<std::string> targets;
            for (const auto& item : driver.Screen())
                if (item.hittable && item.enabled)
                    targets.push_back(item.path);
            if (targets.empty())
                continue;
            const std::string& target =
                targets[static_cast<std::size_t>(chance.Range(0, static_cast<int>(targets.size())))];
            log.push_back("tap " + target);
            driver.Tap(target);
        } else if (roll < 70) {
            const auto p = point();
            log.push_back("tap-at " + std::to_string(p.x) + " " + std::to_string(p.y));
            driver.TapAt(p);
        } else if (roll < 85) {
            const auto a = point();
            const auto b = point();
            log.push_back("drag " + std::to_string(a.x) + " " + std::to_string(a.y) + " to " +
                          std::to_string(b.x) + " " + std::to_string(b.y));
            driver.DragPoints(a, b, chance.Range(1, 12));
        } else {
            const double seconds = chance.Range(1, 60) / 60.0;
            log.push_back("wait " + std::to_string(seconds));
            driver.RunSeconds(seconds);
        }
    }
    driver.Ui().SetDrawEveryFrame(true);
    return log;
}

// The pointer is up again and nothing is left pressed or dragged after a storm.
inline bool PointerIsFree(engine::ui::TestDriver& driver) {
    auto& input = driver.Ui().Input();
    return !input.PointerDown() && !input.Dragging() && !input.PressedObject() &&
           !input.HasQueued();
}

} // namespace weekwise::testing
