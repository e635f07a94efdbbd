#pragma once

#include <filesystem>
#include <string>

namespace weekwise::engine::device {

// A new random UUID (version 4) in its standard text form, drawn from the system's entropy
// source rather than the game's seeded chance: two installs must never share one.
std::string NewUuid();

// This install's identifier: made once and kept in the data folder ("install-id"), so it
// names the install, not the person or the machine. An unreadable file is replaced.
std::string InstallIdentifier(const std::filesystem::path& dataFolder);

// The system language as a lower-case ISO 639-1 code ("en", "es"), from LC_ALL, LC_MESSAGES,
// LANG or LANGUAGE in that order; "en" when none says.
std::string SystemLanguage();

} // namespace weekwise::engine::device
