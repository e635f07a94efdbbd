#pragma once

#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"
#include "game/world/TheWorld.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace weekwise::content::testing {

inline std::filesystem::path FixtureFolder() {
    return weekwise::testing::SourceDir() / "tests/game/content/fixture";
}

// A fresh game context with the fixture content set loaded.
class FixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto report = Store().LoadFolder(FixtureFolder());
        for (const auto& fault : report.faults)
            ADD_FAILURE() << fault.ToString();
        ASSERT_TRUE(report.ok());
    }

    template <class T> std::shared_ptr<T> Get(std::string_view path) {
        auto record = Store().Get<T>(path);
        EXPECT_TRUE(record) << path;
        return record;
    }

    // A moment of the week: day 0 = Sunday, hour 0..23.
    static void SetNow(int day, int hour, int minute = 0) {
        world::TheWorld::SetNow(world::ClockTime(day * 1440 + hour * 60 + minute));
    }

    ScopedGameContext context_;
};

} // namespace weekwise::content::testing
