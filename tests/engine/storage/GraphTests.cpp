/*
 * Checks the graph format from both sides: what WriteGraph produces must come back equal through
 * ReadGraph, and wrong input must be turned away with a telling reason. The rejection tests work
 * inwards through the layers, from header and checksum to kind, CBOR decoding, field types and
 * object references. To reach an inner layer the outer ones must pass, so FileAround puts a valid
 * header before hand-made bytes, and small writer types produce well-formed files with the wrong
 * fields. Expected reasons are mostly matched as part of the error text.
 */
#include "engine/storage/Crc32.h"
#include "engine/storage/Graph.h"
#include "engine/storage/GraphTestTypes.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace weekwise::engine;
using namespace graphtest;

namespace {

// A file around an arbitrary payload, with a header that checks out, so that the tests reach
// the CBOR and graph checks behind it.
std::string FileAround(const std::string& payload) {
    // Borrows a real file for its magic and version, then cuts it down to the header. Length and
    // checksum still describe the old payload and are replaced below.
    std::string file = WriteGraph("Root", Root{});
    file.resize(GraphHeaderSize);
    // Stores a 32-bit number with its lowest byte first: 300 becomes 2C 01 00 00.
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(12, static_cast<std::uint32_t>(payload.size()));
    // The checksum runs over bytes 8 to 15, version and length, and then over the payload. The new
    // length must therefore be in place before this line.
    put(16, Crc32(payload, Crc32(std::string_view(file).substr(8, 8))));
    return file + payload;
}

// Takes ints so that byte values above 127 and character literals can stand in one list. Each is
// cut to one byte, keeping its bits.
std::string Cbor(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

// Every entry of the first root needs a day list, as it is dereferenced. A failed ASSERT leaves
// this helper but not the calling test. The nodes are not compared here, so callers check them
// themselves.
void ExpectSameRoot(const Root& a, const Root& b) {
    EXPECT_EQ(a.generation, b.generation);
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        EXPECT_EQ(a.entries[i].name, b.entries[i].name);
        EXPECT_EQ(a.entries[i].amount, b.entries[i].amount);
        ASSERT_TRUE(b.entries[i].days);
        EXPECT_EQ(*a.entries[i].days, *b.entries[i].days);
    }
    ASSERT_EQ(a.byName.size(), b.byName.size());
    for (const auto& [name, entry] : a.byName)
        EXPECT_EQ(b.byName.at(name).amount, entry.amount);
    ASSERT_EQ(a.changes.size(), b.changes.size());
    for (const auto& [key, day] : a.changes)
        EXPECT_EQ(b.changes.at(key), day);
    EXPECT_EQ(a.note, b.note);
    EXPECT_EQ(a.precise, b.precise);
    EXPECT_EQ(a.hours, b.hours);
}

TEST(Crc32, MatchesTheStandardCheckValueAndContinues) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
    // Passing the checksum of the first part as the start value gives the same result as one run
    // over the whole, which FileAround relies on.
    EXPECT_EQ(Crc32("56789", Crc32("1234")), 0xCBF43926u);
}

TEST(Graph, RoundTripIsExactForEveryKindOfValue) {
    // Nine entries make four shared pairs and one list used by a single entry of the vector.
    const Root before = MakeRoot(9);
    const auto read = ReadGraph<Root>("Root", WriteGraph("Root", before));
    ASSERT_TRUE(read) << read.error;
    ExpectSameRoot(before, *read.value);
    EXPECT_EQ(read.value->nodes.at(Colour::Green)->value, 42);
    EXPECT_EQ(read.value->nodes.at(Colour::Green)->next, nullptr);
}

TEST(Graph, FloatsKeepEveryBitAndNonFiniteValues) {
    Root root;
    // Chosen for the edges of float: 0.1 is inexact, 1e-38 is below the smallest normal value,
    // 3.4e38 is near the largest, and 16777217 is 2^24 + 1, which rounds to 16777216.
    for (float f : {0.1f, -3.75f, 1e-38f, 3.4e38f, 16777217.0f, 97.5f})
        root.entries.push_back({"f", nullptr, f});
    root.entries.push_back({"inf", nullptr, INFINITY});
    root.entries.push_back({"nan", nullptr, NAN});
    const auto read = ReadGraph<Root>("Root", WriteGraph("Root", root));
    ASSERT_TRUE(read) << read.error;
    // Stops before the last entry, because NaN is unequal even to itself and is checked
    // separately.
    for (std::size_t i = 0; i + 1 < root.entries.size(); ++i)
        EXPECT_EQ(read.value->entries[i].amount, root.entries[i].amount);
    EXPECT_TRUE(std::isnan(read.value->entries.back().amount));
    EXPECT_EQ(read.value->entries[0].days, nullptr);
}

TEST(Graph, AnObjectReachedTwiceIsWrittenOnceAndIsOneObjectAfterReading) {
    const Root before = MakeRoot(4);
    ASSERT_EQ(before.entries[0].days, before.entries[1].days);
    const std::string file = WriteGraph("Root", before);
    const auto dump = DumpGraph(file);
    // Four entries in the list and four in the map share two lists: two written, six referred.
    std::size_t ids = 0, refs = 0;
    // The step of one moves past the start of the match just found. Without it the search would
    // find the same place forever.
    for (std::size_t at = 0; (at = dump.json.find("\"@id\"", at)) != std::string::npos; ++at)
        ++ids;
    for (std::size_t at = 0; (at = dump.json.find("\"@ref\"", at)) != std::string::npos; ++at)
        ++refs;
    EXPECT_EQ(ids, 3u); // two day lists and the node
    EXPECT_EQ(refs, 6u);

    auto read = ReadGraph<Root>("Root", file);
    ASSERT_TRUE(read) << read.error;
    Root& after = *read.value;
    EXPECT_EQ(after.entries[0].days, after.entries[1].days);
    EXPECT_NE(after.entries[1].days, after.entries[2].days);
    EXPECT_EQ(after.byName.at("entry 3").days, after.entries[2].days);
    (*after.entries[0].days)[2].done = true;
    // Day 2 of a list starts as not done, since 2 % 2 is 0. Seeing the change through the map,
    // under the other entry of the pair, proves one object and not equal copies.
    EXPECT_TRUE((*after.byName.at("entry 1").days)[2].done);
}

TEST(Graph, CyclesComeBackAsCycles) {
    Root root;
    auto a = std::make_shared<Node>(Node{1, nullptr});
    auto b = std::make_shared<Node>(Node{2, a});
    a->next = b;
    // Red sorts before Blue, so a is reached first and b through it. The link from b back to a
    // thus refers to an object whose own fields are not finished yet.
    root.nodes[Colour::Red] = a;
    root.nodes[Colour::Blue] = b;
    const std::string file = WriteGraph("Root", root);
    a->next.reset(); // let the written graph go

    auto read = ReadGraph<Root>("Root", file);
    ASSERT_TRUE(read) << read.error;
    auto ra = read.value->nodes.at(Colour::Red);
    auto rb = read.value->nodes.at(Colour::Blue);
    EXPECT_EQ(ra->next, rb);
    EXPECT_EQ(rb->next, ra);
    EXPECT_EQ(ra->value, 1);
    ra->next.reset(); // and the read one
}

TEST(Graph, TheDumpShowsFieldsInWrittenOrder) {
    const auto dump = DumpGraph(WriteGraph("Root", MakeRoot(2)));
    EXPECT_TRUE(dump.valid) << dump.reason;
    EXPECT_EQ(dump.kind, "Root");
    EXPECT_EQ(dump.formatVersion, GraphFormatVersion);
    // Gives the first place of a name in the dump. For "colour" and "start" that is inside the
    // first day.
    const auto at = [&](const char* s) { return dump.json.find(s); };
    EXPECT_LT(at("\"generation\""), at("\"entries\""));
    EXPECT_LT(at("\"entries\""), at("\"byName\""));
    EXPECT_LT(at("\"note\""), at("\"precise\""));
    EXPECT_LT(at("\"colour\""), at("\"start\""));
}

// ---------------------------------------------------------------------------------------------
// Rejections: every check gives its reason.

TEST(Graph, EachHeaderCheckRejectsWithItsReason) {
    const std::string good = WriteGraph("Root", MakeRoot(3));
    // Works on a copy, so each case differs from the good file in one byte.
    auto with = [&](std::size_t at, char byte) {
        std::string f = good;
        f[at] = byte;
        return f;
    };
    struct Case {
        const char* name;
        std::string file;
        const char* reason;
    };
    // Several cases break more than one check and so fix their order. Changing the version or the
    // length also spoils the checksum, which covers both, yet the version or length must be named
    // as the reason. Flipping bits with ^ guarantees a byte that differs from the old one,
    // whatever it was. Byte 17 lies inside the stored checksum, at 16 to 19.
    const Case cases[] = {
        {"empty", "", "too short"},
        {"half a header", good.substr(0, 10), "too short"},
        {"wrong magic", with(0, 'X'), "wrong magic"},
        {"a text file", std::string(64, 'a'), "wrong magic"},
        {"newer format", with(8, 2), "unknown format version 2"},
        {"truncated payload", good.substr(0, good.size() - 1), "truncated"},
        {"trailing bytes", good + "x", "header says"},
        {"length changed", with(12, static_cast<char>(good[12] ^ 1)), "header says"},
        {"payload changed", with(good.size() - 3, static_cast<char>(good[good.size() - 3] ^ 4)),
         "CRC mismatch"},
        {"crc changed", with(17, static_cast<char>(good[17] ^ 0x80)), "CRC mismatch"},
    };
    for (const auto& c : cases) {
        const auto read = ReadGraph<Root>("Root", c.file);
        EXPECT_FALSE(read) << c.name;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
    }
}

TEST(Graph, AFileOfAnotherKindIsRejected) {
    const auto read = ReadGraph<Root>("Root", WriteGraph("Day", Day{}));
    ASSERT_FALSE(read);
    // The kind is compared before any field is read, otherwise the error would be about a missing
    // field.
    EXPECT_EQ(read.error, "holds a Day, not a Root");
}

// Types with the same kind name but other fields, to make well-formed files with wrong graphs.
struct TextForNumber {
    // Root reads this field first and as a number, so the text is the first thing it meets.
    std::string generation = "seven";
};
void to_graph(GraphWriter& w, const TextForNumber& x) {
    w.Version(1);
    w.Field("generation", x.generation);
}
[[maybe_unused]] void from_graph(GraphReader& r, TextForNumber& x) {
    r.Field("generation", x.generation);
}

// Stands in for a Day on disk, with the same field names but wider types, so that it can hold
// values a Day cannot.
struct Wide {
    int version = 1;
    double value = 0;
    std::int32_t colour = 0;
    bool whole = false; // write `value` as a whole number
};
void to_graph(GraphWriter& w, const Wide& x) {
    w.Version(x.version);
    // Written as a plain integer, so numbers outside the valid 0 to 2 can reach the enumeration
    // check.
    w.Field("colour", x.colour);
    // The static type passed to Field decides what is written. 3e9 goes out as a whole number
    // beyond the 32-bit maximum of 2147483647 and fails on range, while 1.5 goes out as a fraction
    // and fails on type.
    if (x.whole)
        w.Field("start", static_cast<std::int64_t>(x.value));
    else
        w.Field("start", x.value);
    w.Field("done", false);
}
[[maybe_unused]] void from_graph(GraphReader&, Wide&) {}

TEST(Graph, AWellFormedFileWithAWrongGraphIsRejectedWithThePlace) {
    struct Case {
        const char* name;
        std::string file;
        bool asDay; // read as a Day, else as a Root
        const char* reason;
    };
    // Each file is written under the kind it is read as, so the kind check passes and the fields
    // are what fails. The reasons start with the path to the faulty value, with "root" for the
    // outermost record.
    const Case cases[] = {
        {"text for a number", WriteGraph("Root", TextForNumber{}), false,
         "root.generation: expected a whole number"},
        {"missing field", WriteGraph("Root", Day{}), false, "root: missing field generation"},
        {"number too wide", WriteGraph("Day", Wide{1, 3e9, 0, true}), true,
         "root.start: whole number out of range"},
        {"number too small", WriteGraph("Day", Wide{1, -3e9, 0, true}), true,
         "root.start: whole number out of range"},
        {"fraction for a whole number", WriteGraph("Day", Wide{1, 1.5, 0}), true,
         "root.start: expected a whole number"},
        {"enumeration out of range", WriteGraph("Day", Wide{1, 0, 3}), true,
         "root.colour: enumeration value 3 out of range"},
        {"negative enumeration", WriteGraph("Day", Wide{1, 0, -1}), true, "enumeration value -1"},
        {"newer record", WriteGraph("Day", Wide{2, 0, 0}), true, "root: record version 2"},
        {"version zero", WriteGraph("Day", Wide{0, 0, 0}), true, "record version 0"},
    };
    for (const auto& c : cases) {
        // The two reads return different types, so only their error texts can meet in one
        // expression.
        const std::string error =
            c.asDay ? ReadGraph<Day>("Day", c.file).error : ReadGraph<Root>("Root", c.file).error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(Graph, BadReferencesAreRejected) {
    // {"kind": "Node", "root": {"@v": 1, "value": 1, "next": <next>}} with a hand-made next.
    auto nodeWithNext = [](const std::string& next) {
        // In CBOR 0xA2 opens a map of two pairs, 0xA3 one of three, and 0x64 a text of four bytes.
        // The "next" key comes last, so whatever item is appended becomes its value and completes
        // both maps.
        return FileAround(Cbor({0xA2, 0x64, 'k', 'i', 'n', 'd',  0x64, 'N', 'o', 'd',  'e',
                                0x64, 'r',  'o', 'o', 't', 0xA3, 0x62, '@', 'v', 0x01, 0x65,
                                'v',  'a',  'l', 'u', 'e', 0x01, 0x64, 'n', 'e', 'x',  't'}) +
                          next);
    };
    // This is {"@ref": 0}. No object with an id comes before it, so there is nothing to refer to.
    const std::string refTo0 = Cbor({0xA1, 0x64, '@', 'r', 'e', 'f', 0x00});
    // This is {"@id": 5, "@value": null}, and 5 is not the id the reader expects for the first
    // shared object it meets.
    const std::string idOf5 =
        Cbor({0xA2, 0x63, '@', 'i', 'd', 0x05, 0x66, '@', 'v', 'a', 'l', 'u', 'e', 0xF6});
    // This is {"x": 0}, a map with neither an id nor a reference.
    const std::string noMarker = Cbor({0xA1, 0x61, 'x', 0x00});
    for (const auto& [next, reason] : {std::pair{refTo0, "reference to an unknown object"},
                                       std::pair{idOf5, "without its expected id"},
                                       std::pair{noMarker, "without its expected id"}}) {
        const auto read = ReadGraph<Node>("Node", nodeWithNext(next));
        EXPECT_FALSE(read);
        EXPECT_NE(read.error.find(reason), std::string::npos) << read.error;
    }
    // A well-formed null next reads.
    EXPECT_TRUE(ReadGraph<Node>("Node", nodeWithNext(Cbor({0xF6}))));
}

// Written as a Root, but the node map refers to the entry's day list.
struct NodesThatAreDays {
    Entry entry{"e", std::make_shared<DayList>(), 1};
};
// Repeats the field names and order of Root, so that reading gets as far as the nodes without an
// earlier error. The entry comes first and makes its day list a known object.
void to_graph(GraphWriter& w, const NodesThatAreDays& x) {
    w.Version(1);
    w.Field("generation", 1);
    w.Field("entries", std::vector<Entry>{x.entry});
    w.Field("byName", std::map<std::string, Entry>{});
    w.Field("changes", std::map<float, Day>{});
    // The same pointer as in the entry, so it is written as a reference. The reference itself is
    // valid, but Root expects a Node there.
    w.Field("nodes", std::map<Colour, std::shared_ptr<DayList>>{{Colour::Red, x.entry.days}});
    w.Field("note", std::optional<std::string>{});
    w.Field("precise", 0.0);
    w.Field("hours", std::vector<std::int32_t>{});
}
[[maybe_unused]] void from_graph(GraphReader&, NodesThatAreDays&) {}

TEST(Graph, AReferenceToAnObjectOfAnotherTypeIsRejected) {
    const auto read = ReadGraph<Root>("Root", WriteGraph("Root", NodesThatAreDays{}));
    ASSERT_FALSE(read);
    // The path names the first pair of the map and, within it, item 1, which is the value beside
    // the key.
    EXPECT_EQ(read.error, "root.nodes[0][1]: reference to an object of another type");
}

TEST(Graph, NestingDeeperThanTheLimitIsRejectedWithoutRecursingIntoIt) {
    // 100000 nested one-item lists: a decoder that recursed into them would exhaust the stack.
    std::string deep =
        Cbor({0xA2, 0x64, 'k', 'i', 'n', 'd', 0x64, 'R', 'o', 'o', 't', 0x64, 'r', 'o', 'o', 't'});
    // 0x81 is an array of one item, and the null added next fills the innermost one. The CBOR is
    // thus complete, and depth is the one reason left to reject it.
    deep += std::string(100000, static_cast<char>(0x81));
    deep += Cbor({0xF6});
    const auto read = ReadGraph<Root>("Root", FileAround(deep));
    ASSERT_FALSE(read);
    EXPECT_NE(read.error.find("nested deeper"), std::string::npos) << read.error;
    // The dump takes its own way to a result and must hold the same limit.
    EXPECT_FALSE(DumpGraph(FileAround(deep)).valid);
}

TEST(Graph, PayloadsThatAreNotGraphsAreRejected) {
    struct Case {
        const char* name;
        std::string payload;
        const char* reason;
    };
    // The first case promises two pairs and ends inside the first key. The huge array declares
    // 2^63 - 1 items and brings none, so a decoder must not reserve memory on the strength of the
    // declared length. The tag is complete CBOR, but of a sort the format does not accept.
    const Case cases[] = {
        {"cut CBOR", Cbor({0xA2, 0x64, 'k', 'i'}), "cannot be decoded"},
        {"a bare number", Cbor({0x01}), "not an object graph"},
        {"no root", Cbor({0xA1, 0x64, 'k', 'i', 'n', 'd', 0x61, 'R'}), "not an object graph"},
        {"array of huge declared length",
         Cbor({0x9B, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "cannot be decoded"},
        {"a tag", Cbor({0xC1, 0x01}), "cannot be decoded"},
    };
    for (const auto& c : cases) {
        const auto read = ReadGraph<Root>("Root", FileAround(c.payload));
        EXPECT_FALSE(read) << c.name;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
    }
}

TEST(Graph, AnOptionalFieldOfALaterVersionMayBeAbsent) {
    struct V2 {
        std::int32_t start = 0;
        std::int32_t added = -1;
    };
    // A version 1 Day read by a reader that knows version 2 with an added field.
    struct Reader {
        // A function cannot be defined inside another, so a local struct carries it.
        static void Read(GraphReader& r, V2& v) {
            // The argument is the newest version this reader knows, and the result is the one
            // stored in the file, here 1. The branch below is therefore skipped and the default of
            // -1 stays.
            const int version = r.Version(2);
            r.Field("start", v.start);
            if (version >= 2)
                r.Field("added", v.added);
            // Asking for an absent field this way returns false, where Field would report an
            // error, and leaves the value alone.
            EXPECT_FALSE(r.OptionalField("added", v.added));
        }
    };
    // Takes the reading steps by hand: open with the expected kind, check the error, enter the
    // root, begin the record, and then read version and fields.
    GraphReader reader(WriteGraph("Day", Day{Colour::Blue, 75, true}), "Day");
    ASSERT_EQ(reader.Error(), "");
    reader.EnterRoot();
    reader.BeginRecord();
    V2 v;
    Reader::Read(reader, v);
    EXPECT_EQ(v.start, 75);
    EXPECT_EQ(v.added, -1);
}

} // namespace
