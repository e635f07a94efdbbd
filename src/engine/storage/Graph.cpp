/*
 * Stores an object graph as a checked binary file and reads it back. GraphWriter builds a JSON
 * document of "kind" and "root" through a stack of open containers, and Finish encodes it as CBOR
 * behind a header of magic, version, length and CRC. GraphReader checks the header, decodes the
 * payload and then walks the document with a stack of its own, throwing GraphFailure with the path
 * to the faulty value. Objects met more than once are written once with "@id" and afterwards as
 * "@ref", so writer and reader must meet them in the same order. DumpGraph uses the same checks
 * but still shows what it can of a damaged file.
 */
#include "engine/storage/Graph.h"

#include "engine/storage/Crc32.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

namespace weekwise::engine {

namespace {

using Json = nlohmann::json;                // reading: members looked up by name
using OrderedJson = nlohmann::ordered_json; // writing and dumping: fields in written order

constexpr char Magic[8] = {'W', 'W', 'G', 'R', 'A', 'P', 'H', '\x1a'};

// Misuse of the writer is a fault of our code, not of a file.
void Expect(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "GraphWriter misuse: %s\n", what);
        std::abort();
    }
}

// Writes the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// The inverse of PutU32; the caller makes sure that four bytes exist from `at`. The cast through
// unsigned char matters for bytes of 0x80 and above, which a signed char would extend with ones
// over the higher bytes.
std::uint32_t GetU32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

// The CBOR decoder recurses once per level of nesting; this first pass refuses a payload that
// would take it (or our reader) too deep before any DOM is built.
template <class J> struct DepthCheck {
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    int depth = 0;
    // Tells a stop for depth from a broken payload, since sax_parse returns false for both.
    bool tooDeep = false;

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(number_integer_t) { return true; }
    bool number_unsigned(number_unsigned_t) { return true; }
    bool number_float(number_float_t, const string_t&) { return true; }
    bool string(string_t&) { return true; }
    bool binary(binary_t&) { return true; }
    bool key(string_t&) { return true; }
    bool start_object(std::size_t) { return Deeper(); }
    bool end_object() { return --depth, true; }
    bool start_array(std::size_t) { return Deeper(); }
    bool end_array() { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

    bool Deeper() {
        if (++depth > GraphMaxDepth)
            tooDeep = true;
        return !tooDeep;
    }
};

struct Payload {
    std::string error;
    std::uint32_t version = 0;
    std::string_view bytes;
};

// The header checks, in the order a damaged file most likely fails them.
Payload CheckHeader(std::string_view file) {
    Payload p;
    // This comes first because the reads at offsets 8, 12 and 16 need a full header.
    // GraphHeaderSize has to match the 20 bytes that Finish writes ahead of the payload: 8 of
    // magic and three numbers of 4.
    if (file.size() < GraphHeaderSize) {
        p.error = "too short for a save file (" + std::to_string(file.size()) + " bytes)";
        return p;
    }
    if (std::memcmp(file.data(), Magic, sizeof Magic) != 0) {
        p.error = "not a save file (wrong magic)";
        return p;
    }
    p.version = GetU32(file, 8);
    const std::uint32_t length = GetU32(file, 12);
    const std::uint32_t crc = GetU32(file, 16);
    if (p.version != GraphFormatVersion) {
        p.error = "unknown format version " + std::to_string(p.version);
        return p;
    }
    const std::size_t actual = file.size() - GraphHeaderSize;
    // The payload must fill the rest of the file exactly. A header saying 100 with 80 bytes
    // present is reported as truncated; extra bytes at the end are refused too, without that word.
    if (length != actual) {
        p.error = "payload is " + std::to_string(actual) + " bytes but the header says " +
                  std::to_string(length) + (actual < length ? " (truncated)" : "");
        return p;
    }
    p.bytes = file.substr(GraphHeaderSize);
    // The checksum runs over the version and length (8 bytes from offset 8) and continues over the
    // payload. Finish computes it in the same order, and any change must be made in both places.
    if (Crc32(p.bytes, Crc32(file.substr(8, 8))) != crc) {
        p.error = "CRC mismatch (the file is damaged)";
        return p;
    }
    return p;
}

// Decodes in two passes, first for depth alone and then into a document. Both are strict, so bytes
// left over after the CBOR value are an error. GraphReader takes the lookup type for J, DumpGraph
// the ordered one.
template <class J> std::optional<J> DecodeCbor(std::string_view bytes, std::string& error) {
    DepthCheck<J> depth;
    const bool parsed = J::sax_parse(bytes.begin(), bytes.end(), &depth,
                                     nlohmann::json::input_format_t::cbor, true);
    if (depth.tooDeep) {
        error = "nested deeper than " + std::to_string(GraphMaxDepth) + " levels";
        return std::nullopt;
    }
    if (!parsed) {
        error = "the CBOR payload cannot be decoded";
        return std::nullopt;
    }
    J document = J::from_cbor(bytes.begin(), bytes.end(), true, false);
    if (document.is_discarded()) {
        error = "the CBOR payload cannot be decoded";
        return std::nullopt;
    }
    // Callers index "kind" and "root" without further tests, so both are settled here. contains
    // comes before the index because operator[] on a missing name would insert a null.
    if (!document.is_object() || !document.contains("kind") || !document["kind"].is_string() ||
        !document.contains("root")) {
        error = "the payload is not an object graph";
        return std::nullopt;
    }
    return document;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writer

struct GraphWriter::Impl {
    OrderedJson document = OrderedJson::object();
    // The open containers, outermost first, starting with the document. The pointers stay valid
    // because only the top container receives elements: its parents do not grow, and so do not
    // move it, until it is popped.
    std::vector<OrderedJson*> stack;
    std::string key;
    // True between Key and the value that uses the name. Records and maps demand it, lists do
    // without.
    bool hasKey = false;
    bool finished = false;
    std::map<std::pair<const void*, std::type_index>, int> ids;

    // The single place where values enter the document: appended to a list, or stored under the
    // pending key, which is then used up. A name repeated in one container overwrites the earlier
    // value. The returned pointer holds until the container gets its next element, so Open pushes
    // it at once.
    OrderedJson* Put(OrderedJson value) {
        Expect(!stack.empty(), "a value after the root was closed");
        OrderedJson& top = *stack.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        Expect(hasKey, "a value inside a record or map without a field name");
        hasKey = false;
        OrderedJson& slot = top[key];
        slot = std::move(value);
        return &slot;
    }

    void Open(OrderedJson container) { stack.push_back(Put(std::move(container))); }
};

// Leaves the key "root" pending, so the first value or Begin call of the caller becomes the root.
GraphWriter::GraphWriter(std::string_view kind) : impl_(std::make_unique<Impl>()) {
    impl_->document["kind"] = std::string(kind);
    impl_->stack.push_back(&impl_->document);
    Key("root");
}

GraphWriter::~GraphWriter() = default;

void GraphWriter::Version(int version) {
    Key("@v");
    Write(static_cast<std::int32_t>(version));
}

void GraphWriter::Write(bool value) {
    impl_->Put(value);
}
void GraphWriter::Write(std::int32_t value) {
    impl_->Put(value);
}
void GraphWriter::Write(std::int64_t value) {
    impl_->Put(value);
}
// Widening to double is exact, so the narrowing in Read(float&) gives the same number back.
void GraphWriter::Write(float value) {
    impl_->Put(static_cast<double>(value));
}
void GraphWriter::Write(double value) {
    impl_->Put(value);
}
void GraphWriter::Write(std::string_view value) {
    impl_->Put(std::string(value));
}
void GraphWriter::WriteNull() {
    impl_->Put(nullptr);
}

void GraphWriter::Key(std::string_view name) {
    Expect(!impl_->stack.empty() && impl_->stack.back()->is_object(),
           "a field name outside a record or map");
    Expect(!impl_->hasKey, "two field names in a row");
    impl_->key.assign(name);
    impl_->hasKey = true;
}

void GraphWriter::BeginRecord() {
    impl_->Open(OrderedJson::object());
}
void GraphWriter::BeginList() {
    impl_->Open(OrderedJson::array());
}
void GraphWriter::BeginMap() {
    impl_->Open(OrderedJson::object());
}

// The size must exceed 1 because the bottom entry is the document itself, which is not the
// caller's to close.
void GraphWriter::End() {
    Expect(impl_->stack.size() > 1, "End without a matching Begin");
    Expect(!impl_->hasKey, "a field name without a value");
    impl_->stack.pop_back();
}

// On true, the caller writes the value and then calls End once more to close the marker, after any
// End of the value itself. On false, the reference is complete and nothing is open. Objects must
// stay alive until Finish: a new object of the same type at a freed address would be taken for the
// old one.
bool GraphWriter::BeginShared(const void* address, std::type_index type) {
    // Numbers follow the first meeting: 0, 1, 2. The type is part of the key because an object and
    // its first member can share an address. The id is taken before the value is written, so an
    // object that leads back to itself ends in a reference instead of endless recursion.
    const auto [at, added] =
        impl_->ids.emplace(std::make_pair(address, type), static_cast<int>(impl_->ids.size()));
    OrderedJson marker = OrderedJson::object();
    if (!added) {
        marker["@ref"] = at->second;
        impl_->Put(std::move(marker));
        return false;
    }
    marker["@id"] = at->second;
    impl_->Open(std::move(marker));
    Key("@value");
    return true;
}

std::string GraphWriter::Finish() {
    Expect(!impl_->finished, "Finish called twice");
    // A stack of one means that every Begin was closed, and no pending key means that "root"
    // received its value.
    Expect(impl_->stack.size() == 1 && !impl_->hasKey, "Finish before the root was written");
    impl_->finished = true;
    const std::vector<std::uint8_t> cbor = OrderedJson::to_cbor(impl_->document);
    const std::string_view payload(reinterpret_cast<const char*>(cbor.data()), cbor.size());

    std::string file(Magic, sizeof Magic);
    PutU32(file, GraphFormatVersion);
    PutU32(file, static_cast<std::uint32_t>(payload.size()));
    // At this point the file holds magic, version and length, so the 8 bytes from offset 8 are the
    // two numbers the checksum covers.
    const std::uint32_t crc = Crc32(payload, Crc32(std::string_view(file).substr(8, 8)));
    PutU32(file, crc);
    file.append(payload);
    return file;
}

// ---------------------------------------------------------------------------------------------
// Reader

struct GraphReader::Impl {
    // One step of the walk. The name is a view of the caller's text or of a key in the document,
    // so text passed to EnterField must live until the matching Leave.
    struct Frame {
        const Json* node;
        std::string_view name;     // field or key; empty for a list item
        std::ptrdiff_t index = -1; // list item
    };
    // Remembers the place in a map so that EnterMember need not walk from the start for each
    // index.
    struct MapCursor {
        const Json* node;
        Json::const_iterator at;
        std::size_t next = 0;
    };

    std::string error;
    Json document;
    std::vector<Frame> stack;
    // A stack because maps nest: the last entry belongs to the innermost open map.
    std::vector<MapCursor> maps;
    // Shared objects in id order, so a position in this vector is the id that "@ref" names.
    std::vector<std::pair<std::shared_ptr<void>, std::type_index>> objects;

    const Json& Node() const { return *stack.back().node; }

    // Builds the location for error messages. Frames "root", "items", item 3 and "name" give
    // "root.items[3].name". Names starting with '@' belong to the format, not to the caller's
    // data, and are left out.
    std::string Path() const {
        std::string path;
        for (const auto& frame : stack) {
            if (frame.index >= 0) {
                path += "[" + std::to_string(frame.index) + "]";
            } else if (!frame.name.empty() && frame.name.front() != '@') {
                if (!path.empty())
                    path += ".";
                path += frame.name;
            }
        }
        return path;
    }
};

// Does not throw for a bad file: the reason is kept for Error(), and EnterRoot throws it if the
// caller goes on regardless.
GraphReader::GraphReader(std::string_view bytes, std::string_view kind)
    : impl_(std::make_unique<Impl>()) {
    Payload payload = CheckHeader(bytes);
    if (!payload.error.empty()) {
        impl_->error = std::move(payload.error);
        return;
    }
    auto document = DecodeCbor<Json>(payload.bytes, impl_->error);
    if (!document)
        return;
    impl_->document = std::move(*document);
    const auto& stored = impl_->document["kind"].get_ref<const std::string&>();
    if (stored != kind) {
        impl_->error = "holds a " + stored + ", not a " + std::string(kind);
        return;
    }
}

GraphReader::~GraphReader() = default;

const std::string& GraphReader::Error() const {
    return impl_->error;
}

void GraphReader::Fail(std::string_view why) const {
    const std::string path = impl_->Path();
    throw GraphFailure{(path.empty() ? std::string() : path + ": ") + std::string(why)};
}

// Must come before any other step of the walk, since Node() takes the last frame of the stack.
// Clearing also drops frames that a thrown failure left behind.
void GraphReader::EnterRoot() {
    if (!impl_->error.empty())
        throw GraphFailure{impl_->error};
    impl_->stack.clear();
    impl_->stack.push_back({&impl_->document["root"], "root"});
}

// With newest 3, versions 1 to 3 pass, while 0 and 4 fail.
int GraphReader::Version(int newest) {
    std::int32_t version = 0;
    Field("@v", version);
    if (version < 1 || version > newest)
        Fail("record version " + std::to_string(version) + " is not one this build reads (1 to " +
             std::to_string(newest) + ")");
    return version;
}

bool GraphReader::IsNull() const {
    return impl_->Node().is_null();
}

// A field that is present but null counts as there. A node that is no object gives false instead
// of failing.
bool GraphReader::HasField(std::string_view name) const {
    const Json& node = impl_->Node();
    return node.is_object() && node.find(name) != node.end();
}

void GraphReader::EnterField(std::string_view name) {
    const Json& node = impl_->Node();
    if (!node.is_object())
        Fail("expected a record");
    const auto it = node.find(name);
    if (it == node.end())
        Fail("missing field " + std::string(name));
    impl_->stack.push_back({&*it, name});
}

void GraphReader::EnterItem(std::size_t index) {
    const Json& node = impl_->Node();
    if (!node.is_array() || index >= node.size())
        Fail("list item " + std::to_string(index) + " missing");
    impl_->stack.push_back({&node[index], {}, static_cast<std::ptrdiff_t>(index)});
}

// Indexes must run 0, 1, 2 and so on, with a Leave after each member. The document keeps its keys
// sorted, so members arrive in key order and not in the order they were written.
std::string_view GraphReader::EnterMember(std::size_t index) {
    if (impl_->maps.empty())
        Fail("map member without a map");
    auto& cursor = impl_->maps.back();
    if (index != cursor.next || cursor.at == cursor.node->end())
        Fail("map members out of order");
    const std::string_view key = cursor.at.key();
    impl_->stack.push_back({&cursor.at.value(), key});
    ++cursor.at;
    ++cursor.next;
    return key;
}

void GraphReader::Leave() {
    impl_->stack.pop_back();
}

void GraphReader::BeginRecord() {
    if (!impl_->Node().is_object())
        Fail("expected a record");
}

std::size_t GraphReader::BeginList() {
    if (!impl_->Node().is_array())
        Fail("expected a list");
    return impl_->Node().size();
}

// Opens a cursor but no frame, so it is paired with EndMap and not with Leave. An inner map must
// be ended before the outer one continues, as EnterMember uses the last cursor.
std::size_t GraphReader::BeginMap() {
    const Json& node = impl_->Node();
    if (!node.is_object())
        Fail("expected a map");
    impl_->maps.push_back({&node, node.begin(), 0});
    return node.size();
}

void GraphReader::EndMap() {
    impl_->maps.pop_back();
}

// On true, the reader stands inside "@value": the caller creates the object, registers it, reads
// it and calls Leave. On false, `known` holds the earlier object and no frame was entered, so no
// Leave is due.
bool GraphReader::BeginShared(std::type_index type, std::shared_ptr<void>& known) {
    const Json& node = impl_->Node();
    if (!node.is_object())
        Fail("expected a shared object");
    if (const auto ref = node.find("@ref"); ref != node.end()) {
        // With two objects registered, references 0 and 1 are valid. A reference can point only to
        // an object already met, not to a later one.
        if (!ref->is_number_integer() || ref->get<std::int64_t>() < 0 ||
            ref->get<std::int64_t>() >= static_cast<std::int64_t>(impl_->objects.size()))
            Fail("reference to an unknown object");
        const auto& [object, storedType] = impl_->objects[ref->get<std::size_t>()];
        // The pointer is held as void, so this comparison is what keeps a caller from treating it
        // as a type it is not.
        if (storedType != type)
            Fail("reference to an object of another type");
        known = object;
        return false;
    }
    const auto id = node.find("@id");
    // The id must equal the number of objects registered so far, which repeats the writer's
    // numbering.
    if (id == node.end() || !id->is_number_integer() ||
        id->get<std::int64_t>() != static_cast<std::int64_t>(impl_->objects.size()))
        Fail("shared object without its expected id");
    EnterField("@value");
    return true;
}

// Call this before reading what the object contains. If object 0 holds object 1 and is not yet
// registered, the count is still 0 when id 1 turns up, and BeginShared fails. References back to
// the object also need it in place.
void GraphReader::Register(std::shared_ptr<void> object, std::type_index type) {
    impl_->objects.emplace_back(std::move(object), type);
}

void GraphReader::Read(bool& out) {
    if (!impl_->Node().is_boolean())
        Fail("expected true or false");
    out = impl_->Node().get<bool>();
}

void GraphReader::Read(std::int64_t& out) {
    const Json& node = impl_->Node();
    // The unsigned case comes first because is_number_integer is true for it as well, and a value
    // above the signed maximum would change its meaning in the conversion. Numbers stored as
    // floating point are refused, even 3.0.
    if (node.is_number_unsigned()) {
        const auto v = node.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            Fail("whole number out of range");
        out = static_cast<std::int64_t>(v);
        return;
    }
    if (!node.is_number_integer())
        Fail("expected a whole number");
    out = node.get<std::int64_t>();
}

// Reads into 64 bits first so that the range can be tested: 2147483647 passes, 2147483648 fails,
// and `out` is then left as it was.
void GraphReader::Read(std::int32_t& out) {
    std::int64_t v = 0;
    Read(v);
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        Fail("whole number out of range");
    out = static_cast<std::int32_t>(v);
}

// Accepts whole numbers too, as is_number covers each numeric kind.
void GraphReader::Read(double& out) {
    if (!impl_->Node().is_number())
        Fail("expected a number");
    out = impl_->Node().get<double>();
}

void GraphReader::Read(float& out) {
    double v = 0;
    Read(v);
    // A finite value such as 1e39 does not fit a float and is refused. Infinity and NaN have float
    // forms and pass through.
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX)
        Fail("number out of range");
    out = static_cast<float>(v);
}

void GraphReader::Read(std::string& out) {
    if (!impl_->Node().is_string())
        Fail("expected a text");
    out = impl_->Node().get_ref<const std::string&>();
}

// ---------------------------------------------------------------------------------------------
// Dump

GraphDump DumpGraph(std::string_view bytes) {
    GraphDump dump;
    // Taken before the checks, so the dump shows version and length even for a file that
    // CheckHeader turns down.
    if (bytes.size() >= GraphHeaderSize && std::memcmp(bytes.data(), Magic, sizeof Magic) == 0) {
        dump.formatVersion = GetU32(bytes, 8);
        dump.payloadLength = GetU32(bytes, 12);
    }
    Payload payload = CheckHeader(bytes);
    dump.reason = payload.error;
    // A damaged payload is still shown when it decodes, so a bug report can be read.
    const std::string_view cbor =
        !payload.bytes.empty() ? payload.bytes
        : bytes.size() > GraphHeaderSize && std::memcmp(bytes.data(), Magic, sizeof Magic) == 0
            ? bytes.substr(GraphHeaderSize)
            : std::string_view();
    std::string decodeError;
    // Decoded into the ordered type, so the dump lists fields in the order they were written.
    auto document = DecodeCbor<OrderedJson>(cbor, decodeError);
    if (document) {
        dump.kind = (*document)["kind"].get<std::string>();
        dump.json = document->dump(2, ' ', false, OrderedJson::error_handler_t::replace);
    }
    // A header fault takes precedence over a decoding fault. A file with a wrong CRC can therefore
    // have its JSON filled in while `valid` is false and `reason` names the CRC.
    if (dump.reason.empty())
        dump.reason = decodeError;
    dump.valid = dump.reason.empty();
    return dump;
}

} // namespace weekwise::engine
