/*
 * Describes a place's scene to a FieldVisitor, with one helper for each kind of element the place
 * holds by value, and builds the path under which a place's record is found.
 */
#include "game/content/PlaceData.h"

#include "game/content/Enums.h"

namespace weekwise::content {

namespace {
void DescribeChoice(FieldVisitor& v, PlaceData::ChoiceAnchor& a) {
    // The field refers to this slot inside the vector, so a visitor must not use it after the list
    // is resized.
    v.Ref("Choice", MakeRef(a.Choice));
    v.Number("X", a.X);
    v.Number("Y", a.Y);
}
void DescribePlace(FieldVisitor& v, PlaceData::PlaceAnchor& a) {
    v.Enum("NewPlace", MakeEnum(a.NewPlace));
    v.Number("X", a.X);
    v.Number("Y", a.Y);
}
void DescribeButton(FieldVisitor& v, PlaceData::StaticButton& b) {
    v.Text("Caption", b.Caption);
    v.Enum("Location", MakeEnum(b.Location));
    v.Ref("Dialog", MakeRef(b.Dialog));
    v.Number("X", b.X);
    v.Number("Y", b.Y);
}
} // namespace

void PlaceData::Describe(FieldVisitor& v) {
    v.Text("Background", Background);
    v.List("Choices", MakeEmbeddedList(Choices, &DescribeChoice));
    v.List("ChangePlaces", MakeEmbeddedList(ChangePlaces, &DescribePlace));
    v.List("StaticButtons", MakeEmbeddedList(StaticButtons, &DescribeButton));
    v.Ref("TravelDialog", MakeRef(TravelDialog));
    v.Flag("DoBottomButtons", DoBottomButtons);
}

std::string PlacePath(world::Locations place) {
    // The path follows the world's spelling, so Bedroom gives "Places/Bedroom"; changing that
    // spelling means moving the record.
    return "Places/" + std::string(world::ToString(place));
}

} // namespace weekwise::content
