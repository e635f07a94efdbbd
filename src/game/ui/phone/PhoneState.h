#pragma once

#include "game/content/ActionData.h"

#include <memory>

namespace weekwise::ui {

class PhoneCallButton;

using OfferPtr = std::shared_ptr<content::PreActionScheduleEvent>;
using CallPtr = std::shared_ptr<content::PhoneCallData>;

// The phone's own state in the game context: the scene's call button (the design's static
// PhoneCallButton._last), registered by the button itself.
struct PhoneState {
    PhoneCallButton* callButton = nullptr;
    static PhoneState& Current();
};

// Fills the hooks that reach the phone and the calendar: the calendar's AddActivity and its
// rebuild after a load, and the content's ringing of a call with its offer, which goes to the
// call button so that a call coming while another rings waits its turn (and keeps its own
// offer). Called when the phone or a calendar is made; the dialog routing's hooks stay as
// the routing installs them.
void InstallPhone();
void InstallCalendar();

} // namespace weekwise::ui
