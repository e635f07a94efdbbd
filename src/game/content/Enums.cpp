/*
 * Builds the tables that let content write enumeration values as words. Each specialisation fills
 * a function-local static on its first call and returns that same object afterwards, so the
 * pointer MakeEnum stores in an EnumField stays valid. The world's enumerations go through
 * FromWorld, while ButtonType has its names spelled out here.
 */
#include "game/content/Enums.h"

namespace weekwise::content {

namespace {

// Names from the world's own spelling, so the two can never disagree.
template <class E, class Name> EnumInfo FromWorld(std::string_view type, int count, Name name) {
    // Casts 0 to count - 1 in turn, so the enumerators must run from 0 without gaps. The names are
    // kept as views, so the text ToString gives must outlive the table.
    EnumInfo info{type, {}};
    for (int i = 0; i < count; ++i)
        info.names.push_back(name(static_cast<E>(i)));
    return info;
}

} // namespace

template <> const EnumInfo& EnumInfoOf<world::TravelType>() {
    static const EnumInfo info = FromWorld<world::TravelType>(
        "TravelType", 5, [](world::TravelType t) { return world::ToString(t); });
    return info;
}

template <> const EnumInfo& EnumInfoOf<world::Locations>() {
    static const EnumInfo info = FromWorld<world::Locations>(
        "Locations", world::LocationCount, [](world::Locations l) { return world::ToString(l); });
    return info;
}

template <> const EnumInfo& EnumInfoOf<world::StatType>() {
    static const EnumInfo info = FromWorld<world::StatType>(
        "StatType", world::StatTypeCount, [](world::StatType s) { return world::ToString(s); });
    return info;
}

template <> const EnumInfo& EnumInfoOf<world::PrimaryStat>() {
    static const EnumInfo info = FromWorld<world::PrimaryStat>(
        "PrimaryStat", 2, [](world::PrimaryStat s) { return world::ToString(s); });
    return info;
}

template <> const EnumInfo& EnumInfoOf<world::DayEnum>() {
    // A count of 7 asks for the names of values 0 to 6; a new enumerator needs a higher count to
    // be listed.
    static const EnumInfo info = FromWorld<world::DayEnum>(
        "DayEnum", 7, [](world::DayEnum d) { return world::ToString(d); });
    return info;
}

template <> const EnumInfo& EnumInfoOf<ActionButtonData::ButtonType>() {
    // The position must equal the enumerator's value: "Cancel" is at 0 and "WebLink", the twelfth
    // name, at 11. Adding or moving a ButtonType means changing this list too.
    static const EnumInfo info{"ButtonType",
                               {"Cancel", "Execute", "ChangeTask", "Travel", "Done", "Yes", "No",
                                "Back", "OnCooldown", "ShowMessages", "ShowPhone", "WebLink"}};
    return info;
}

} // namespace weekwise::content
