#include "engine/storage/Files.h"
#include "game/save/SaveGraph.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace weekwise;

namespace {

// The fuzz target's seeds are real files of the current format: "*.save" seeds are whole files
// (first byte 0), "*.payload" seeds the payload alone (first byte 1). A format change that is
// not followed by new seeds would leave the fuzzer starting from rejected files.
TEST(FuzzCorpus, TheSeedsAreFilesTheGameReads) {
    const auto folder = weekwise::testing::SourceDir() / "fuzz/save/corpus";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".save")
            continue;
        const std::string seed = engine::ReadFile(entry.path()).value_or("");
        ASSERT_FALSE(seed.empty());
        EXPECT_EQ(seed[0], '\0') << entry.path().filename();
        const std::string file = seed.substr(1);
        const bool point = entry.path().filename().string().find("checkpoint") != std::string::npos;
        const std::string error =
            point ? save::ReadCheckPoint(file).error : save::ReadSaveData(file).error;
        EXPECT_EQ(error, "") << entry.path().filename();
        const auto payload =
            engine::ReadFile(std::filesystem::path(entry.path()).replace_extension(".payload"));
        ASSERT_TRUE(payload) << entry.path().filename();
        EXPECT_EQ(payload->substr(1), file.substr(engine::GraphHeaderSize));
        ++files;
    }
    EXPECT_GE(files, 4);
}

} // namespace
