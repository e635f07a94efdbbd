/*
 * Judges by its text alone, without touching the disk, whether a name can serve as a file name
 * inside one folder.
 */
#include "game/platform/AssetName.h"

#include <filesystem>
#include <string>

namespace weekwise::platform {

bool IsPlainAssetName(std::string_view name) {
    if (name.empty() || name.size() > 255)
        return false;
    // Read as unsigned, UTF-8 bytes from 0x80 up pass.
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':')
            return false;
    const std::filesystem::path normal = std::filesystem::path(std::string(name)).lexically_normal();
    const std::string text = normal.generic_string();
    return !normal.is_absolute() && normal.has_filename() && text != "." && text != ".." &&
           text.find('/') == std::string::npos && text == name;
}

} // namespace weekwise::platform
