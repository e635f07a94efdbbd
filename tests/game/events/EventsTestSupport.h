#pragma once

#include "engine/core/Engine.h"
#include "game/content/ContentHooks.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"
#include "game/events/EventFacades.h"
#include "game/events/RandomEvents.h"
#include "game/events/StandardEvents.h"
#include "game/world/TheWorld.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace weekwise::events::testing {

// What the scheduler asked of the parts above it, in order, with the frame it asked in.
struct Recorded {
    std::string what; // "action", "call", "dialog", "ring", "calendar"
    std::string path; // the record's path, or the calendar name
    std::int64_t frame = 0;
    content::ActionPtr action;
    std::shared_ptr<content::PhoneCallData> call;
    OfferPtr offer;
};

// A fresh game context with the content helper's fixture set and the records of this folder's
// fixture laid over it, the world started, and a scheduler made from the set. Every call out
// is recorded.
class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path content = context_.DataFolder() / "content";
        const auto copy = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(weekwise::testing::SourceDir() / "tests/game/content/fixture", content, copy);
        fs::copy(weekwise::testing::SourceDir() / "tests/game/events/fixture", content, copy);
        auto report = content::Store().LoadFolder(content);
        for (const auto& fault : report.faults)
            ADD_FAILURE() << fault.ToString();
        ASSERT_TRUE(report.ok());

        auto& hooks = content::ContentHooks::Current();
        hooks.ShowAction = [this](content::ActionPtr a) {
            Record({"action", a ? a->Path() : "", Frame(), a, nullptr, nullptr});
        };
        hooks.ShowYesOrNoChoicePhone = [this](std::shared_ptr<content::PhoneCallData> c,
                                              OfferPtr o) {
            Record({"call", c ? c->Path() : "", Frame(), nullptr, c, o});
        };
        hooks.ShowYesOrNoChoice = [this](content::DialogPtr d, OfferPtr o) {
            Record({"dialog", d ? d->Path() : "", Frame(), nullptr, nullptr, o});
        };
        hooks.AddToCalendar = [this](const std::string& name, auto, world::PrimaryStat) {
            Record({"calendar", name, Frame(), nullptr, nullptr, nullptr});
        };
        auto& facades = EventFacades::Current();
        facades.Ring = [this](content::DialogPtr d) {
            Record({"ring", d ? d->Path() : "", Frame(), nullptr, nullptr, nullptr});
        };
        facades.TopBarExists = [this] { return topBar; };
        facades.SkipTutorial = [this] { return skipTutorial; };

        StandardEvents::Install();
        RandomEvents::Install();
        world::TheWorld::initialize();
    }

    // A scheduler with the fixture's week: the concert and the late shift on the schedule
    // from the start, the shift offer, and the calls that ring by themselves. Not yet filled.
    StandardEvents& MakeScheduler() {
        auto& object = engine.CreateObject("Standard Events");
        auto& scheduler = object.AddComponent<StandardEvents>();
        scheduler.initialScheduledEvents = {Get<content::ScheduledEvent>("Schedule/Concert"),
                                            Get<content::ScheduledEvent>("Schedule/LateShift")};
        scheduler.initialPreActionScheduleEvents = {
            Get<content::PreActionScheduleEvent>("Offers/ShiftOffer")};
        scheduler.initialCalls = {Get<content::PhoneCallData>("Calls/Evening"),
                                  Get<content::PhoneCallData>("Calls/FriendCall"),
                                  Get<content::PhoneCallData>("Calls/Silent")};
        return scheduler;
    }
    StandardEvents& MakeFilledScheduler() {
        StandardEvents& scheduler = MakeScheduler();
        scheduler.BuildEvents();
        return scheduler;
    }

    template <class T> std::shared_ptr<T> Get(std::string_view path) {
        auto record = content::Store().Get<T>(path);
        EXPECT_TRUE(record) << path;
        return record;
    }

    // Moves the clock to a moment of the week (day 0 = Sunday) and runs one check's worth of
    // frames, so exactly one check runs at that moment.
    void At(int day, int hour, int minute = 0) {
        SetNow(day, hour, minute);
        engine.RunFrames(10);
    }
    static void SetNow(int day, int hour, int minute = 0) {
        world::TheWorld::SetNow(world::ClockTime(day * 1440 + hour * 60 + minute));
    }

    std::int64_t Frame() const { return engine.time().FrameCount(); }
    void Record(Recorded r) { recorded.push_back(std::move(r)); }
    std::vector<Recorded> Take(const std::string& what) {
        std::vector<Recorded> found, rest;
        for (auto& r : recorded)
            (r.what == what ? found : rest).push_back(r);
        recorded = rest;
        return found;
    }
    std::vector<std::string> Paths(const std::vector<Recorded>& list) {
        std::vector<std::string> paths;
        for (const auto& r : list)
            paths.push_back(r.path);
        return paths;
    }

    ScopedGameContext context_;
    engine::Engine& engine = context_->Engine();
    std::vector<Recorded> recorded;
    bool topBar = true;
    bool skipTutorial = false;
};

} // namespace weekwise::events::testing
