/*
 * Keeps a statistic's points, turns them into star levels with matching advice, and averages
 * several statistics into a group. Points enter through SetStat, which bounds them; StatStars
 * derives the level and stores the advice that Description later returns. Recorded changes take a
 * separate path: AddStatChange files them by a key made from the amount, and a group's GetDetails
 * pairs them with icon and advice. Reading stars writes to the statistics, so the order of reads
 * matters.
 */
#include "game/world/Stats.h"

#include "game/world/ThePlayer.h"

#include <algorithm>
#include <cmath>

namespace weekwise::world {

namespace {

// Position is the StatType value: ToString indexes this list and ParseStatType casts the found
// position back, so its order must match the enum.
constexpr std::array<std::string_view, StatTypeCount> statNames{
    "Employability", "Appearance", "Punctuality", "Social", "Comfort", "Health"};

// The advice of each statistic for star levels 0..3, shown by the week's feedback.
constexpr std::array<std::array<std::string_view, 4>, StatTypeCount> details{{
    // Employability
    {{
        "You barely managed to raise your employability at all.  Try to make sure you're on time "
        "everyday and take a coworkers shift if they need it.",
        "You raised your employability a bit, but not much.  Next time try making a Jobvane "
        "account or reading a book on the topic.",
        "You were so close.  You just need a little bit more to get all the way there.  Make sure "
        "you're not late and see the life coach at the community center if you need some extra "
        "help.",
        "Excellent!  You proved you have perfect employability by doing your research and being on "
        "time!",
    }},
    // Appearance
    {{
        "You look terrible.   Make sure you're showering, brushing your teeth and grooming.  All "
        "three will help your appearance.",
        "You've looked better. Try wearing work clothes everyday to boost your appearance.",
        "Looking good!  If you want to get yourself to the next level try buying some hype swag at "
        "the mall.",
        "Amazing!  You couldn't have looked better all week!",
    }},
    // Punctuality
    {{
        "Yawn...What time is it?  Did you get an alarm clock?  If so make sure you set it for a "
        "reasonable time so you make it to work before your shift.",
        "Running late?  Make sure you give yourself enough time in the morning to do your routine "
        "before getting to work.",
        "On time!  Mostly... Do whatever you can to shave a few more minutes off of your time.  "
        "Getting to work early everyday might just put you over the line.",
        "Perfect timing!  You did everything you could to get yourself to work on time and early.  "
        "Keep up the good wake ups.",
    }},
    // Social
    {{
        "No man is an island.  Don't neglect your friends because of your job.  Make sure you "
        "answer texts and hang out, especially special events.",
        "Feeling lonely?  Your friends do.  Keep in touch and hang out.  Being social at home will "
        "help you be more social professionally too.",
        "Like, comment and share.  If you want to fit a bit more socializing in your busy week "
        "check out your social feed.",
        "Sweet!  Your friends noticed that you care about them and your workplace noticed that you "
        "seem more upbeat.",
    }},
    // Comfort
    {{
        "All work and no play make Jack a dull boy.  Take some time out of your day to relax.  "
        "Read or watch TV for a bit.  You're too stressed!",
        "Chill out!  Even simple things like eating a nice meal or taking a shower can calm your "
        "nerves and make you more comfortable.",
        "Getting comfy.  You've done a lot to make yourself more comfortable.  Hanging with "
        "friends more might just ease your mind a bit more.",
        "Crazy!  It's insane how comfortable and chill you are.  It's so nuts, I don't think you "
        "could be any less stressed.",
    }},
    // Health
    {{
        "Barf.  You're sick and tired of being sick and tired.  Make sure you're eating and "
        "sleeping enough every day.",
        "You're skin and bones!  Eat meals a few times a day to avoid hunger pains. Buy groceries "
        "so you don't have to eat fast food.",
        "Getting fit.  You're taking care of yourself, but maybe a bit more exercise in the week "
        "will get you to those goals sooner.",
        "Holy cow!  You're the fittest you've ever been in your life.  Keep eating and exercising "
        "like this and you'll go far.",
    }},
}};

} // namespace

// A value outside the enum, such as 6, gives an empty view.
std::string_view ToString(StatType type) {
    const auto index = static_cast<std::int32_t>(type);
    return index >= 0 && index < StatTypeCount ? statNames[static_cast<std::size_t>(index)]
                                               : std::string_view{};
}

std::string_view ToString(PrimaryStat type) {
    switch (type) {
    case PrimaryStat::Professionalism:
        return "Professionalism";
    case PrimaryStat::WellBeing:
        return "WellBeing";
    }
    return {};
}

// The match is exact and case-sensitive: "Social" is found at position 3 and becomes
// StatType::Social, while "social" gives nullopt.
std::optional<StatType> ParseStatType(std::string_view name) {
    for (std::size_t i = 0; i < statNames.size(); ++i)
        if (statNames[i] == name)
            return static_cast<StatType>(i);
    return std::nullopt;
}

std::optional<PrimaryStat> ParsePrimaryStat(std::string_view name) {
    if (name == "Professionalism")
        return PrimaryStat::Professionalism;
    if (name == "WellBeing")
        return PrimaryStat::WellBeing;
    return std::nullopt;
}

// --- Stats ---

void Stats::SetStat(std::int32_t value) {
    _stat = std::clamp(value, 0, 1000);
}

// The level is computed before the value is topped up: 500 scales to about 1.52 and gives 1, while
// 995 scales to about 3.02, gives 3 and raises the value to 1000. The level is only returned; the
// field behind Stars() stays as it was.
std::int32_t Stats::StatStars() {
    // In 32-bit floats on purpose: the factor puts the thresholds at 330, 660 and 990.
    const float scaled = static_cast<float>(_stat) / 1000.0f * 3.030303f;
    const auto level = static_cast<std::int32_t>(std::floor(scaled));
    if (level == 3 && _stat < 1000)
        _stat = 1000;
    // SetStat keeps the value within 0..1000, so the level already falls in 0..3; the clamp keeps
    // the array index in bounds regardless.
    _description = std::string(Details(_type)[static_cast<std::size_t>(std::clamp(level, 0, 3))]);
    return level;
}

// Types out of range go to the nearest end instead of failing: -1 reads the Employability texts
// and 6 the Health texts.
const std::array<std::string_view, 4>& Stats::Details(StatType type) {
    const auto index = std::clamp(static_cast<std::int32_t>(type), 0, StatTypeCount - 1);
    return details[static_cast<std::size_t>(index)];
}

// Dividing by the amount gives the listing order: -50 becomes -2000, -100 becomes -1000, 100
// becomes 1000 and 50 becomes 2000. Zero can't be a divisor, so it gets 1000000, above the largest
// gain key, 100000 for an amount of 1.
float Stats::ChangeKey(std::int32_t amount) {
    if (amount == 0)
        return 1000000.0f;
    return 100000.0f / static_cast<float>(amount);
}

// The key ignores the change's type, so a second change of 50 is dropped even when it names
// another statistic.
void Stats::AddStatChange(const StatChangeData& data) {
    _statChanges.try_emplace(ChangeKey(data.Amount), data);
}

std::vector<StatChangeData> Stats::GetStatDetails() const {
    std::vector<StatChangeData> changes;
    changes.reserve(_statChanges.size());
    for (const auto& [key, change] : _statChanges)
        changes.push_back(change);
    return changes;
}

// --- CombinedStat ---

std::int32_t CombinedStat::Stat() const {
    if (stats.empty())
        return 0;
    std::int32_t sum = 0;
    for (const auto& s : stats)
        sum += s->Stat();
    return sum / static_cast<std::int32_t>(stats.size());
}

float CombinedStat::Percentage() const {
    if (stats.empty())
        return 0.0f;
    float sum = 0;
    for (const auto& s : stats)
        sum += s->StatPercentage();
    return sum / static_cast<float>(stats.size());
}

std::int32_t CombinedStat::Stars() const {
    if (stats.empty())
        return 0;
    float sum = 0;
    for (const auto& s : stats)
        sum += static_cast<float>(s->StatStars());
    // Levels 3, 3 and 2 average to about 2.67 and give 2. A StatStars call may also have raised
    // its member to 1000, so Stat() and Percentage() can be higher after this than before.
    return static_cast<std::int32_t>(std::floor(sum / static_cast<float>(stats.size())));
}

std::vector<DisplayDetails> CombinedStat::GetDetails() const {
    std::vector<DisplayDetails> lines;
    for (const auto& member : stats) {
        for (const auto& change : member->GetStatDetails()) {
            // The text comes from the statistic the change names, looked up in the player's
            // current set, which need not be this member. Its description is empty until StatStars
            // or SetDescription has filled it, so current advice needs a star read beforehand.
            const Stats& named = ThePlayer::SelectStat(change.Type);
            lines.push_back({change.Amount, named.Icon(), named.Description()});
        }
    }
    return lines;
}

} // namespace weekwise::world
