/*
 * Answers truth questions about the player's place, the last travel mode and the car's place. Each
 * Value() writes its argument node into scratch text and then compares that text with the world as
 * it is now, so no result is kept between calls.
 */
#include "game/expr/functions/PlaceFunctions.h"

#include "game/expr/TextTools.h"
#include "game/world/TheWorld.h"

namespace weekwise::expr {

using world::Locations;
using world::TheWorld;

namespace {

bool IsHome(Locations place) {
    return place == Locations::Bedroom || place == Locations::Bathroom ||
           place == Locations::Kitchen || place == Locations::LivingRoom;
}

} // namespace

bool InExpression::Value() {
    text::ScratchText place;
    _expression->WriteText(place.str());
    return text::EqualsIgnoreCase(text::Trim(place.str()), world::ToString(TheWorld::Location()));
}

void InExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- In:", {{"  |", _expression.get()}});
}

bool LastTravelExpression::Value() {
    text::ScratchText mode;
    _expression->WriteText(mode.str());
    const auto last = TheWorld::GetStateValue("LastTravelMode");
    // A missing state gives false before the comparison, so `last` is dereferenced only when it
    // holds a value.
    return last && text::EqualsIgnoreCase(world::ToText(*last), mode.str());
}

void LastTravelExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- LastTravel:", {{"  |", _expression.get()}});
}

bool CarLocationExpression::Value() {
    text::ScratchText where;
    _expression->WriteText(where.str());
    const Locations player = TheWorld::Location();
    const Locations car = TheWorld::CarLocation();
    // Only the exact text "here" selects this test; "Here" or " here" goes on to the elsewhere
    // test below.
    if (where.str() == "here")
        return player == car || (IsHome(player) && IsHome(car));
    return player != car;
}

void CarLocationExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- CarLocation:", {{"  |", _expression.get()}});
}

} // namespace weekwise::expr
