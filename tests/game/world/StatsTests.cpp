/*
 * Exercises the player's statistics, singly and in groups. A Stats object holds a value from 0 to
 * 1000 and a list of recorded changes; ThePlayer owns one for each type and reaches it through
 * static calls, and a CombinedStat averages shared members. Reading the stars is not a pure read:
 * it picks the advice text and lifts a value of 990 or more to 1000, so the order of calls
 * matters. The remaining tests fix what loading, initialising and resetting replace and what they
 * keep.
 */
#include "game/context/GameContext.h"
#include "game/world/ThePlayer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace weekwise;
using namespace weekwise::world;

namespace {

class Player : public ::testing::Test {
protected:
    ScopedGameContext context;
};

// Values outside the scale are moved to its nearer end, not refused, and the percentage is the
// value over 1000 as a fraction.
TEST_F(Player, ValuesAreClampedToTheScale) {
    ThePlayer::SetStat(StatType::Health, 1200);
    EXPECT_EQ(ThePlayer::GetStat(StatType::Health), 1000);
    ThePlayer::SetStat(StatType::Health, -5);
    EXPECT_EQ(ThePlayer::GetStat(StatType::Health), 0);
    ThePlayer::SetStat(StatType::Health, 250);
    EXPECT_FLOAT_EQ(ThePlayer::health().StatPercentage(), 0.25f);
}

TEST_F(Player, StarThresholdsAndTheRaiseTo1000) {
    struct Case {
        int value, stars, after;
    } cases[] = {
        {0, 0, 0},     {329, 0, 329},  {330, 1, 330},  {659, 1, 659},   {660, 2, 660},
        {989, 2, 989}, {990, 3, 1000}, {995, 3, 1000}, {1000, 3, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Stats stat(StatType::Comfort);
        stat.SetStat(c.value);
        // The stars have to be read before the value and the description, because this call causes
        // the raise and selects the text. With 990 the value is 1000 only afterwards.
        EXPECT_EQ(stat.StatStars(), c.stars);
        EXPECT_EQ(stat.Stat(), c.after);
        EXPECT_EQ(stat.Description(), Stats::Details(StatType::Comfort)[c.stars]);
    }
}

// Goes through the whole scale, so a threshold off by one would show up at 330, 660 or 990.
TEST_F(Player, EveryValueOnTheScaleHasTheStarOfItsBand) {
    for (int value = 0; value <= 1000; ++value) {
        Stats stat(StatType::Health);
        stat.SetStat(value);
        const int expected = value < 330 ? 0 : value < 660 ? 1 : value < 990 ? 2 : 3;
        ASSERT_EQ(stat.StatStars(), expected) << value;
    }
}

TEST_F(Player, AdviceTextsKeepTheirBlanks) {
    // The runs of two and three blanks belong to the text, so tidying them changes what is
    // displayed.
    EXPECT_EQ(Stats::Details(StatType::Appearance)[0],
              "You look terrible.   Make sure you're showering, brushing your teeth and grooming. "
              " All three will help your appearance.");
    EXPECT_EQ(Stats::Details(StatType::Appearance)[1],
              "You've looked better. Try wearing work clothes everyday to boost your appearance.");
    EXPECT_EQ(Stats::Details(StatType::Employability)[3],
              "Excellent!  You proved you have perfect employability by doing your research and "
              "being on time!");
    EXPECT_EQ(Stats::Details(StatType::Health)[1],
              "You're skin and bones!  Eat meals a few times a day to avoid hunger pains. Buy "
              "groceries so you don't have to eat fast food.");
    EXPECT_EQ(Stats::Details(StatType::Punctuality)[2].substr(0, 30),
              "On time!  Mostly... Do whateve");
    for (int t = 0; t < StatTypeCount; ++t)
        for (auto text : Stats::Details(static_cast<StatType>(t)))
            EXPECT_FALSE(text.empty());
}

TEST_F(Player, AGroupAveragesItsMembers) {
    ThePlayer::SetStat(StatType::Employability, 100);
    ThePlayer::SetStat(StatType::Appearance, 200);
    ThePlayer::SetStat(StatType::Punctuality, 301);
    // The sum is 601, and a third of it is cut to 200 for the whole-number value, while the
    // percentage keeps the fraction: 200.333 over 1000.
    EXPECT_EQ(ThePlayer::professionalismStats().Stat(), 200);
    EXPECT_NEAR(ThePlayer::professionalismStats().Percentage(), 0.200333f, 1e-6f);
    // A group without members must give 0 instead of dividing by its size.
    EXPECT_EQ(CombinedStat().Stat(), 0);
    EXPECT_EQ(CombinedStat().Percentage(), 0.0f);
    EXPECT_EQ(CombinedStat().Stars(), 0);
}

TEST_F(Player, GroupStarsAreTheFlooredMeanOfTheMembersStars) {
    ThePlayer::SetStat(StatType::Social, 990);
    ThePlayer::SetStat(StatType::Comfort, 995);
    ThePlayer::SetStat(StatType::Health, 700);
    // The members have 3, 3 and 2 stars, and 8 / 3 is cut to 2. With Health at 999 all have 3, so
    // the mean reaches 3. Averaging the values instead would go another way.
    EXPECT_EQ(ThePlayer::wellBeingStats().Stars(), 2);
    // Asking the group for its stars asks each member, so Social has gone from 990 to 1000 on the
    // way.
    EXPECT_EQ(ThePlayer::GetStat(StatType::Social), 1000); // read with its raise
    ThePlayer::SetStat(StatType::Health, 999);
    EXPECT_EQ(ThePlayer::wellBeingStats().Stars(), 3);
}

TEST_F(Player, ChangesKeepTheFirstOfEachAmountLossesFirst) {
    Stats stat(StatType::Social);
    stat.SetStat(500);
    // The sort key is 100000 divided by the amount, in ascending order: -5 gives -20000, -50 gives
    // -2000, 40 gives 2500 and 10 gives 10000. So small losses come before large ones, but large
    // gains before small ones. Zero cannot be divided by and gets 1000000, which puts it last
    // here. An amount already present has the same key, and the later one is dropped.
    for (int amount : {10, 10, -5, 40, -50, 0, 0, 25})
        stat.AddStatChange({StatType::Social, amount});
    std::vector<int> amounts;
    for (const auto& change : stat.GetStatDetails())
        amounts.push_back(change.Amount);
    EXPECT_EQ(amounts, (std::vector<int>{-5, -50, 40, 25, 10, 0}));
    EXPECT_EQ(stat.Stat(), 500); // recording never changes the value
    EXPECT_EQ(stat.StatChanges().begin()->first, 100000.0f / -5.0f);
    EXPECT_EQ(Stats::ChangeKey(0), 1000000.0f);
}

TEST_F(Player, TheFirstChangeOfAnAmountStaysEvenFromAnotherType) {
    ThePlayer::AddToStat(StatType::Health, {StatType::Health, 10});
    // The key depends on the amount alone, so this second 10 meets the first and is lost although
    // its type differs.
    ThePlayer::AddToStat(StatType::Health, {StatType::Comfort, 10});
    const auto details = ThePlayer::GetStatDetails(StatType::Health);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].Type, StatType::Health);
}

TEST_F(Player, GroupDetailsListEachMemberInOrderDescribedByTheChangesType) {
    ThePlayer::SetStat(StatType::Comfort, 700);
    // Called for its effect: without it Comfort would have no description to show. At 700 it has
    // two stars, hence text number 2 below.
    ThePlayer::comfort().StatStars(); // sets its advice
    ThePlayer::comfort().SetIcon("Sofa");
    ThePlayer::AddToStat(StatType::Social, {StatType::Social, 5});
    // Recorded under Health but of type Comfort. It is therefore listed in Health's place, after
    // Social, yet carries the icon and advice of Comfort.
    ThePlayer::AddToStat(StatType::Health, {StatType::Comfort, -20});
    ThePlayer::AddToStat(StatType::Health, {StatType::Health, 30});
    const auto lines = ThePlayer::wellBeingStats().GetDetails();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Amount, 5);
    EXPECT_EQ(lines[1].Amount, -20);
    EXPECT_EQ(lines[1].Icon, "Sofa");
    EXPECT_EQ(lines[1].Description, Stats::Details(StatType::Comfort)[2]);
    EXPECT_EQ(lines[2].Amount, 30);
    // Health's stars were not read in this test, so it has no advice yet.
    EXPECT_EQ(lines[2].Description, "");
}

TEST_F(Player, LoadSaveReplacesOnlyTheGivenStatistics) {
    // Keeping the old pointers holds the objects alive, so the comparisons below cannot be fooled
    // by a new object at a reused address.
    const StatsPtr oldHealth = ThePlayer::SelectStatPtr(StatType::Health);
    const StatsPtr oldSocial = ThePlayer::SelectStatPtr(StatType::Social);
    ThePlayer::SetStat(StatType::Social, 321);
    ThePlayer::SetFired(true);
    auto loaded = std::make_shared<Stats>(StatType::Health);
    loaded->SetStat(640);
    ThePlayer::LoadSave({{StatType::Health, loaded}});

    // The loaded object itself is taken over, not copied.
    EXPECT_EQ(ThePlayer::SelectStatPtr(StatType::Health), loaded);
    EXPECT_NE(ThePlayer::SelectStatPtr(StatType::Health), oldHealth);
    EXPECT_EQ(ThePlayer::SelectStatPtr(StatType::Social), oldSocial);
    EXPECT_EQ(ThePlayer::GetStat(StatType::Social), 321);
    EXPECT_EQ(ThePlayer::GetStat(StatType::Health), 640);
    // The groups hold shared pointers to their members, so they must be pointed at the loaded
    // object too; otherwise the average would go on using the old Health.
    const auto& members = ThePlayer::wellBeingStats().MakeUpStats();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0], oldSocial);
    EXPECT_EQ(members[2], loaded);
    // Loading leaves the marks alone and does not count as initialising the player.
    EXPECT_TRUE(ThePlayer::Fired());
    EXPECT_FALSE(ThePlayer::initialized());
}

TEST_F(Player, InitializeClearsTheMarksAndRebuildsTheGroups) {
    ThePlayer::SetFired(true);
    ThePlayer::SetConcert(true);
    // Adds a fourth member on purpose, so that three members afterwards prove a rebuild and not
    // merely an untouched group.
    ThePlayer::professionalismStats().AddToStats(ThePlayer::SelectStatPtr(StatType::Health));
    ThePlayer::Initialize();
    EXPECT_FALSE(ThePlayer::Fired());
    EXPECT_FALSE(ThePlayer::Concert());
    EXPECT_TRUE(ThePlayer::initialized());
    const auto& members = ThePlayer::professionalismStats().MakeUpStats();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0]->Type(), StatType::Employability);
    EXPECT_EQ(members[1]->Type(), StatType::Appearance);
    EXPECT_EQ(members[2]->Type(), StatType::Punctuality);
}

TEST_F(Player, ResetZeroesValuesAndKeepsTheRest) {
    ThePlayer::SetStat(StatType::Comfort, 700);
    ThePlayer::comfort().StatStars();
    ThePlayer::AddToStat(StatType::Comfort, {StatType::Comfort, 7});
    ThePlayer::SetConcert(true);
    // Milder than Initialize: only the value goes back to 0, while recorded changes, the advice
    // chosen at 700 and the concert mark stay.
    ThePlayer::Reset();
    EXPECT_EQ(ThePlayer::GetStat(StatType::Comfort), 0);
    EXPECT_EQ(ThePlayer::GetStatDetails(StatType::Comfort).size(), 1u);
    EXPECT_FALSE(ThePlayer::comfort().Description().empty());
    EXPECT_TRUE(ThePlayer::Concert());
}

TEST(StatNames, ParseTheNamesContentUses) {
    // Each type must survive the trip to text and back, so a new type needs its name on both
    // sides.
    for (int t = 0; t < StatTypeCount; ++t)
        EXPECT_EQ(ParseStatType(ToString(static_cast<StatType>(t))), static_cast<StatType>(t));
    EXPECT_EQ(ParsePrimaryStat("WellBeing"), PrimaryStat::WellBeing);
    // Names are matched with their case, and an unknown one gives no value rather than a default
    // type.
    EXPECT_FALSE(ParseStatType("health").has_value());
}

} // namespace
