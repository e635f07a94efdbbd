#pragma once

namespace weekwise::activities {

// The alarm clock's start-up step: "AlarmClock.SetTime" = 6:00 AM and "AlarmClock.IsSet" =
// false, each only when absent, so that a sleep until the alarm has a time to wake at.
void InstallAlarmClock();

} // namespace weekwise::activities
