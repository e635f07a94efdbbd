#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace weekwise::engine {

// The object-graph serialiser of save and check-point files.
//
// A file is a 20-byte header (magic, format version, payload length, CRC-32 of the version,
// the length and the payload) followed by the payload: CBOR of {"kind": <root type>, "root":
// <graph>}. Each saved type writes and reads its own fields next to its definition, through a
// pair of free functions found by argument-dependent lookup:
//
//     void to_graph(engine::GraphWriter& w, const Foo& v) {
//         w.Version(1);
//         w.Field("a", v.a);
//         w.Field("days", v.days);      // any supported value, nested records included
//     }
//     void from_graph(engine::GraphReader& r, Foo& v) {
//         r.Version(1);                 // the newest version this build can read
//         r.Field("a", v.a);
//         r.Field("days", v.days);
//     }
//
// Values: bool, int32, int64, float, double, text, enumerations (as int32; an enumeration E
// declares its number of values with `constexpr int GraphEnumCount(E)` beside it, and a stored
// value outside 0..count-1 is rejected), std::vector, std::optional, std::map (text keys as a CBOR
// map, other keys as a list of [key, value] pairs), std::shared_ptr and records.
//
// Identity: an object held by std::shared_ptr and reached twice is written once and is one
// object again after reading, cycles included (the object is made and registered before its
// fields are read). Its first occurrence is {"@id": n, "@value": ...}, each later one {"@ref": n}.
// A type read through std::shared_ptr is made by its default constructor, or, when it has none,
// by `std::shared_ptr<T> GraphMake(T*)` declared beside it (the argument is a null tag).
//
// Reading never throws out and never crashes: a file that fails any check (magic, version,
// length, CRC, CBOR, nesting depth, a missing field or a value of the wrong kind, a bad
// reference, a record version newer than this build reads, or a from_graph that calls Fail)
// gives an error with the reason, and nothing of the half-read graph is kept.

class GraphWriter;
class GraphReader;

template <class T>
concept GraphRecord =
    !std::is_enum_v<T> && requires(GraphWriter & w, GraphReader& r, const T& c, T& m) {
    to_graph(w, c);
    from_graph(r, m);
};

template <class E>
concept GraphEnum = std::is_enum_v<E> && requires(E e) {
    { GraphEnumCount(e) } -> std::convertible_to<int>;
};

// Format facts, for the tests and the inspector.
inline constexpr std::size_t GraphHeaderSize = 20;
inline constexpr std::uint32_t GraphFormatVersion = 1;
inline constexpr int GraphMaxDepth = 200; // nesting of the payload; a deeper file is rejected

// Thrown by GraphReader::Fail inside a read; caught by ReadGraph, never beyond it.
struct GraphFailure {
    std::string reason;
};

class GraphWriter {
public:
    explicit GraphWriter(std::string_view kind);
    ~GraphWriter();
    GraphWriter(const GraphWriter&) = delete;
    GraphWriter& operator=(const GraphWriter&) = delete;

    // Inside to_graph: the record's version first, then its fields in their documented order.
    void Version(int version);
    template <class T> void Field(std::string_view name, const T& value) {
        Key(name);
        Write(value);
    }

    void Write(bool value);
    void Write(std::int32_t value);
    void Write(std::int64_t value);
    void Write(float value);
    void Write(double value);
    void Write(std::string_view value);
    void Write(const std::string& value) { Write(std::string_view(value)); }
    void Write(const char* value) { Write(std::string_view(value)); }

    template <class E>
    requires std::is_enum_v<E>
    void Write(E value) { Write(static_cast<std::int32_t>(value)); }

    template <class T> void Write(const std::vector<T>& list) {
        BeginList();
        for (const auto& item : list)
            Write(item);
        End();
    }

    template <class T> void Write(const std::optional<T>& value) {
        if (value)
            Write(*value);
        else
            WriteNull();
    }

    template <class K, class V, class C, class A> void Write(const std::map<K, V, C, A>& map) {
        if constexpr (std::is_convertible_v<const K&, std::string_view>) {
            BeginMap();
            for (const auto& [key, value] : map) {
                Key(key);
                Write(value);
            }
        } else {
            BeginList();
            for (const auto& [key, value] : map) {
                BeginList();
                Write(key);
                Write(value);
                End();
            }
        }
        End();
    }

    template <class T> void Write(const std::shared_ptr<T>& object) {
        if (!object) {
            WriteNull();
            return;
        }
        if (BeginShared(object.get(), typeid(std::remove_cv_t<T>))) {
            Write(*object);
            End();
        }
    }

    template <GraphRecord T> void Write(const T& record) {
        BeginRecord();
        to_graph(*this, record);
        End();
    }

    // The file: header and payload. Call once, after writing the root.
    std::string Finish();

    // Building blocks of the templates above.
    void Key(std::string_view name);
    void WriteNull();
    void BeginRecord();
    void BeginList();
    void BeginMap();
    void End();
    // False when the object was written before: a reference has been written instead.
    bool BeginShared(const void* address, std::type_index type);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class GraphReader {
public:
    // Checks the header and decodes the payload. On failure Error() says why and every read
    // fails at once.
    GraphReader(std::string_view bytes, std::string_view kind);
    ~GraphReader();
    GraphReader(const GraphReader&) = delete;
    GraphReader& operator=(const GraphReader&) = delete;

    const std::string& Error() const;

    // Inside from_graph: the stored version, which must be from 1 to `newest`.
    int Version(int newest);
    template <class T> void Field(std::string_view name, T& out) {
        EnterField(name);
        Read(out);
        Leave();
    }
    // A field a later version added: false (and `out` untouched) when the record lacks it.
    template <class T> bool OptionalField(std::string_view name, T& out) {
        if (!HasField(name))
            return false;
        Field(name, out);
        return true;
    }
    [[noreturn]] void Fail(std::string_view why) const;

    void Read(bool& out);
    void Read(std::int32_t& out);
    void Read(std::int64_t& out);
    void Read(float& out);
    void Read(double& out);
    void Read(std::string& out);

    template <class E>
    requires std::is_enum_v<E>
    void Read(E& out) {
        static_assert(GraphEnum<E>, "declare `constexpr int GraphEnumCount(E)` beside the enum");
        std::int32_t value = 0;
        Read(value);
        if (value < 0 || value >= GraphEnumCount(E{}))
            Fail("enumeration value " + std::to_string(value) + " out of range");
        out = static_cast<E>(value);
    }

    template <class T> void Read(std::vector<T>& out) {
        const std::size_t count = BeginList();
        out.clear();
        out.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            EnterItem(i);
            T item{};
            Read(item);
            out.push_back(std::move(item));
            Leave();
        }
    }

    template <class T> void Read(std::optional<T>& out) {
        if (IsNull()) {
            out.reset();
            return;
        }
        T value{};
        Read(value);
        out = std::move(value);
    }

    template <class K, class V, class C, class A> void Read(std::map<K, V, C, A>& out) {
        out.clear();
        if constexpr (std::is_convertible_v<const K&, std::string_view>) {
            const std::size_t count = BeginMap();
            for (std::size_t i = 0; i < count; ++i) {
                const std::string_view key = EnterMember(i);
                V value{};
                Read(value);
                out.emplace(K(key), std::move(value));
                Leave();
            }
            EndMap();
        } else {
            const std::size_t count = BeginList();
            for (std::size_t i = 0; i < count; ++i) {
                EnterItem(i);
                if (BeginList() != 2)
                    Fail("expected a [key, value] pair");
                K key{};
                V value{};
                EnterItem(0);
                Read(key);
                Leave();
                EnterItem(1);
                Read(value);
                Leave();
                if constexpr (std::is_floating_point_v<K>)
                    if (key != key)
                        Fail("not a number as a key");
                if (!out.emplace(std::move(key), std::move(value)).second)
                    Fail("duplicate key");
                Leave();
            }
        }
    }

    template <class T> void Read(std::shared_ptr<T>& out) {
        using U = std::remove_cv_t<T>;
        if (IsNull()) {
            out.reset();
            return;
        }
        std::shared_ptr<void> known;
        if (!BeginShared(typeid(U), known)) {
            out = std::static_pointer_cast<T>(known);
            return;
        }
        std::shared_ptr<U> made;
        if constexpr (std::is_default_constructible_v<U>)
            made = std::make_shared<U>();
        else
            made = GraphMake(static_cast<U*>(nullptr));
        if (!made)
            Fail("cannot make the object");
        Register(made, typeid(U));
        Read(*made);
        Leave();
        out = std::move(made);
    }

    template <GraphRecord T> void Read(T& record) {
        BeginRecord();
        from_graph(*this, record);
    }

    // Building blocks of the templates above. Enter... moves to a child, Leave goes back.
    bool IsNull() const;
    bool HasField(std::string_view name) const;
    void EnterField(std::string_view name);
    void EnterItem(std::size_t index);
    // The members of the map begun last, in order (index 0, 1, ...); gives the key.
    std::string_view EnterMember(std::size_t index);
    void Leave();
    void BeginRecord();
    std::size_t BeginList();
    std::size_t BeginMap();
    void EndMap();
    // True for a first occurrence (now inside its value; Register, read, Leave); false for a
    // reference, with the known object in `known`.
    bool BeginShared(std::type_index type, std::shared_ptr<void>& known);
    void Register(std::shared_ptr<void> object, std::type_index type);
    // Moves to the root value; used by ReadGraph.
    void EnterRoot();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

template <class T> struct GraphResult {
    std::optional<T> value;
    std::string error; // why not, for the log
    explicit operator bool() const { return value.has_value(); }
};

// The whole file of a graph whose root is `root`, `kind` naming the root's type.
template <class T> std::string WriteGraph(std::string_view kind, const T& root) {
    GraphWriter writer(kind);
    writer.Write(root);
    return writer.Finish();
}

// Reads a file written by WriteGraph with the same kind into `root`, which the caller made (so
// a worker thread need not construct it); the error, or empty. After an error `root` holds a
// half-read graph and must be thrown away.
template <class T>
std::string ReadGraphInto(std::string_view kind, std::string_view bytes, T& root) {
    GraphReader reader(bytes, kind);
    if (!reader.Error().empty())
        return reader.Error();
    try {
        reader.EnterRoot();
        reader.Read(root);
    } catch (const GraphFailure& failure) {
        return failure.reason.empty() ? "unreadable graph" : failure.reason;
    } catch (const std::exception& e) {
        return std::string("cannot read the graph: ") + e.what();
    }
    return {};
}

// Reads a file written by WriteGraph with the same kind.
template <class T> GraphResult<T> ReadGraph(std::string_view kind, std::string_view bytes) {
    GraphResult<T> result;
    T root{};
    result.error = ReadGraphInto(kind, bytes, root);
    if (result.error.empty())
        result.value = std::move(root);
    return result;
}

// What a file holds, for people: whether its header and payload check out (and why not), the
// root's kind and the whole payload as indented JSON in written order. The JSON is given
// whenever the payload decodes, even when a check failed, so a damaged file can still be read.
struct GraphDump {
    bool valid = false;
    std::string reason;
    std::uint32_t formatVersion = 0;
    std::size_t payloadLength = 0;
    std::string kind;
    std::string json; // empty when the payload does not decode
};
GraphDump DumpGraph(std::string_view bytes);

} // namespace weekwise::engine
