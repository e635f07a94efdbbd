/*
 * Declares the EnumInfoOf specialisations behind MakeEnum; code that calls MakeEnum on one of
 * these enumerations must include this first, because C++ requires an explicit specialisation to
 * be declared before its first use.
 */
#pragma once

#include "game/content/Dialogs.h"
#include "game/content/Fields.h"
#include "game/world/DayEnum.h"
#include "game/world/Locations.h"
#include "game/world/Stats.h"

namespace weekwise::content {

// The enumerations content writes by name; index = value.
template <> const EnumInfo& EnumInfoOf<world::TravelType>();
template <> const EnumInfo& EnumInfoOf<world::Locations>();
template <> const EnumInfo& EnumInfoOf<world::StatType>();
template <> const EnumInfo& EnumInfoOf<world::PrimaryStat>();
template <> const EnumInfo& EnumInfoOf<world::DayEnum>();
template <> const EnumInfo& EnumInfoOf<ActionButtonData::ButtonType>();

} // namespace weekwise::content
