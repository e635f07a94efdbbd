/*
 * Prints a readable report on one save or check-point file and returns 0 when it is valid, 1
 * otherwise. The raw bytes are dumped first, and only a clean dump goes on to the typed read in
 * CheckGraph.
 */
#include "game/save/InspectSave.h"

#include "engine/storage/Graph.h"
#include "engine/storage/SaveFile.h"
#include "game/save/SaveGraph.h"

#include <ostream>

namespace weekwise::save {

namespace {

// The typed read of a file whose header and payload check out: the graph itself must be a
// SaveData or a CheckPointData.
std::string CheckGraph(const std::string& kind, std::string_view bytes) {
    // The record that was read is thrown away; only the error text matters, and an empty one means
    // success.
    if (kind == SaveDataKind)
        return ReadSaveData(bytes).error;
    if (kind == CheckPointKind)
        return ReadCheckPoint(bytes).error;
    return "holds a " + kind + ", neither a " + std::string(SaveDataKind) + " nor a " +
           std::string(CheckPointKind);
}

} // namespace

int InspectSave(const std::filesystem::path& file, std::ostream& out) {
    out << "File: " << file.string() << "\n";
    const engine::RawFile raw = engine::ReadRawFile(file);
    if (raw.status != engine::GraphFileStatus::Ok) {
        out << "Valid: no (" << raw.error << ")\n";
        return 1;
    }
    const engine::GraphDump dump = engine::DumpGraph(raw.bytes);
    std::string problem = dump.reason;
    if (problem.empty())
        problem = CheckGraph(dump.kind, raw.bytes);

    // The report goes on after a problem, so a sound graph of another kind is still shown. Parts
    // the dump could not determine are left out.
    out << "Size: " << raw.bytes.size() << " bytes\n";
    if (problem.empty())
        out << "Valid: yes\n";
    else
        out << "Valid: no (" << problem << ")\n";
    if (!dump.kind.empty())
        out << "Kind: " << dump.kind << "\n";
    if (dump.formatVersion != 0)
        out << "Format version: " << dump.formatVersion << "\n";
    if (!dump.json.empty())
        out << dump.json << "\n";
    else
        out << "(the graph cannot be shown)\n";
    // Ids are not compared with the content set here, so LoadSaveData can still refuse a file
    // reported as valid.
    return problem.empty() ? 0 : 1;
}

} // namespace weekwise::save
