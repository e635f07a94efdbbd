#pragma once

#include <filesystem>
#include <iosfwd>

namespace weekwise::save {

// `weekwise --inspect-save FILE`: prints whether the save or check-point file is valid (and if
// not, why), then its whole graph as indented JSON in written order (statistics, world, states
// with their kinds, calendar, scheduler lists, missed calls), so a player's bug report can be
// read. The graph is shown even for a damaged file whenever its payload still decodes. The file
// is only read, never changed. Holder ids are not checked against a content set.
//
// Answers the program's exit code: 0 for a valid file, 1 otherwise.
int InspectSave(const std::filesystem::path& file, std::ostream& out);

} // namespace weekwise::save
