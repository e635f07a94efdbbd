#pragma once

#include <cstdlib>

namespace weekwise::engine {

// SDL reaches for the desktop's session bus when it starts audio (its thread asks for a
// higher priority) and video (input methods, the screen saver). With no bus configured, the
// bus library forks a launcher, in vain on a machine without one, and the start-up waits for
// it. The game uses nothing on the bus, so a process with no bus address gets one that the
// library refuses at once. Call before any SDL subsystem starts; an address already set is
// kept.
inline void NoSessionBusLaunch() {
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

} // namespace weekwise::engine
