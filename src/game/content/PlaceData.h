#pragma once

#include "game/content/Dialogs.h"
#include "game/content/Record.h"
#include "game/world/Locations.h"

#include <memory>
#include <string>
#include <vector>

namespace weekwise::content {

// A place's scene, as data ("Places/Bedroom"): the background picture, the choices at their
// anchor points, the buttons that change place, fixed buttons and the travel dialog. Anchor
// points are canvas units from the centre, y up. The loader refuses a place whose choice or
// dialog is missing (a dangling reference) or whose background picture does not exist.
class PlaceData : public Record {
public:
    static constexpr std::string_view KindName = "PlaceData";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    struct ChoiceAnchor {
        std::shared_ptr<ChoiceData> Choice;
        float X = 0;
        float Y = 0;
    };
    struct PlaceAnchor {
        world::Locations NewPlace = world::Locations::Bedroom;
        float X = 0;
        float Y = 0;
    };
    // A fixed button: with a Dialog it opens that dialog, otherwise it changes place to
    // Location; it is left out where the player is at Location.
    struct StaticButton {
        std::string Caption;
        world::Locations Location = world::Locations::Bedroom;
        DialogPtr Dialog;
        float X = 0;
        float Y = 0;
    };

    std::string Background; // a picture under assets/pictures
    std::vector<ChoiceAnchor> Choices;
    std::vector<PlaceAnchor> ChangePlaces;
    std::vector<StaticButton> StaticButtons;
    DialogPtr TravelDialog;
    bool DoBottomButtons = true;
};

using PlacePtr = std::shared_ptr<PlaceData>;

// "Places/" + the place's name.
std::string PlacePath(world::Locations place);

} // namespace weekwise::content
