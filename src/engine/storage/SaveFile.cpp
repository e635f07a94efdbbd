#include "engine/storage/SaveFile.h"

#include <system_error>

namespace weekwise::engine {

RawFile ReadRawFile(const std::filesystem::path& path) {
    RawFile raw;
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (!exists && !ec) {
        raw.error = path.filename().string() + ": no such file";
        return raw;
    }
    auto bytes = ReadFile(path);
    if (ec || !bytes || std::filesystem::is_directory(path, ec)) {
        raw.status = GraphFileStatus::Invalid;
        raw.error = path.filename().string() + ": cannot be read";
        return raw;
    }
    raw.status = GraphFileStatus::Ok;
    raw.bytes = std::move(*bytes);
    return raw;
}

} // namespace weekwise::engine
