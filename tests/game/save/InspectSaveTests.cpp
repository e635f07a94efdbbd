/*
 * Checks the report that describes a save file for a person to read. Each test makes a file, runs
 * the inspection into a string and looks for parts of the text, along with a result code that is 0
 * for a valid file and 1 otherwise. Validity and readability are separate: a file with a wrong
 * checksum is still shown as far as it decodes. Inspecting never changes the file.
 */
#include "engine/storage/Files.h"
#include "game/save/InspectSave.h"
#include "game/save/SaveTestSupport.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace weekwise;
using namespace weekwise::save;

namespace {

class InspectSave : public save::testing::SaveTest {
protected:
    // Uses a non-fatal check for the code, so the text is returned and examined even when the code
    // is wrong.
    std::string Inspect(const std::filesystem::path& file, int expectedCode) {
        std::ostringstream out;
        EXPECT_EQ(save::InspectSave(file, out), expectedCode);
        return out.str();
    }
};

TEST_F(InspectSave, AValidSaveIsShownWholeWithTheKindsOfItsStates) {
    PlayIntoTheWeek();
    ASSERT_TRUE(GameSaveSystem::SaveGame("Wed.save"));
    const std::string text = Inspect(GameSaveSystem::SavePath("Wed.save"), 0);
    EXPECT_NE(text.find("Valid: yes"), std::string::npos) << text;
    EXPECT_NE(text.find("Kind: SaveData"), std::string::npos);
    // The states appear with their kinds beside them, so a number, a truth value, a clock time and
    // a travel type can be told apart in the report.
    for (const char* part :
         {"\"savedStats\"", "\"savedWorld\"", "\"savedEvents\"", "\"LastTravelMode\"",
          "\"kind\": \"TravelType\"", "\"kind\": \"ClockTime\"", "\"kind\": \"Int32\"",
          "\"kind\": \"Boolean\"", "\"calendarItems\"", "\"unansweredCalls\"",
          "\"Title\": \"FRIEND 0\"", "\"TriggerTime\": \"time[3:00:pm]\""})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // The caller does not say which kind of file it passes: a check point is recognised from its
    // own content.
    const std::string point = Inspect(GameSaveSystem::CheckPointPath("Wed.save"), 0);
    EXPECT_NE(point.find("Kind: CheckPointData"), std::string::npos) << point;
    EXPECT_NE(point.find("\"Money\": 97.5"), std::string::npos) << point;
}

TEST_F(InspectSave, ADamagedSaveIsShownAsInvalidWithWhyAndIsLeftAsItWas) {
    PlayIntoTheWeek();
    ASSERT_TRUE(GameSaveSystem::SaveGame("Wed.save"));
    const auto path = GameSaveSystem::SavePath("Wed.save");
    std::string bytes = engine::ReadFile(path).value();
    // Damage inside a text: the CRC no longer matches, but the payload still decodes.
    const auto at = bytes.find("FRIEND 0");
    ASSERT_NE(at, std::string::npos);
    // Changing one letter keeps the length of the text, so everything behind it stays where the
    // decoder expects it.
    bytes[at] = 'G';
    ASSERT_TRUE(engine::WriteFileAtomic(path, bytes));
    // Taken after the damaged file is written, so any rewrite by the inspection would show as a
    // later time, even one with the same bytes.
    const auto written = std::filesystem::last_write_time(path);

    const std::string text = Inspect(path, 1);
    EXPECT_NE(text.find("Valid: no (CRC mismatch"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Title\": \"GRIEND 0\""), std::string::npos) << "still readable";
    EXPECT_EQ(engine::ReadFile(path).value(), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(path), written);

    // A missing file is reported in the same form as a bad one, with its name but not its folder.
    const std::string cut = Inspect(context_.DataFolder() / "nothing.save", 1);
    EXPECT_NE(cut.find("Valid: no (nothing.save: no such file)"), std::string::npos) << cut;
    // Thirty bytes are too few to decode a graph, so the report says so instead of showing part of
    // it, unlike the file with one wrong letter.
    ASSERT_TRUE(engine::WriteFileAtomic(path, bytes.substr(0, 30)));
    const std::string truncated = Inspect(path, 1);
    EXPECT_NE(truncated.find("truncated"), std::string::npos) << truncated;
    EXPECT_NE(truncated.find("(the graph cannot be shown)"), std::string::npos) << truncated;
}

} // namespace

namespace {

// A device or an oversized file ends the inspection at once, saying why; nothing is read whole.
TEST_F(InspectSave, ADeviceOrAnOversizedFileIsRefusedAtOnce) {
    // Reading /dev/zero never reaches an end, so the test comes back only if the kind of file is
    // checked before its content.
    const std::string zero = Inspect("/dev/zero", 1);
    EXPECT_NE(zero.find("Valid: no (/dev/zero is a device, not a regular file"), std::string::npos)
        << zero;
    const auto big = GameSaveSystem::SavePath("Big.save");
    ASSERT_TRUE(engine::AppendFile(big, "x"));
    // Grows the one-byte file to 16777217 bytes, one more than the cap, without writing that much
    // data. This tests the limit right at its edge.
    std::filesystem::resize_file(big, engine::FileCap::Save + 1);
    const std::string text = Inspect(big, 1);
    EXPECT_NE(text.find("is larger than 16777216 bytes"), std::string::npos) << text;
}

} // namespace
