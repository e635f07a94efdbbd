#pragma once

#include "app/Options.h"

#include <filesystem>
#include <string>

namespace weekwise::app {

// Runs of the bot, of a recording or of a replay: their saves, badges and settings are not
// the player's, so without --data-dir they keep them in a folder of their own.
bool IsToolRun(const Options& options);

// A new, empty folder under the system's temporary folder ($TMPDIR, else /tmp), for one run;
// empty, with why, when none can be made. It is kept after the run, for its Replay.save.
std::filesystem::path MakeRunFolder(std::string& error);

} // namespace weekwise::app
