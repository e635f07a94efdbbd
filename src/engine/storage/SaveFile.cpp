/*
 * Reads one file under the FileCap::Save bound and sorts the outcome into Ok, Missing or Invalid;
 * LoadGraphFile decodes the bytes only after Ok.
 */
#include "engine/storage/SaveFile.h"

namespace weekwise::engine {

RawFile ReadRawFile(const std::filesystem::path& path) {
    RawFile raw;
    ReadResult read = ReadBoundedFile(path, FileCap::Save);
    if (read.status == ReadStatus::Missing) {
        // The status is already Missing by default.
        raw.error = path.filename().string() + ": no such file";
        return raw;
    }
    if (!read) {
        raw.status = GraphFileStatus::Invalid;
        raw.error = std::move(read.error);
        return raw;
    }
    raw.status = GraphFileStatus::Ok;
    raw.bytes = std::move(read.bytes);
    return raw;
}

} // namespace weekwise::engine
