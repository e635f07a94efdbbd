#pragma once

// A game state to save: the fixture content, a week in progress with statistics, states of
// every kind, a calendar entry sharing its days with a scheduled event, offers and missed calls.

#include "game/content/ContentTestSupport.h"
#include "game/content/Holders.h"
#include "game/expr/Expression.h"
#include "game/save/GameSaveSystem.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <memory>
#include <string>

namespace weekwise::save::testing {

// Stands in for the event scheduler: hands over its lists on save, keeps what a load gives it.
struct SchedulerDouble {
    StandardEventsSave lists;
    std::optional<StandardEventsSave> loaded;
    int loads = 0;

    void Install() {
        GameSaveSystem::Hooks().SaveEvents = [this] { return lists; };
        GameSaveSystem::Hooks().LoadEvents = [this](const StandardEventsSave& s) {
            loaded = s;
            ++loads;
        };
    }
};

class SaveTest : public content::testing::FixtureTest {
protected:
    void SetUp() override {
        content::testing::FixtureTest::SetUp();
        scheduler.Install();
    }

    static std::shared_ptr<expr::Expression> Expr(std::string text) {
        return std::make_shared<expr::Expression>(std::move(text));
    }

    // A late-week game: Wednesday morning after a night's sleep.
    void PlayIntoTheWeek(int offers = 3, int missedCalls = 4) {
        using namespace world;
        ThePlayer::Initialize();
        ThePlayer::SetStat(StatType::Employability, 450);
        ThePlayer::SetStat(StatType::Appearance, 300);
        ThePlayer::SetStat(StatType::Punctuality, 600);
        ThePlayer::SetStat(StatType::Social, 700);
        ThePlayer::SetStat(StatType::Comfort, 500);
        ThePlayer::SetStat(StatType::Health, 600);
        ThePlayer::AddToStat(StatType::Health, {StatType::Health, -5});
        ThePlayer::AddToStat(StatType::Health, {StatType::Health, 10});
        ThePlayer::SelectStat(StatType::Social).StatStars();

        TheWorld::SetNow(ClockTime(3 * 1440 + 7 * 60));
        TheWorld::SetMoney(Wallet(97.5f));
        TheWorld::SetState("HasCarPerm", true);
        TheWorld::SetState("AteBreakfast", false);
        TheWorld::SetState("ShiftsDone", std::int32_t{2});
        TheWorld::SetState("AlarmClock.SetTime", ClockTime(360));
        TheWorld::SetState("LastTravelMode", TravelType::Bus);
        TheWorld::SetLocation(Locations::Kitchen);
        TheWorld::SetCarLocation(Locations::Work);
        TheWorld::SetMinutesSinceAte(-95);
        TheWorld::SetMinutesSinceSlept(-30);

        // The accepted shift: on the calendar and in the schedule, sharing its days.
        shift = Get<content::ScheduledEvent>("Schedule/WorkShift");
        TheWorld::calendarItems()["Work"] =
            CalendarPair(shift->scheduledDays, PrimaryStat::Professionalism);
        scheduler.lists.scheduledEventsQueue.emplace_back(*shift);
        auto concert = Get<content::ScheduledEvent>("Schedule/Concert");
        scheduler.lists.activeEvents.emplace_back(*concert);

        auto offer = Get<content::PreActionScheduleEvent>("Offers/ShiftOffer");
        for (int i = 0; i < offers; ++i)
            scheduler.lists.triggerActions.emplace_back(*offer);
        auto call = Get<content::PhoneCallData>("Calls/FriendCall");
        for (int i = 0; i < missedCalls; ++i) {
            MessageStruct m{
                "FRIEND " + std::to_string(i), "MON", "Hang out?", PhoneCallSaver(*call),
                i % 2 ? std::optional(PreActionScheduleEventSaver(*offer)) : std::nullopt};
            scheduler.lists.unansweredCalls->push_back(m);
        }
        scheduler.lists.hoursNotEaten->assign({19, 20});
    }

    SchedulerDouble scheduler;
    std::shared_ptr<content::ScheduledEvent> shift;
};

} // namespace weekwise::save::testing
