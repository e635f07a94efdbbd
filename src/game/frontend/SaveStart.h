#pragma once

#include "engine/core/Component.h"

#include <string>

namespace weekwise::frontend {

// On the button that starts a scenario's week: its press records the start, with the
// scenario's level name, in the gameplay telemetry.
class SaveStart : public engine::Component {
public:
    std::string LevelName;

    void OnClick();

protected:
    void Awake() override;
};

} // namespace weekwise::frontend
