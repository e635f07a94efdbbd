// map: the content set drawn as a graph. Places and their choices, the dialogs and actions
// behind them, calls, messages, offers and events, and the world states that tie them (who sets,
// who reads), clustered by place and laid out by Graphviz.

#include "Commands.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/content/ContentCheck.h"
#include "game/content/ContentStore.h"
#include "game/content/Holders.h"
#include "game/content/Record.h"
#include "game/context/GameContext.h"

#include <algorithm>
#include <fstream>
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace weekwise::lint {

namespace fs = std::filesystem;

// Turns a content folder into an SVG picture or an HTML page. RunMap reads the command line and
// opens a game context, Build checks the documents, loads those that can be loaded and fills a
// Graph with named nodes and edges, Render hands the Graph to Graphviz, and Page wraps the SVG
// when HTML is asked for. The Graph owns its text and keeps no pointer to a record, so drawing can
// start after the context and its temporary folder are gone. Errors in the content are carried
// along in the Graph and shown in the drawing; they do not stop it.
const std::string_view MapUsage =
    "usage: weekwise-lint map FOLDER -o FILE.svg|FILE.html [--hits FILE...]\n"
    "  Draws every record of the content folder as a node (with its file and line), the\n"
    "  references between records as arrows, and the world states each record sets (green)\n"
    "  or reads (blue, dashed). With --hits, the actions, dialogs, calls, messages and events\n"
    "  that no run reached are grey. The HTML page pans (drag), zooms (wheel) and searches.\n"
    "  A set with errors is drawn as far as it loads, with its errors listed; the exit code\n"
    "  is then 1.\n";

namespace {

// The pointers lead to string literals, so a Style can be copied freely and outlives the content
// store.
struct Style {
    const char* shape;
    const char* fill;
    const char* caption; // the legend's name for the kind
};

// Colours from the game's palette, light enough to keep black text readable.
Style StyleOf(std::string_view kind) {
    if (kind == "PlaceData")
        return {"house", "#f6d186", "place"};
    if (kind == "ChoiceData")
        return {"ellipse", "#fff3c4", "choice"};
    if (kind == "ChoiceDialogData")
        return {"box", "#cfe3f7", "dialog"};
    // These three kinds look alike in the drawing; the node's tooltip still names the exact kind.
    if (kind == "ActionData" || kind == "RandomAction" || kind == "ActionFallThrough")
        return {"box", "#d5efd0", "action"};
    if (kind == "PhoneCallData")
        return {"cds", "#f7d0d8", "call"};
    if (kind == "TextMessageData")
        return {"cds", "#f3e0f7", "message"};
    if (kind == "EventData")
        return {"octagon", "#fbd9bf", "event"};
    if (kind == "PreActionScheduleEvent")
        return {"component", "#f9e6a8", "offer"};
    if (kind == "ScheduledEvent")
        return {"tab", "#e6dcc8", "calendar event"};
    // A kind not named above is still drawn, in this neutral style.
    return {"folder", "#e4e4e4", "other"};
}

// Written by hand: a change to the shapes and colours in StyleOf, or to the edge colours in
// Render, needs the same change here.
constexpr const char* Legend =
    "house: place   ellipse: choice   blue box: dialog   green box: action   pink: call, "
    "message   octagon: event   offer, calendar event   note: world state   "
    "green arrow: sets   blue dashed: reads";

constexpr const char* GreyFill = "#f0f0f0";
constexpr const char* GreyText = "#a0a0a0";

// Lengths are counted in bytes and the mark is part of the limit: "Bedroom" cut to 5 gives
// "Bedr~". The limit must be at least 1, since 0 would make the subtraction wrap around.
std::string Shorten(std::string_view text, std::size_t most) {
    if (text.size() <= most)
        return std::string(text);
    return std::string(text.substr(0, most - 1)) + "~";
}

// The result holds at least one part, even for an empty path, and ClusterOf relies on that when it
// reads the first part without a test. "Actions/Bedroom/Nap" gives three parts.
std::vector<std::string> Segments(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The comparison includes the end of the text, so an empty path or a slash at the end still
    // yields a last, empty part.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        parts.emplace_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                               : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

// A record's place is the folder segment that names a place ("Actions/Bedroom/Nap"); the rest
// gather by their top folder, with the travel and call conversations kept together.
std::string ClusterOf(std::string_view path, const std::set<std::string>& places) {
    // The tests run from the most specific to the least. "Places/Bedroom" goes to "Bedroom", and
    // so does "Actions/Bedroom/Nap" if a place has that name. "Actions/Nap" has only two parts, so
    // its second part is not looked up and it goes to "Actions". A path without a slash that
    // matches no test goes to "Other".
    const auto parts = Segments(path);
    if (parts.size() >= 2 && parts[0] == "Places")
        return parts[1];
    if (parts.size() >= 3 && (places.count(parts[1]) || parts[1] == "Travel" ||
                              parts[1] == "Calls"))
        return parts[1];
    if (parts[0] == "Calls" || parts[0] == "Messages" || parts[0] == "Phone")
        return "Calls";
    if (parts[0] == "ConsequenceEvents")
        return "Events";
    return parts.size() > 1 ? parts[0] : "Other";
}

// Every record a record refers to, through references, lists and embedded records (buttons,
// schedule days, consequences, pairs), and the TriggerName a scheduled event watches.
class Links final : public content::FieldVisitor {
public:
    explicit Links(content::ContentStore& store) : store_(store) {}

    // A set, so a record that is referred to from several fields still gets one arrow.
    std::set<std::string> targets;
    std::string triggerName;

    // Fields arrive as writable references, but this visitor only reads them. Text fields are told
    // apart by name alone; those with other names are passed over.
    void Text(std::string_view name, std::string& value) override {
        if (name == "TriggerName")
            triggerName = value;
    }
    void Flag(std::string_view, bool&) override {}
    void Number(std::string_view, float&) override {}
    void Integer(std::string_view, std::int32_t&) override {}
    // Expressions give no targets here. The states they use reach the graph through the state uses
    // that Build takes from the content check.
    void Expr(std::string_view, content::ExprPtr&, content::ExprUse) override {}
    void Enum(std::string_view, const content::EnumField&) override {}
    void Ref(std::string_view, const content::RefField& field) override { Add(field.get()); }
    // A list of references adds each record. A list of embedded elements sends this same visitor
    // into each element, so references nested in them land in the same set of targets.
    void List(std::string_view, const content::ListField& field) override {
        for (std::size_t i = 0; i < field.size(); ++i) {
            if (field.reference)
                Add(field.reference(i).get());
            else if (field.element)
                field.element(i, *this);
        }
    }
    // The field holds a position in a holder's list instead of a reference. An id of 3 adds the
    // fourth entry; a negative id, a position past the end or a holder that is not in the store
    // adds nothing.
    void HolderId(std::string_view, std::int32_t& id, content::HolderKind holder) override {
        if (id < 0)
            return;
        // The negative test has to come first: -1 would turn into a huge unsigned number here.
        const auto index = static_cast<std::size_t>(id);
        if (holder == content::HolderKind::Events) {
            auto events = store_.Get<content::EventHolder>("DataAccessors/EventHolder");
            if (events && index < events->allEventData.size())
                Add(events->allEventData[index]);
        } else {
            auto actions = store_.Get<content::ActionHolder>("DataAccessors/ActionHolder");
            if (actions && index < actions->allActionData.size())
                Add(actions->allActionData[index]);
        }
    }

private:
    // Nodes are named by record path, so a record without a path cannot be the end of an arrow.
    void Add(const std::shared_ptr<content::Record>& record) {
        if (record && !record->Path().empty())
            targets.insert(record->Path());
    }
    content::ContentStore& store_;
};

// The label is what the drawing shows; the tooltip keeps the full path and is also searched by the
// HTML page. A node with an empty cluster is drawn outside the boxes.
struct Node {
    std::string label;
    std::string tooltip;
    std::string cluster;
    Style style;
    bool grey = false;
};

// The kind also settles the direction: Refers runs from record to record, Sets from a record to a
// state, Reads from a state to the record that reads it.
enum class EdgeKind { Refers, Sets, Reads };

struct Graph {
    std::map<std::string, Node> nodes; // by node name: a record's path, or "flag:<state>"
    // Being a set, it keeps one edge for a record that uses the same state in the same way several
    // times.
    std::set<std::tuple<std::string, std::string, EdgeKind>> edges;
    std::vector<std::string> errors;
    // State nodes are not counted as records, so this can be lower than the number of nodes.
    std::size_t records = 0, greyed = 0;
};

// The prefix keeps a state apart from a record path with the same text. Build and the search
// script in Page both test for it, so all three must change together.
std::string FlagNode(std::string_view state) { return "flag:" + std::string(state); }

std::vector<content::ContentDocument> ReadDocuments(const fs::path& folder) {
    std::vector<content::ContentDocument> documents;
    std::error_code ec;
    // The error-code forms keep the walk from throwing; a folder that cannot be walked ends it
    // with the documents found so far.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json")
            continue;
        // A file that cannot be read stays in the list with empty text, so the check still gets a
        // document under its name.
        const engine::ReadResult read = engine::ReadBoundedFile(it->path(), engine::FileCap::Any);
        documents.push_back({it->path().lexically_relative(folder).generic_string(),
                             read ? std::string(read.bytes.begin(), read.bytes.end())
                                  : std::string()});
    }
    // The order of a directory walk is not specified. Sorting by name makes the documents go to
    // the checker and the store in the same order each time.
    std::sort(documents.begin(), documents.end(),
              [](const auto& a, const auto& b) { return a.file < b.file; });
    return documents;
}

// The store takes a set whole or not at all; a file with a fault is left out, and so, in the
// next round, is every file that leant on it, until what remains loads.
std::vector<content::ContentDocument> LoadWhatLoads(content::ContentStore& store,
                                                    std::vector<content::ContentDocument> documents) {
    // Each round either loads, removes at least one document or clears the list, so the loop ends.
    // If a.json is faulty and b.json refers to it, the first round drops a.json, the second drops
    // b.json, and the third loads the rest.
    while (true) {
        const content::LoadReport report = store.LoadDocuments(documents);
        if (report.ok())
            return documents;
        std::set<std::string> faulty;
        for (const auto& fault : report.faults)
            faulty.insert(fault.file);
        const auto before = documents.size();
        std::erase_if(documents, [&](const auto& d) { return faulty.count(d.file) > 0; });
        if (documents.size() == before) // a fault of no one file: nothing of the set loads
            documents.clear();
        if (documents.empty()) {
            // Loads an empty set, so that the store agrees with the empty list that is returned.
            store.LoadDocuments({});
            return documents;
        }
    }
}

// A null `hits` means that no counts were given, and then no node is grey. The function has to run
// while a game context is alive, because the content check needs one.
Graph Build(const std::vector<content::ContentDocument>& all,
            const std::map<std::string, long>* hits) {
    Graph graph;
    // The errors come from the full set, before anything is dropped, so they also name the files
    // that will be missing from the drawing.
    for (const auto& d : content::CheckDocuments(all).diagnostics)
        if (d.severity == content::Severity::Error)
            graph.errors.push_back(d.ToString());

    // This store ends with the function. What the graph needs from a record is copied into strings
    // before that.
    content::ContentStore store;
    const auto loaded = LoadWhatLoads(store, all);
    // The place names are gathered in a pass of their own. Records come in path order, so
    // "Actions/Bedroom/Nap" is met before "Places/Bedroom" and could not be matched to its place
    // in a single pass.
    std::set<std::string> places;
    for (const auto& [path, entry] : store.Records())
        if (entry.record->Kind() == "PlaceData")
            places.insert(std::string(entry.record->Name()));

    std::map<std::string, std::vector<std::string>> watchers; // TriggerName -> scheduled events
    for (const auto& [path, entry] : store.Records()) {
        const std::string_view kind = entry.record->Kind();
        Node node;
        node.style = StyleOf(kind);
        node.cluster = ClusterOf(path, places);
        const std::string where = entry.file + ":" + std::to_string(entry.line);
        node.label = Shorten(entry.record->Name(), 22) + "\n" + where;
        node.tooltip = path + " (" + std::string(kind) + ")  " + where;
        // Kinds that runs do not reach themselves are never greyed, since their absence from the
        // counts says nothing.
        if (hits && ReachedByRuns(kind)) {
            const auto hit = hits->find(path);
            node.grey = hit == hits->end() || hit->second <= 0;
            if (node.grey) {
                node.tooltip += "  never reached";
                ++graph.greyed;
            }
        }
        graph.nodes.emplace(path, std::move(node));
        ++graph.records;

        // The holders list every action and event: arrows from them say nothing.
        if (kind == content::ActionHolder::KindName || kind == content::EventHolder::KindName)
            continue;
        Links links(store);
        entry.record->Describe(links);
        // A record that refers to itself gets no arrow.
        for (const auto& target : links.targets)
            if (target != path)
                graph.edges.emplace(path, target, EdgeKind::Refers);
        if (!links.triggerName.empty())
            watchers[links.triggerName].push_back(path);
    }

    // Makes the state's node on first use and answers its name. The name holds the whole state
    // while the label is cut to 22 characters, so two long states with the same beginning remain
    // separate nodes.
    auto flag = [&graph](const std::string& state) {
        auto [it, added] = graph.nodes.try_emplace(FlagNode(state));
        if (added) {
            it->second.label = Shorten(state, 22);
            it->second.tooltip = "state " + state;
            it->second.style = {"note", "#ffffff", "state"};
        }
        return it->first;
    };
    // The check runs again on the loaded documents only, so that states used solely by files left
    // out do not appear.
    if (!loaded.empty())
        for (const auto& use : content::CheckDocuments(loaded).stateUses) {
            // The lookup of the setting record's cluster below throws for a name without a node,
            // so such a use must not become an edge.
            if (!graph.nodes.count(use.record))
                continue;
            const std::string state = flag(use.state);
            if (use.how == content::StateUse::How::Sets)
                graph.edges.emplace(use.record, state, EdgeKind::Sets);
            else
                graph.edges.emplace(state, use.record, EdgeKind::Reads);
        }
    // A state set in one place sits there; one set from several places (or only by the game)
    // gathers with the others.
    std::map<std::string, std::set<std::string>> setIn;
    for (const auto& [from, to, kind] : graph.edges)
        if (kind == EdgeKind::Sets)
            setIn[to].insert(graph.nodes.at(from).cluster);
    // Two actions in "Bedroom" that set a state give one cluster, and the state is drawn there.
    // One in "Bedroom" and one in "Kitchen" give two, so it goes to "States", as does a state that
    // no record sets.
    for (auto& [name, node] : graph.nodes)
        if (name.starts_with("flag:")) {
            const auto& clusters = setIn[name];
            node.cluster = clusters.size() == 1 ? *clusters.begin() : "States";
        }
    // A scheduled event's occurrence is done when its TriggerName is set.
    for (const auto& [name, events] : watchers) {
        // The scheduled event may be the only record that uses this state, so the node is made
        // here if it does not exist yet.
        const std::string state = flag(name);
        for (const auto& event : events)
            graph.edges.emplace(state, event, EdgeKind::Reads);
    }
    return graph;
}

// agsafeset declares the attribute with an empty default if the graph does not know it yet and
// then sets it; a plain agset fails on an undeclared attribute. Graphviz keeps its own copy of the
// text, so a temporary string may be passed.
void Set(void* object, const char* name, const std::string& value) {
    agsafeset(object, const_cast<char*>(name), const_cast<char*>(value.c_str()),
              const_cast<char*>(""));
}

// Graphviz reads "\n" in a label as a centred line break and "\l" as a left-aligned one; a
// backslash of our own must not become one.
std::string Escaped(std::string_view text) {
    // A real line break becomes the two characters that Graphviz reads as one, and a single
    // backslash becomes two, which it prints as one.
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// One Graphviz context for the process: its text-size cache outlives a context, and a second
// context reads the first one's freed font names.
GVC_t* Graphviz() {
    // Made on the first call and kept until the process ends; callers must not free it.
    static GVC_t* const gvc = gvContext();
    return gvc;
}

// The graph as SVG text, or empty with the reason on `err`.
std::string Render(const Graph& graph, const std::string& title, std::ostream& err) {
    GVC_t* gvc = Graphviz();
    Agraph_t* g = agopen(const_cast<char*>("week"), Agdirected, nullptr);
    std::ostringstream heading;
    heading << title << "  -  " << graph.records << " records";
    if (graph.greyed > 0)
        heading << ", " << graph.greyed << " never reached (grey)";
    heading << "\\l" << Legend << "\\l";
    if (!graph.errors.empty()) {
        heading << graph.errors.size() << " error(s); what does not load is not drawn:\\l";
        // The "\l" marks are meant for Graphviz and stay outside Escaped, which would turn them
        // into visible text. The error is data and has to pass through it.
        for (const auto& e : graph.errors)
            heading << "  " << Escaped(Shorten(e, 160)) << "\\l";
    }
    Set(g, "label", heading.str());
    Set(g, "labelloc", "t");
    Set(g, "labeljust", "l");
    Set(g, "fontname", "DejaVu Sans");
    Set(g, "fontsize", "16");
    // Ranks run from left to right, so a record tends to stand left of the records it refers to.
    Set(g, "rankdir", "LR");
    Set(g, "ranksep", "0.5");
    Set(g, "nodesep", "0.08");
    Set(g, "newrank", "true");
    Set(g, "bgcolor", "white");
    // Defaults for every node and edge, declared on the root graph before any exist. A value set
    // on a single object later replaces the default for that object only, as the edge colours do.
    agattr(g, AGNODE, const_cast<char*>("fontname"), const_cast<char*>("DejaVu Sans"));
    agattr(g, AGNODE, const_cast<char*>("fontsize"), const_cast<char*>("9"));
    agattr(g, AGNODE, const_cast<char*>("style"), const_cast<char*>("filled"));
    agattr(g, AGNODE, const_cast<char*>("height"), const_cast<char*>("0.3"));
    agattr(g, AGNODE, const_cast<char*>("margin"), const_cast<char*>("0.05,0.02"));
    agattr(g, AGEDGE, const_cast<char*>("arrowsize"), const_cast<char*>("0.5"));
    agattr(g, AGEDGE, const_cast<char*>("penwidth"), const_cast<char*>("0.6"));
    agattr(g, AGEDGE, const_cast<char*>("color"), const_cast<char*>("#8a8a8a"));

    std::map<std::string, Agraph_t*> clusters;
    std::map<std::string, Agnode_t*> made;
    for (const auto& [name, node] : graph.nodes) {
        Agraph_t* parent = g;
        if (!node.cluster.empty()) {
            // A reference to the map's slot: it is null the first time a cluster is met, and
            // filling it makes the next node of that cluster find the same subgraph.
            Agraph_t*& cluster = clusters[node.cluster];
            if (!cluster) {
                // The dot layout draws a box only around subgraphs whose name begins with
                // "cluster"; without the prefix there would be no frame.
                cluster = agsubg(g, const_cast<char*>(("cluster_" + node.cluster).c_str()), 1);
                Set(cluster, "label", node.cluster);
                Set(cluster, "style", "rounded,filled");
                Set(cluster, "fillcolor", "#fbfaf6");
                Set(cluster, "color", "#c9c2b0");
                Set(cluster, "fontsize", "14");
            }
            parent = cluster;
        }
        // Creating a node in a subgraph also adds it to the root graph. Its name becomes the title
        // element in the SVG, where the page's search finds it.
        Agnode_t* n = agnode(parent, const_cast<char*>(name.c_str()), 1);
        Set(n, "label", Escaped(node.label));
        Set(n, "tooltip", node.tooltip);
        Set(n, "shape", node.style.shape);
        // Only the colours change for an unreached record; its shape still shows the kind.
        Set(n, "fillcolor", node.grey ? GreyFill : node.style.fill);
        if (node.grey) {
            Set(n, "fontcolor", GreyText);
            Set(n, "color", GreyText);
        }
        made[name] = n;
    }
    for (const auto& [from, to, kind] : graph.edges) {
        const auto a = made.find(from), b = made.find(to);
        // A target may have no node, for instance when it is not among the loaded records; that
        // edge is left out.
        if (a == made.end() || b == made.end())
            continue;
        // With a null key, each call makes a new edge instead of looking for an existing one.
        Agedge_t* e = agedge(g, a->second, b->second, nullptr, 1);
        if (kind == EdgeKind::Sets)
            Set(e, "color", "#3c9a4c");
        else if (kind == EdgeKind::Reads) {
            Set(e, "color", "#4a7fc1");
            Set(e, "style", "dashed");
        }
        // An edge without the constraint has no say in the ranking, so only references decide the
        // columns.
        if (kind != EdgeKind::Refers) // states float beside what uses them
            Set(e, "constraint", "false");
    }

    std::string svg;
    // On a failed layout the text stays empty, which RunMap takes as failure.
    if (gvLayout(gvc, g, "dot") != 0) {
        err << "weekwise-lint map: Graphviz could not lay the graph out\n";
    } else {
        char* data = nullptr;
        unsigned int length = 0;
        // The buffer belongs to Graphviz, so its bytes are copied before it is freed.
        if (gvRenderData(gvc, g, "svg", &data, &length) == 0 && data)
            svg.assign(data, length);
        else
            err << "weekwise-lint map: Graphviz could not write SVG\n";
        gvFreeRenderData(data);
        // The layout is attached to the graph and must be freed before the graph is closed. The
        // shared context stays open.
        gvFreeLayout(gvc, g);
    }
    agclose(g);
    return svg;
}

// Each input character is looked at once, so the "&" of an entity just written is not escaped
// again: "a<b" becomes "a&lt;b".
std::string HtmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// One page, nothing fetched: the SVG inline, a search box that finds a node by its path, file
// or name and centres on it, dragging to pan and the wheel to zoom.
std::string Page(const std::string& svg, const Graph& graph, const std::string& title) {
    // Drops the XML declaration and document type that Graphviz writes before the svg element,
    // which have no place inside a page. If there is no such element, the minimum turns "not
    // found" into the text's length, and the result is empty instead of an exception.
    std::string inline_svg = svg.substr(std::min(svg.find("<svg"), svg.size()));
    std::ostringstream page;
    page << R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>)html"
         << HtmlEscaped(title) << R"html(</title>
<style>
body { margin: 0; font: 14px "DejaVu Sans", sans-serif; background: #fbfaf6; color: #2b2b2b; }
header { position: fixed; top: 0; left: 0; right: 0; z-index: 2; padding: 8px 12px;
         background: #ffffffee; border-bottom: 1px solid #c9c2b0; }
header input { width: 22em; padding: 4px 6px; font-size: 14px; }
#found { margin-left: 1em; color: #666; }
#errors { margin: 6px 0 0; padding-left: 1.4em; color: #b3261e; max-height: 8em; overflow: auto; }
#view { position: fixed; top: 0; bottom: 0; left: 0; right: 0; overflow: hidden; cursor: grab; }
#view svg { transform-origin: 0 0; }
.hit polygon, .hit ellipse, .hit path { stroke: #d6336c !important; stroke-width: 4px !important; }
</style></head><body>
<header><strong>)html"
         << HtmlEscaped(title) << "</strong> &nbsp; " << graph.records << " records"
         << (graph.greyed ? ", " + std::to_string(graph.greyed) + " never reached (grey)" : "")
         << R"html( &nbsp; <input id="search" placeholder="Find a record, state or file (Enter: next)">
<span id="found"></span>)html";
    if (!graph.errors.empty()) {
        page << "<ol id=\"errors\">";
        for (const auto& e : graph.errors)
            page << "<li>" << HtmlEscaped(e) << "</li>";
        page << "</ol>";
    }
    // Zooming keeps the point under the pointer in place: with x = 100, the pointer at 300 and a
    // factor of 2, x becomes 300 - 200 * 2 = -100. The search lists a full match of a path's last
    // part or of a state's name first, then matches within the node's name, then those found only
    // in its tooltip or label. Pressing Enter again on the same words moves to the next match and
    // wraps around. A "find" parameter in the page's address goes through the same key handler.
    page << R"html(</header>
<div id="view">)html"
         << inline_svg << R"html(</div>
<script>
const view = document.getElementById('view'), svg = view.querySelector('svg');
let scale = 1, x = 0, y = 60;
if (svg) {
  svg.removeAttribute('viewBox');
  const fit = Math.min(view.clientWidth / svg.width.baseVal.value, 1);
  scale = fit; }
function apply() { if (svg) svg.style.transform = `translate(${x}px,${y}px) scale(${scale})`; }
apply();
view.addEventListener('wheel', e => {
  e.preventDefault();
  const k = Math.exp(-e.deltaY * 0.0015), r = view.getBoundingClientRect();
  const px = e.clientX - r.left, py = e.clientY - r.top;
  x = px - (px - x) * k; y = py - (py - y) * k; scale *= k; apply(); }, {passive: false});
let drag = null;
view.addEventListener('mousedown', e => { drag = [e.clientX - x, e.clientY - y]; view.style.cursor = 'grabbing'; });
window.addEventListener('mouseup', () => { drag = null; view.style.cursor = 'grab'; });
window.addEventListener('mousemove', e => { if (drag) { x = e.clientX - drag[0]; y = e.clientY - drag[1]; apply(); } });
const nodes = svg ? [...svg.querySelectorAll('g.node')] : [];
function text(n) { const a = n.querySelector('a'); return (n.querySelector('title').textContent + ' ' +
  (a ? a.getAttribute('xlink:title') || '' : '') + ' ' + n.textContent).toLowerCase(); }
let matches = [], at = -1;
function centre(n) {
  nodes.forEach(m => m.classList.remove('hit')); n.classList.add('hit');
  if (scale < 1) scale = 1;
  const box = n.getBBox(), m = n.getCTM(), s = svg.getCTM();
  const cx = (box.x + box.width / 2), cy = (box.y + box.height / 2);
  const p = svg.createSVGPoint(); p.x = cx; p.y = cy;
  const q = p.matrixTransform(s.inverse().multiply(m));
  x = view.clientWidth / 2 - q.x * scale; y = view.clientHeight / 2 - q.y * scale; apply(); }
document.getElementById('search').addEventListener('keydown', e => {
  if (e.key !== 'Enter') return;
  const q = e.target.value.trim().toLowerCase();
  if (!q) return;
  if (e.target.dataset.q !== q) { matches = nodes.filter(n => text(n).includes(q)); at = -1;
    const rank = n => { const t = n.querySelector('title').textContent.toLowerCase();
      return t.endsWith('/' + q) || t === 'flag:' + q ? 2 : t.includes(q) ? 1 : 0; };
    matches.sort((a, b) => rank(b) - rank(a)); e.target.dataset.q = q; }
  const found = document.getElementById('found');
  if (!matches.length) { found.textContent = 'nothing found'; return; }
  at = (at + 1) % matches.length; centre(matches[at]);
  found.textContent = `${at + 1} of ${matches.length}: ` + matches[at].querySelector('title').textContent; });
const q = new URLSearchParams(location.search).get('find');
if (q) { const s = document.getElementById('search'); s.value = q;
  s.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter'})); }
</script></body></html>
)html";
    return page.str();
}

} // namespace

int RunMap(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    fs::path folder, output;
    std::vector<fs::path> hitFiles;
    // After --hits, plain arguments are count files until -o and its value end the list. "--hits
    // a.json b.json -o map.svg content" gives two count files and the folder "content".
    bool inHits = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size()) {
            output = args[++i];
            inHits = false;
        } else if (args[i] == "--hits") {
            inHits = true;
        } else if (!args[i].empty() && args[i][0] == '-') {
            err << "weekwise-lint map: unknown option " << args[i] << "\n" << MapUsage;
            return ExitUsage;
        } else if (inHits) {
            hitFiles.emplace_back(args[i]);
        } else if (folder.empty()) {
            folder = args[i];
        } else {
            err << "weekwise-lint map: one content folder only\n" << MapUsage;
            return ExitUsage;
        }
    }
    const std::string ext = output.extension().string();
    // The extension chooses the format and must match exactly, in lower case. The last test
    // catches a --hits that was given no file.
    if (folder.empty() || output.empty() || (ext != ".svg" && ext != ".html") ||
        (inHits && hitFiles.empty())) {
        err << MapUsage;
        return ExitUsage;
    }
    // A slash at the end leaves the file name empty. The title would then be blank, and the parent
    // taken below as the asset root would be the content folder itself.
    if (folder.filename().empty())
        folder = folder.parent_path(); // "content/" names the folder "content"
    // The link test passes over a folder it cannot resolve, so a missing folder is reported here.
    if (!fs::is_directory(folder)) {
        err << "weekwise-lint map: " << folder.string() << " is no content folder\n";
        return ExitUsage;
    }
    std::map<std::string, long> hits;
    if (!hitFiles.empty() && !ReadHitCounts(hitFiles, "map", hits, err))
        return ExitUsage;
    if (RefuseLinksOut(folder, "map", err))
        return ExitFindings;

    // Content errors are printed from the graph at the end; the log lines would repeat them.
    engine::Log::SetStandardError(false);
    const auto temp =
        fs::temp_directory_path() / ("weekwise-lint-map-" + std::to_string(::getpid()));
    Graph graph;
    {
        ContextOptions options;
        options.dataFolder = temp;
        options.assetRoot = folder.parent_path();
        options.logToFile = false;
        GameContext context(options);
        // Null and an empty map differ: without count files nothing is grey, while count files
        // that list no names make every reachable record grey.
        graph = Build(ReadDocuments(folder), hitFiles.empty() ? nullptr : &hits);
    }
    std::error_code ignored;
    fs::remove_all(temp, ignored);

    const std::string title = "Weekwise content: " + folder.filename().string();
    const std::string svg = Render(graph, title, err);
    // Render has already written the reason.
    if (svg.empty())
        return ExitFailure;
    // Opened only after the drawing succeeded, so a failed layout leaves an earlier output file
    // untouched.
    std::ofstream file(output, std::ios::binary);
    file << (ext == ".html" ? Page(svg, graph, title) : svg);
    // Closing flushes the buffered text, so a write that fails only at that point still shows in
    // the test below.
    file.close();
    if (!file) {
        err << "weekwise-lint map: could not write " << output.string() << "\n";
        return ExitFailure;
    }
    for (const auto& e : graph.errors)
        err << e << "\n";
    out << output.string() << ": " << graph.records << " records";
    if (!hitFiles.empty())
        out << ", " << graph.greyed << " never reached in " << hitFiles.size() << " run(s)";
    if (!graph.errors.empty())
        out << "; " << graph.errors.size() << " error(s), the records that do not load are left out";
    out << "\n";
    // With errors the file has still been written; the code 1 tells a script that the drawing is
    // incomplete or the content faulty.
    return graph.errors.empty() ? ExitOk : ExitFindings;
}

} // namespace weekwise::lint

// Graphviz and the fontconfig it loads keep caches for the life of the process; the sanitizer
// builds should not report them as our leaks.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
// LeakSanitizer looks this function up by its exact C name. Each line drops the leaks whose call
// stack passes through the named library, including memory that Graphviz allocated on a call from
// this file.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgvc.so\nleak:libcgraph.so\nleak:libcdt.so\nleak:libfontconfig.so\n";
}
