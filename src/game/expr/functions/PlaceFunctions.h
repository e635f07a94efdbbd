#pragma once

#include "game/expr/functions/ClockFunctions.h"

#include <memory>
#include <string>

namespace weekwise::expr {

// in[place]: the player's place, by name, trimmed, ignoring case.
class InExpression final : public TruthFunction<InExpression> {
public:
    InExpression(std::string source, PartPtr expression)
        : TruthFunction(std::move(source)), _expression(std::move(expression)) {}
    bool Value();
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "InExpression"; }

private:
    PartPtr _expression;
};

// lasttravel[mode]: the state "LastTravelMode" names that mode, ignoring case, not trimmed.
class LastTravelExpression final : public TruthFunction<LastTravelExpression> {
public:
    LastTravelExpression(std::string source, PartPtr expression)
        : TruthFunction(std::move(source)), _expression(std::move(expression)) {}
    bool Value();
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "LastTravelExpression"; }

private:
    PartPtr _expression;
};

// carlocation[here]: the car is where the player is (any two home rooms count as one place);
// carlocation[anything else]: the car is elsewhere. With player and car in different home
// rooms both hold.
class CarLocationExpression final : public TruthFunction<CarLocationExpression> {
public:
    CarLocationExpression(std::string source, PartPtr expression)
        : TruthFunction(std::move(source)), _expression(std::move(expression)) {}
    bool Value();
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "CarLocationExpression"; }

private:
    PartPtr _expression;
};

} // namespace weekwise::expr
