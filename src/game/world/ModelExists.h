#pragma once

#include "engine/core/Component.h"

#include <string>

namespace weekwise::world {

// Shows its object only while the world flag `stateString` is true; decided once, at creation.
class ModelExists : public engine::Component {
public:
    explicit ModelExists(std::string stateString) : stateString(std::move(stateString)) {}

    std::string stateString;

protected:
    void Awake() override;
};

} // namespace weekwise::world
