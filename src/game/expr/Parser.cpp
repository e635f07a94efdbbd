// The parser (Expression::buildModel). It tries, in order: the empty text, sequences and
// operators cut at top-level separators, a function call, a brace group, plain text; the first
// step that applies decides. Pieces it cuts out become unparsed Expressions that parse
// themselves on first evaluation.

#include "game/expr/Expression.h"
#include "game/expr/TextTools.h"
#include "game/expr/functions/LogicFunctions.h"
#include "game/expr/functions/PlaceFunctions.h"
#include "game/expr/functions/StateFunctions.h"
#include "game/expr/subparts/Chunk.h"
#include "game/expr/subparts/ErrorExpression.h"
#include "game/expr/subparts/TripleCombo.h"

#include <array>
#include <string>
#include <vector>

namespace weekwise::expr {
namespace {

// "|" parts the items of a sequence, while the other four join two operands into an operator.
// StructureOf counts all five toward the depth limit.
constexpr std::string_view Separators = "|&#<>";
// {0} is the position of the opening character and {1} the text being parsed at that level, so the
// position counts from the start of that piece, not of the whole expression.
constexpr std::string_view UnmatchedMessage = "Unmatched square bracket at {0} in: {1}";

PartPtr Segment(std::string_view text) {
    return std::make_unique<Expression>(text);
}

// --- the depth guard ---

// Every level of the tree the parser can build (a call, a group, an operator, a sequence step)
// uses up one of these characters, so their number bounds the depth of parsing, evaluation and
// destruction alike.
int StructureOf(std::string_view s) {
    int count = 0;
    // Closers are not counted, and nesting is ignored: if[a&b|c|d] counts 4, one for "[" and three
    // for the separators. The count can exceed the real depth but not fall below it.
    for (char c : s)
        if (c == '[' || c == '{' || Separators.find(c) != std::string_view::npos)
            ++count;
    return count;
}

// --- step 2: sequences and operators ---

struct Cut {
    // Index of the separator itself, so the next operand starts at position + 1.
    std::size_t position;
    char separator;
};

// Finds the separators that stand outside all brackets and braces, in text order. In if[a|b|c]&d
// the two "|" are met while square is 1 and are left for the parse of the argument; the only cut
// is the "&" at 9.
std::vector<Cut> TopLevelCuts(std::string_view s) {
    std::vector<Cut> cuts;
    int square = 0;
    int curly = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        switch (s[i]) {
        case '[':
            ++square;
            break;
        case ']':
            --square;
            break;
        case '{':
            ++curly;
            break;
        case '}':
            --curly;
            break;
        default:
            // Both counts must be exactly zero. An unpaired closer makes its count negative, and
            // the separators after it then stay part of the text.
            if (square == 0 && curly == 0 && Separators.find(s[i]) != std::string_view::npos)
                cuts.push_back({i, s[i]});
        }
    }
    return cuts;
}

PartPtr MakeOperator(char separator, std::string source, PartPtr left, PartPtr right) {
    switch (separator) {
    case '&':
        return std::make_unique<AndExpression>(std::move(source), std::move(left),
                                               std::move(right));
    case '#':
        return std::make_unique<OrExpression>(std::move(source), std::move(left), std::move(right));
    case '<':
        return std::make_unique<LessThanExpression>(std::move(source), std::move(left),
                                                    std::move(right));
    // Only ">" arrives here, since BuildSequence deals with "|" itself and the cuts hold no
    // character outside Separators.
    default:
        return std::make_unique<GreaterThanExpression>(std::move(source), std::move(left),
                                                       std::move(right));
    }
}

// No precedence: operators fold left to right and "|" ends an operand, so a&b|c is the
// sequence And(a, b), c.
PartPtr BuildSequence(std::string_view s, const std::vector<Cut>& cuts) {
    struct Item {
        PartPtr node;
        std::size_t start; // where the item's text begins, for failure messages
    };
    // The last item is the one still being built: an operator replaces its node, and "|" closes it
    // by adding another. `cuts` must not be empty, because the first item ends at the first cut.
    std::vector<Item> items;
    items.push_back({Segment(s.substr(0, cuts.front().position)), 0});
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        const std::size_t begin = cuts[k].position + 1;
        // Neighbouring separators leave an empty operand between them: a||b has three items, and
        // the middle one holds the empty text.
        const std::size_t end = k + 1 < cuts.size() ? cuts[k + 1].position : s.size();
        PartPtr segment = Segment(s.substr(begin, end - begin));
        if (cuts[k].separator == '|') {
            items.push_back({std::move(segment), begin});
            continue;
        }
        Item& current = items.back();
        // The source runs from the start of the item to the end of the new operand, so it grows
        // with the fold. For a&b#c the first pass makes And with source "a&b"; the second makes Or
        // with source "a&b#c" and that And as its left side.
        std::string source(s.substr(current.start, end - current.start));
        current.node = MakeOperator(cuts[k].separator, std::move(source), std::move(current.node),
                                    std::move(segment));
    }
    // Links from the back, because SetNext takes ownership. Going forward, items[1] would be moved
    // into items[0] and be null when it was its turn to receive items[2].
    for (std::size_t k = items.size() - 1; k > 0; --k)
        items[k - 1].node->SetNext(std::move(items[k].node));
    return std::move(items.front().node);
}

// --- step 3: function calls ---

std::vector<PartPtr> TakeSequence(PartPtr head) {
    // Undoes the links, so that the nodes can be handed to separate owners.
    std::vector<PartPtr> nodes;
    while (head) {
        // The follower must be taken out before the head is moved into the vector, as the move
        // leaves head null.
        PartPtr next = head->TakeNext();
        nodes.push_back(std::move(head));
        head = std::move(next);
    }
    return nodes;
}

// The head itself counts, so the result is at least 1 and a call with empty brackets is not
// reported as having 0 arguments.
int CountOf(const IExpressionPart& head) {
    int count = 0;
    for (const IExpressionPart* node = &head; node; node = node->Next())
        ++count;
    return count;
}

// The unnamed last parameter is there so that the signature fits FunctionEntry::make.
template <class Node> PartPtr MakeOne(std::string source, PartPtr argument, std::string_view) {
    return std::make_unique<Node>(std::move(source), std::move(argument));
}

// For functions that also need the raw argument text. It is copied into a string because
// argumentText is only a view into the text being parsed.
template <class Node>
PartPtr MakeWithContent(std::string source, PartPtr argument, std::string_view argumentText) {
    auto node = std::make_unique<Node>(std::move(source), std::move(argument));
    node->SetContentString(std::string(argumentText));
    return node;
}

// Indexes three nodes without a check: BuildCall has already compared the count with the 3 in the
// table, so the two must change together.
PartPtr MakeIf(std::string source, PartPtr argument, std::string_view) {
    auto nodes = TakeSequence(std::move(argument));
    return std::make_unique<IfExpression>(std::move(source), std::move(nodes[0]),
                                          std::move(nodes[1]), std::move(nodes[2]));
}

// The first node is the lower bound and the second the upper; the 2 in the table guarantees that
// both exist.
PartPtr MakeRandom(std::string source, PartPtr argument, std::string_view) {
    auto nodes = TakeSequence(std::move(argument));
    return std::make_unique<RandomExpression>(std::move(source), std::move(nodes[0]),
                                              std::move(nodes[1]));
}

struct FunctionEntry {
    // Must be in lower case, since BuildCall lowers the name before it compares.
    std::string_view keyword;
    // The exact number of arguments; `make` runs only when it matches, and relies on that.
    int count;
    PartPtr (*make)(std::string source, PartPtr argument, std::string_view argumentText);
    std::string_view countMessage;
};

// The messages are content-facing and kept exactly as authors know them, typos included.
constexpr std::array<FunctionEntry, 16> Functions{{
    {"after", 1, MakeOne<AfterExpression>,
     "Invalid number of arguments.  After expression requires 1 argument, found {0} in: {1}"},
    {"before", 1, MakeOne<BeforeExpression>,
     "Invalid number of arguments.  Before expression requires 1 argument, found {0} in: {1}"},
    {"until", 1, MakeOne<UntilExpression>,
     "Invalid number of arguments.  Until expression requires 1 argument, found {0} in: {1}"},
    {"time", 1, MakeOne<TimeExpression>,
     "Invalid number of arguments.  Time expression requires 1 argument, found {0} in: {1}"},
    {"span", 1, MakeOne<SpanExpression>,
     "Invalid number of arguments.  Span expression requires 1 argument, found {0} in: {1}"},
    {"cost", 1, MakeOne<CostExpression>,
     "Invalid number of arguments.  Cost expression requires 1 argument, found {0} in: {1}"},
    {"not", 1, MakeOne<NotExpression>,
     "Invalid number of arguments.  Not expression requires 1 argument, found {0} in: {1}"},
    {"if", 3, MakeIf,
     "Invalid number of arguments.  If expressison requires 3 arguments, found {0} in: {1}"},
    {"random", 2, MakeRandom,
     "Invalid number of agurments.  Random expression requires 2 arguements, found {0} in {1}"},
    {"in", 1, MakeOne<InExpression>,
     "Invalid number of arguments. In expression requires 1 argument, found {0} in: {1}"},
    {"lasttravel", 1, MakeOne<LastTravelExpression>,
     "Invalid number of arguments. LastTravel expression requires 1 argument, found {0} in: {1}"},
    {"carlocation", 1, MakeOne<CarLocationExpression>,
     "Invalid number of arguments. CarLocation expression requires 1 argument, found {0} in: "
     "{1}"},
    {"has", 1, MakeOne<HasExpression>,
     "Invalid number of arguments.  Has expression requires 1 argument, found {0} in: {1}"},
    {"days", 1, MakeWithContent<DayOfWeekExpression>,
     "Invalid number of arguments.  Days expression requires 1 argument, found {0} in: {1}"},
    {"requirestats", 1, MakeWithContent<StatValueExpression>,
     "Invalid number of arguments.  RequireStats expression requires 1 argument, found {0} in: "
     "{1}"},
    {"trigger", 1, MakeWithContent<TriggerExpression>,
     "Invalid number of arguments.  Trigger expression requires 1 argument, found {0} in: {1}"},
}};

PartPtr BuildCall(std::string_view s, std::size_t open) {
    // The last "]" is taken, not the nearest one, so that inner calls stay inside the argument:
    // not[has[x]] has the argument "has[x]". A last "]" that stands before the "[" counts as
    // unmatched.
    const std::size_t close = s.rfind(']');
    if (close == std::string_view::npos || close < open)
        return std::make_unique<ErrorExpression>(UnmatchedMessage, std::to_string(open), s);
    // Text before the name joins the name, and text after the last "]" is dropped: plain text
    // and calls mix only through braces.
    const std::string name = text::ToLower(text::Trim(s.substr(0, open)));
    const std::string_view argumentText = s.substr(open + 1, close - open - 1);
    // Parsed at once rather than left as a Segment, because the count is needed now. An argument
    // that fails to parse is still one node, so the outer call is built around the error node.
    PartPtr argument = Expression::buildModel(argumentText);
    const int count = CountOf(*argument);
    for (const FunctionEntry& entry : Functions) {
        if (entry.keyword != name)
            continue;
        if (count != entry.count)
            return std::make_unique<ErrorExpression>(entry.countMessage, std::to_string(count),
                                                     argumentText);
        // Rebuilt from the cleaned name, so " After[x] y" has the source "after[x]".
        std::string source = name + "[" + std::string(argumentText) + "]";
        return entry.make(std::move(source), std::move(argument), argumentText);
    }
    return std::make_unique<ErrorExpression>("Unknown function: {0}", name);
}

// --- step 4: brace groups ---

PartPtr BuildCombo(std::string_view s, std::size_t open) {
    // Only braces are counted, to find the one that closes the group at `open`. In a{b{c}d}e the
    // depth goes 1, 2, 1, 0 and the group ends at 7: start "a", middle "b{c}d", rest "e".
    int depth = 0;
    std::size_t close = std::string_view::npos;
    for (std::size_t i = open; i < s.size(); ++i) {
        if (s[i] == '{') {
            ++depth;
        } else if (s[i] == '}' && --depth == 0) {
            close = i;
            break;
        }
    }
    if (close == std::string_view::npos)
        return std::make_unique<ErrorExpression>(UnmatchedMessage, std::to_string(open), s);
    // Made even when the text before the brace is empty, so the chain always has a head in front
    // of the group.
    auto start = std::make_unique<Chunk>(std::string(s.substr(0, open)));
    PartPtr middle = Segment(s.substr(open + 1, close - open - 1));
    // The rest stays one unparsed piece; further groups in it are found when that piece is parsed.
    if (close + 1 < s.size())
        middle->SetNext(Segment(s.substr(close + 1)));
    // Taken before the move, which empties `middle`. The node itself stays where it is, so the
    // pointer holds for as long as the chain in `start` owns it.
    IExpressionPart* group = middle.get();
    start->SetNext(std::move(middle));
    return std::make_unique<TripleCombo>(std::move(start), group);
}

} // namespace

// Gives a node for every text, never null: bad syntax comes back as an ErrorExpression in the tree
// instead of an exception, and callers such as CountOf use the result without a null check.
PartPtr Expression::buildModel(std::string_view s) {
    if (s.empty())
        return std::make_unique<NullExpression>();
    // Checked before any recursion starts. A piece cannot hold more structure than the text it was
    // cut from, so once the whole text passes, its pieces pass too.
    if (StructureOf(s) > MaxStructure)
        return std::make_unique<ErrorExpression>(
            "Expression nested too deeply (more than {0} brackets, braces and separators) in: {1}",
            std::to_string(MaxStructure), s);

    // The comparisons inside requirestats use "<" and ">", so a text that holds the word is
    // never cut.
    if (s.find("requirestats") == std::string_view::npos &&
        s.find_first_of(Separators) != std::string_view::npos) {
        // May be empty although a separator was found: in if[a|b|c] they all lie inside the call,
        // so the text goes on to BuildCall, whose argument is then cut.
        const std::vector<Cut> cuts = TopLevelCuts(s);
        if (!cuts.empty())
            return BuildSequence(s, cuts);
    }

    // Whichever opener comes first decides. has[{x}] is a call with a group in its argument, while
    // a{has[x]} is a group with a call inside.
    const std::size_t square = s.find('[');
    const std::size_t curly = s.find('{');
    if (square != std::string_view::npos && (curly == std::string_view::npos || square < curly))
        return BuildCall(s, square);
    if (curly != std::string_view::npos)
        return BuildCombo(s, curly);
    // Kept as written, blanks included; a closer without an opener is ordinary text here.
    return std::make_unique<Chunk>(std::string(s));
}

} // namespace weekwise::expr
