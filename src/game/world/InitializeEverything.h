#pragma once

#include "engine/core/Component.h"
#include "game/world/StateInitializer.h"

#include <functional>
#include <optional>

namespace weekwise::world {

// The start-up button: disabled while the world starts up, up to five steps per frame, and
// enabled once the start-up has ended. `_button` switches the button (true = enabled).
class InitializeEverything : public engine::Component {
public:
    using ButtonSwitch = std::function<void(bool enabled)>;
    explicit InitializeEverything(ButtonSwitch button = {}) : _button(std::move(button)) {}

    ButtonSwitch _button;
    static constexpr int StepsPerFrame = 5;

    bool Running() const { return _initializer.has_value(); }

protected:
    void Start() override;
    void Update() override;

private:
    void SetButton(bool enabled) {
        if (_button)
            _button(enabled);
    }
    std::optional<StartupRoutine> _initializer;
};

} // namespace weekwise::world
