#pragma once

#include "game/content/ContentStore.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::content {

// The content checker behind weekwise-lint: loads a content folder strictly, then parses every
// expression of it fully (every brace group, both branches of every if, every segment, the
// texts of days and requirestats) with the game's own parser, and follows what each piece is
// asked to give. The codes are stable; tools match on them.
//
//   E001  the loader's faults (malformed JSON, unknown kind or field, wrong type, unknown
//         enumeration name, dangling reference, duplicate name, record missing from its holder)
//   E002  a syntax error: the expression parses to an error, shown to the player as text
//   E003  the field asks for a result the expression cannot give (random[...] in a title,
//         a truth value as a duration): evaluating it fails every time
//   E004  the same inside an expression: an argument or operand read as a type its piece cannot
//         give (after[span[5]], a&b<3)
//   E005  days[...] with a piece that is not a day name (fails on every day)
//   E006  requirestats[...] with a clause that names no statistic (fails)
//   E007  a has[...] setter among the flags to set without ":" (fails when performed)
//   E008  a record the game loads by path is missing or of another kind (RequiredRecords.h);
//         checked when asked for a whole set, once the set loads
//   W001  a record that nothing refers to (holders, and the folders the game loads by path,
//         DataAccessors/, Events/, ConsequenceEvents/, Places/, Phone/ and Research/, are
//         referred to by the game)
//   W002  a state that expressions read but that no content and no game code ever sets
//   W003  a requirestats[...] clause that is always false (too few pieces, unknown comparison)
//   W004  a bare number where a duration, time or cost is asked for: it reads a state of that
//         name and gives zero (write span[30], time[...], cost[...])
//   W005  a scheduled event whose TriggerName no action's flags ever set: it can never be done
//   W006  trigger[name] with a name that no scheduled event has: always false
//   W007  in[...] or lasttravel[...] with a text that names no place or travel mode (ignoring
//         case; lasttravel does not trim): always false
//   W008  a text field that holds a separator (| & # < >) outside brackets: the text is cut
//         there, and an operator shows as True or False
//   W009  a plain action (kind ActionData) without an InProgressSubtitle: its in-progress
//         screen shows "Missing" (an empty one shows nothing)

enum class Severity { Error, Warning };

struct Diagnostic {
    std::string code; // "E003"
    Severity severity = Severity::Error;
    std::string file; // relative to the content folder
    int line = 0;
    int column = 0;
    std::string record;
    std::string field;
    std::string message;

    // "file:line: record.field: error E003: message"
    std::string ToString() const;
};

// Who reads or sets a world state, as the check found it (the content map draws these ties).
struct StateUse {
    enum class How { Reads, Sets, Triggers };
    std::string state;
    std::string record;
    How how = How::Reads;
};

struct CheckReport {
    std::vector<Diagnostic> diagnostics; // in file and line order
    std::vector<StateUse> stateUses;     // trigger[...] reads are Triggers
    std::size_t files = 0;
    std::size_t records = 0;
    std::size_t expressions = 0;
    int Errors() const;
    int Warnings() const;
};

struct CheckOptions {
    // The folder is a whole set the game plays, not a part of one (E008).
    bool requireGameRecords = false;
    // Where place files' pictures are looked for (LoadOptions::pictures).
    std::filesystem::path pictures;
};

// Needs a current game context (the parser logs through it); the context's own content store is
// left untouched.
CheckReport CheckContent(const std::filesystem::path& folder, const CheckOptions& check = {});
CheckReport CheckDocuments(const std::vector<ContentDocument>& documents,
                           const CheckOptions& check = {});

// The world states the game's code sets itself (travel, the alarm clock, the scenario, the
// activities), which content may read without setting.
const std::vector<std::string_view>& StatesSetByTheGame();

} // namespace weekwise::content
