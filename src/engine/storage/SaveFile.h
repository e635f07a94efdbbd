#pragma once

#include "engine/storage/Files.h"
#include "engine/storage/Graph.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace weekwise::engine {

// Graph files on disk: written crash-safely (the old file stays whole until the new one has
// replaced it), read with every check of the graph format.

template <class T>
FileResult SaveGraphFile(const std::filesystem::path& path, std::string_view kind, const T& root) {
    return WriteFileAtomic(path, WriteGraph(kind, root));
}

enum class GraphFileStatus { Ok, Missing, Invalid };

template <class T> struct GraphFile {
    GraphFileStatus status = GraphFileStatus::Missing;
    std::optional<T> value; // set only when Ok
    std::string error;      // why not, for the log (Missing and Invalid)
    explicit operator bool() const { return status == GraphFileStatus::Ok; }
};

// The bytes of a file that exists; Missing when it does not, Invalid when it cannot be read.
struct RawFile {
    GraphFileStatus status = GraphFileStatus::Missing;
    std::string bytes;
    std::string error;
};
RawFile ReadRawFile(const std::filesystem::path& path);

template <class T>
GraphFile<T> LoadGraphFile(const std::filesystem::path& path, std::string_view kind) {
    GraphFile<T> file;
    RawFile raw = ReadRawFile(path);
    file.status = raw.status;
    file.error = std::move(raw.error);
    if (raw.status != GraphFileStatus::Ok)
        return file;
    GraphResult<T> graph = ReadGraph<T>(kind, raw.bytes);
    if (!graph) {
        file.status = GraphFileStatus::Invalid;
        file.error = path.filename().string() + ": " + graph.error;
        return file;
    }
    file.value = std::move(graph.value);
    return file;
}

} // namespace weekwise::engine
