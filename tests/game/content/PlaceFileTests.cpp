// Place files: the loader refuses one that names a missing choice or background picture.
#include "ContentTestSupport.h"
#include "game/content/PlaceData.h"

#include <gtest/gtest.h>

namespace weekwise::content {
namespace {

// Sets up a folder that lacks only the place file, with one picture, Room, and one choice,
// Choices/Room/Bed. Any other picture or choice that a test names is therefore missing.
class PlaceFiles : public ::testing::Test {
protected:
    PlaceFiles() : folder(context.DataFolder()) {
        // Pictures lie beside the content folder, not inside it, and are named in place files
        // without their extension.
        std::filesystem::create_directories(context.DataFolder() / "pictures");
        std::ofstream(context.DataFolder() / "pictures/Room.svg") << "<svg/>";
        folder.Write("Dialogs/D.json", R"({"kind": "ChoiceDialogData", "Title": "D"})");
        folder.Write("Choices/Room.json",
                     R"({"Bed": {"kind": "ChoiceData", "DialogWindow": "Dialogs/D"}})");
    }
    // Rewrites the same file and loads the whole folder again, so a test can call this several
    // times and each result belongs to the latest text.
    std::vector<std::string> Load(const std::string& place) {
        folder.Write("Places/Bedroom.json", place);
        std::vector<std::string> lines;
        for (const auto& f : Store().LoadFolder(folder.Path()).faults)
            lines.push_back(f.ToString());
        return lines;
    }
    // Must stay above folder: members are built in the order of declaration, and folder needs the
    // data folder of the context.
    ScopedGameContext context;
    testing::ContentFolder folder;
};

TEST_F(PlaceFiles, AGoodPlaceLoadsWithItsAnchors) {
    EXPECT_EQ(Load(R"({"kind": "PlaceData", "Background": "Room",
        "Choices": [{"Choice": "Choices/Room/Bed", "X": -500, "Y": -120}],
        "ChangePlaces": [{"NewPlace": "Kitchen", "X": 700, "Y": -400}]})"),
              std::vector<std::string>{});
    auto place = Store().Get<PlaceData>(PlacePath(world::Locations::Bedroom));
    ASSERT_TRUE(place);
    ASSERT_EQ(place->Choices.size(), 1u);
    // The reference is resolved to the very record that the store holds, not to a copy of it.
    EXPECT_EQ(place->Choices[0].Choice, Store().Get<ChoiceData>("Choices/Room/Bed"));
    EXPECT_FLOAT_EQ(place->Choices[0].X, -500);
    EXPECT_EQ(place->ChangePlaces[0].NewPlace, world::Locations::Kitchen);
    // The file does not write this field, so the value is the default.
    EXPECT_TRUE(place->DoBottomButtons);
}

TEST_F(PlaceFiles, AMissingChoiceOrPictureIsRefusedWithFileRecordAndField) {
    EXPECT_EQ(Load(R"({"kind": "PlaceData", "Background": "Room",
        "Choices": [{"Choice": "Choices/Room/Sofa", "X": 0, "Y": 0}]})"),
              std::vector<std::string>{"Places/Bedroom.json:2: Places/Bedroom.Choices[0].Choice: "
                                       "dangling reference: no record \"Choices/Room/Sofa\""});
    // No place has loaded in this context before, so the store is still empty after this second
    // refusal.
    const auto art = Load(R"({"kind": "PlaceData", "Background": "Attic"})");
    ASSERT_EQ(art.size(), 1u);
    EXPECT_EQ(art[0], "Places/Bedroom.json:1: Places/Bedroom.Background: no picture \"Attic\" "
                      "under pictures/");
    EXPECT_FALSE(Store().Loaded()); // nothing of a refused set is taken
}

} // namespace
} // namespace weekwise::content
