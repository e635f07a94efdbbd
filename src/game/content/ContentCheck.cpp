/*
 * Loads content into a store and reports its faults and doubtful spots without running the game.
 * Check loads first, keeping a copy of each expression site, then has Checker parse every site and
 * walk its pieces, asking whether each piece can give the kind of value its reader wants. The walk
 * also gathers which states and triggers are read. After a load without faults, a SetCollector
 * visits the records to learn what content sets, and the two sides are compared, which is why the
 * walk has to come before. Sorting the diagnostics is the last step.
 */
#include "game/content/ContentCheck.h"

#include "game/content/ActionData.h"
#include "game/content/ContentStore.h"
#include "game/content/Enums.h"
#include "game/content/Evaluate.h"
#include "game/content/RequiredRecords.h"
#include "game/content/ScheduledEvent.h"
#include "game/expr/Expression.h"
#include "game/expr/subparts/ErrorExpression.h"
#include "game/world/DayEnum.h"
#include "game/world/Stats.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

namespace weekwise::content {

std::string Diagnostic::ToString() const {
    std::string text = file;
    if (line > 0)
        text += ":" + std::to_string(line);
    if (column > 0)
        text += ":" + std::to_string(column);
    text += ": ";
    if (!record.empty())
        text += record + (field.empty() ? "" : "." + field) + ": ";
    text += severity == Severity::Error ? "error " : "warning ";
    return text + code + ": " + message;
}

int CheckReport::Errors() const {
    return static_cast<int>(std::count_if(diagnostics.begin(), diagnostics.end(),
                                          [](auto& d) { return d.severity == Severity::Error; }));
}

int CheckReport::Warnings() const {
    return static_cast<int>(diagnostics.size()) - Errors();
}

// States that code sets rather than content. A state read by an expression but set only in code
// must be listed here, or W002 reports it. The list is static, so the returned reference stays
// valid.
const std::vector<std::string_view>& StatesSetByTheGame() {
    static const std::vector<std::string_view> states = {
        "Slept",
        "HasCarPerm",
        "HasInternetPerm",
        "LastTravelMode",
        "Speeding",
        "AlarmClock.SetTime",
        "AlarmClock.IsSet",
        "Groomed",
        "Sweaty",
        "Printed",
        "Picked",
        "WearEnabled",
        "Dressed",
        "ClothingChoice",
        "MallItemChoice",
        "LeftShiftEarly",
    };
    return states;
}

namespace {

// What a piece is asked to give. None: parsed only (a piece whose value nobody asks for).
enum class Want { None, Text, Truth, Whole, Span, Time, Money };

// The names are worded to fit the sentences built in Deliver and ChunkRead; "?" answers only a
// value outside the enum.
std::string_view WantName(Want want) {
    switch (want) {
    case Want::None:
        return "nothing";
    case Want::Text:
        return "text";
    case Want::Truth:
        return "a truth value";
    case Want::Whole:
        return "a whole number";
    case Want::Span:
        return "a duration (ClockSpan)";
    case Want::Time:
        return "a clock time";
    case Want::Money:
        return "money (Transaction)";
    }
    return "?";
}

// The natural result of a function node, and what it can be delivered as.
enum class Natural { Truth, Span, Time, Money, Whole, Any };

std::string_view NaturalName(Natural n) {
    switch (n) {
    case Natural::Truth:
        return "a truth value";
    case Natural::Span:
        return "a duration";
    case Natural::Time:
        return "a clock time";
    case Natural::Money:
        return "money";
    case Natural::Whole:
        return "a whole number";
    case Natural::Any:
        return "anything";
    }
    return "?";
}

// The conversions that evaluation accepts. A span, time or amount of money can also be read as
// text or as a whole number, but not as one another, and a truth value cannot be read as a number.
// A whole number is the narrowest: random[1|10] in a text field is reported as E003.
bool Delivers(Natural natural, Want want) {
    if (want == Want::None || natural == Natural::Any)
        return true;
    switch (natural) {
    case Natural::Truth:
        return want == Want::Text || want == Want::Truth;
    case Natural::Span:
        return want == Want::Text || want == Want::Whole || want == Want::Span;
    case Natural::Time:
        return want == Want::Text || want == Want::Whole || want == Want::Time;
    case Natural::Money:
        return want == Want::Text || want == Want::Whole || want == Want::Money;
    case Natural::Whole:
        return want == Want::Whole;
    case Natural::Any:
        return true;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Keeps empty pieces: "a,,b" gives three and an empty text gives one, so the result is never
// empty. The pieces are views into s and last only as long as its characters do.
std::vector<std::string_view> Split(std::string_view s, char by) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        auto at = s.find(by, start);
        pieces.push_back(s.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos)
            return pieces;
        start = at + 1;
    }
}

// Accepts one sign and blanks around the number, but none between sign and digits: "-5" passes, "-
// 5" and "-" do not. The size of the number is not checked.
bool IsWholeNumber(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && (s[0] == '-' || s[0] == '+'))
        s.remove_prefix(1);
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The top-level cuts of a text at the separators, as the parser makes them: pieces and the
// separator before each (none before the first).
struct Cut {
    std::vector<std::string_view> segments;
    std::vector<char> separators; // separators[i] stands before segments[i + 1]
};

// Separators inside square or curly brackets belong to a nested piece and do not cut:
// "if[a|b|c]&d" gives the segments "if[a|b|c]" and "d" with the separator '&'. The segments keep
// their blanks and point into s, which Arguments relies on to rebuild longer pieces.
Cut CutAtSeparators(std::string_view s) {
    Cut cut;
    int square = 0;
    int curly = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '[')
            ++square;
        else if (c == ']')
            --square;
        else if (c == '{')
            ++curly;
        else if (c == '}')
            --curly;
        else if (square == 0 && curly == 0 &&
                 (c == '|' || c == '&' || c == '#' || c == '<' || c == '>')) {
            cut.segments.push_back(s.substr(start, i - start));
            cut.separators.push_back(c);
            start = i + 1;
        }
    }
    cut.segments.push_back(s.substr(start));
    return cut;
}

// The argument texts of a function of several arguments ("1|10" -> "1", "10").
std::vector<std::string_view> Arguments(std::string_view arg) {
    Cut cut = CutAtSeparators(arg);
    std::vector<std::string_view> args;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= cut.separators.size(); ++i) {
        // Only '|' parts arguments; the other separators stay inside one. In "a&b|c" the '|' is at
        // index 1, so the first argument spans segments 0 to 1 and gives "a&b". The extra round
        // after the last separator closes the final argument, "c".
        if (i == cut.separators.size() || cut.separators[i] == '|') {
            // from segment `begin` to segment i, with the operators between them
            auto first = cut.segments[begin];
            auto last = cut.segments[i];
            args.push_back(
                arg.substr(static_cast<std::size_t>(first.data() - arg.data()),
                           static_cast<std::size_t>(last.data() + last.size() - first.data())));
            begin = i + 1;
        }
    }
    return args;
}

// Judges one expression site at a time, with site_ saying where its diagnostics belong, so Check
// must have set it before Walk, Read or Deliver runs. The maps reads and triggers build up over
// all sites and are compared after the last one, so one Checker serves a whole run.
class Checker {
public:
    explicit Checker(CheckReport& report) : report_(report) {}

    // The first letter of the code decides the severity, so a new error code must begin with E. A
    // finding is dropped when file, line, field, code and message all match an earlier one; a
    // field walked twice, as text and as money, would otherwise report the same syntax error
    // twice.
    void Add(std::string code, const std::string& file, int line, const std::string& record,
             const std::string& field, std::string message) {
        Diagnostic d{code,  code[0] == 'E' ? Severity::Error : Severity::Warning,
                     file,  line,
                     0,     record,
                     field, std::move(message)};
        auto key = std::make_tuple(d.file, d.line, d.field, d.code, d.message);
        if (seen_.insert(key).second)
            report_.diagnostics.push_back(std::move(d));
    }

    void Check(const ExpressionSite& site) {
        if (site.use == ExprUse::Raw || !site.expression)
            return;
        ++report_.expressions;
        site_ = &site;
        const std::string& text = site.expression->Contents();
        switch (site.use) {
        case ExprUse::Text:
            Walk(text, Want::Text, true);
            break;
        case ExprUse::Truth:
            Walk(text, Want::Truth, true);
            break;
        case ExprUse::Span:
            Walk(text, Want::Span, true);
            break;
        case ExprUse::Time:
            Walk(text, Want::Time, true);
            break;
        case ExprUse::Money:
            Walk(text, Want::Money, true);
            break;
        // The field is asked for both values, so its text is walked once for each. A state read in
        // both walks is listed twice in stateUses.
        case ExprUse::SpanAndText:
            Walk(text, Want::Span, true);
            Walk(text, Want::Text, true);
            break;
        case ExprUse::MoneyAndText:
            Walk(text, Want::Money, true);
            Walk(text, Want::Text, true);
            break;
        case ExprUse::Raw:
            break;
        }
    }

    using Place = std::tuple<std::string, int, std::string, std::string>;
    // Every state some expression reads, with the first place it is read.
    std::map<std::string, Place> reads;
    // Every trigger[name] asked, with the first place.
    std::map<std::string, Place> triggers;

private:
    void Here(std::string code, std::string message) {
        Add(std::move(code), site_->file, site_->line, site_->record, site_->field,
            std::move(message));
    }

    // Keeps two records: stateUses gets every use, while reads holds the first place only, so a
    // state that nothing sets is reported once however many expressions read it.
    void Read(std::string_view state) {
        if (state.empty())
            return;
        report_.stateUses.push_back({std::string(state), site_->record, StateUse::How::Reads});
        reads.try_emplace(std::string(state), site_->file, site_->line, site_->record,
                          site_->field);
    }

    // A failed delivery is only reported. The walk goes on into the inner pieces, so one run can
    // show several faults of the same expression.
    void Deliver(std::string_view piece, Natural natural, Want want, bool fieldLevel) {
        if (Delivers(natural, want))
            return;
        if (fieldLevel)
            Here("E003", "the field asks for " + std::string(WantName(want)) + ", but \"" +
                             std::string(piece) + "\" gives " + std::string(NaturalName(natural)) +
                             ": evaluating it fails");
        else
            Here("E004", "\"" + std::string(piece) + "\" gives " +
                             std::string(NaturalName(natural)) + " where " +
                             std::string(WantName(want)) + " is read: evaluating it fails");
    }

    // `fieldLevel`: the piece's result is the field's result (through brace groups, sequences
    // and if branches), so a delivery failure is the field's (E003) rather than an argument's.
    void Walk(std::string_view s, Want want, bool fieldLevel) {
        // Each level parses its piece anew and then works on the source text, with the type name
        // of the root deciding how the text is cut.
        std::unique_ptr<expr::IExpressionPart> root = expr::Expression::buildModel(s);
        std::string_view type = root->TypeName();
        if (type == "ErrorExpression") {
            auto* error = dynamic_cast<expr::ErrorExpression*>(root.get());
            Here("E002", "syntax error: " + (error ? error->Message() : std::string(s)));
            return;
        }
        if (type == "NullExpression")
            return;
        if (type == "Chunk") {
            ChunkRead(s, want);
            return;
        }
        // Tested before Next(), so that a brace group goes to BraceGroup even when further parts
        // follow it.
        if (type == "TripleCombo") {
            BraceGroup(s, want, fieldLevel);
            return;
        }
        if (type == "Expression" || root->Next() || type == "AndExpression" ||
            type == "OrExpression" || type == "LessThanExpression" ||
            type == "GreaterThanExpression") {
            Sequence(s, want, fieldLevel);
            return;
        }
        Function(s, type, want, fieldLevel);
    }

    // A bare word names a state where a truth value, span, time or money is wanted, and only then
    // counts as a read. A bare 5 in a span field gets W004 instead of being recorded, which spares
    // it a second report as a state that nothing sets; in a truth field it is recorded like any
    // other name.
    void ChunkRead(std::string_view s, Want want) {
        std::string_view name = Trim(s);
        if (want == Want::Truth || want == Want::Span || want == Want::Time ||
            want == Want::Money) {
            if (IsWholeNumber(name) && want != Want::Truth)
                Here("W004", "the bare number \"" + std::string(name) + "\" is read as " +
                                 std::string(WantName(want)) +
                                 ": it names a state and gives zero; write span[...], "
                                 "time[...] or cost[...]");
            else
                Read(name);
        }
    }

    // Counting depth finds the brace that closes the first one: in "{a{b}c}d" the group is "a{b}c"
    // and the rest is "d". The group carries the wanted value; the rest is asked for text when
    // text is wanted and is otherwise just parsed.
    void BraceGroup(std::string_view s, Want want, bool fieldLevel) {
        std::size_t open = s.find('{');
        int depth = 0;
        std::size_t close = open;
        for (std::size_t i = open; i < s.size(); ++i) {
            if (s[i] == '{')
                ++depth;
            else if (s[i] == '}' && --depth == 0) {
                close = i;
                break;
            }
        }
        Walk(s.substr(open + 1, close - open - 1), want, fieldLevel);
        if (close + 1 < s.size())
            Walk(s.substr(close + 1), want == Want::Text ? Want::Text : Want::None, fieldLevel);
    }

    void Sequence(std::string_view s, Want want, bool fieldLevel) {
        Cut cut = CutAtSeparators(s);
        // Comparing addresses tells whether s is the field's whole text. Pieces cut from further
        // in begin elsewhere, so a separator inside a brace group or an if branch does not raise
        // this warning.
        if (want == Want::Text && s.data() == site_->expression->Contents().data())
            Here("W008", "the text holds \"" + std::string(1, cut.separators[0]) +
                             "\" outside brackets: it cuts the text, and \"&\", \"#\", \"<\" "
                             "and \">\" turn it into True or False (\"Eat & run\" shows "
                             "\"False\")");
        // For text, each element is asked for text. For other values the first element gives the
        // result and the rest have no wanted value of their own: "x|y&z" in a truth field asks x
        // for a truth value and checks y and z just as operands of '&'.
        std::size_t element = 0;
        std::size_t i = 0;
        while (i < cut.segments.size()) {
            // One element of the sequence: a segment and the operators folded onto it.
            Want elementWant = want == Want::Text ? Want::Text : element == 0 ? want : Want::None;
            std::size_t end = i;
            while (end < cut.separators.size() && cut.separators[end] != '|')
                ++end;
            if (end == i) {
                Walk(cut.segments[i], elementWant, fieldLevel);
            } else {
                Deliver(s, Natural::Truth, elementWant, fieldLevel);
                // Operators fold from the left, so each result becomes the left operand of the
                // next. In "1<2<3" the first comparison gives a truth value where the second reads
                // a whole number, which is E004; "a&b&c" folds without complaint.
                for (std::size_t op = i; op < end; ++op) {
                    char sep = cut.separators[op];
                    Want operand = (sep == '&' || sep == '#') ? Want::Truth : Want::Whole;
                    if (op == i)
                        Walk(cut.segments[i], operand, false);
                    else
                        Deliver(s, Natural::Truth, operand, false); // the fold so far
                    Walk(cut.segments[op + 1], operand, false);
                }
            }
            i = end + 1;
            ++element;
        }
    }

    void Function(std::string_view s, std::string_view type, Want want, bool fieldLevel) {
        // The first '[' and the last ']' bound the argument, so nested calls stay whole:
        // not[has[x]] gives has[x].
        std::size_t open = s.find('[');
        std::size_t close = s.rfind(']');
        std::string_view arg = s.substr(open + 1, close - open - 1);
        std::string_view call = Trim(s.substr(0, close + 1));
        if (type == "IfExpression") {
            auto args = Arguments(arg);
            if (args.size() == 3) {
                Walk(args[0], Want::Truth, false);
                // Either branch can become the result, so both are asked for what the whole if is
                // asked, at the same level.
                Walk(args[1], want, fieldLevel);
                Walk(args[2], want, fieldLevel);
            }
            return;
        }
        // Handled apart because no delivery is tested: it is accepted for whatever is wanted. When
        // a truth value or whole number is wanted, the part before the colon is the state, so
        // has[LastTravelMode:Drive] reads LastTravelMode; otherwise the whole argument is taken as
        // the name. An argument holding brackets is computed, so its state is unknown here and is
        // not recorded.
        if (type == "HasExpression") {
            Walk(arg, Want::Text, false);
            if (arg.find_first_of("[{") == std::string_view::npos) {
                auto colon = arg.find(':');
                Read(colon == std::string_view::npos || (want != Want::Truth && want != Want::Whole)
                         ? Trim(arg)
                         : arg.substr(0, colon));
            }
            return;
        }
        // Truth is the default, so a function with any other result needs a case below, or Deliver
        // judges it by the wrong kind.
        Natural natural = Natural::Truth;
        if (type == "SpanExpression" || type == "UntilExpression")
            natural = Natural::Span;
        else if (type == "TimeExpression")
            natural = Natural::Time;
        else if (type == "CostExpression")
            natural = Natural::Money;
        else if (type == "RandomExpression")
            natural = Natural::Whole;
        Deliver(call, natural, want, fieldLevel);

        if (type == "AfterExpression" || type == "BeforeExpression" || type == "UntilExpression")
            Walk(arg, Want::Time, false);
        else if (type == "TimeExpression" || type == "InExpression" ||
                 type == "LastTravelExpression" || type == "CarLocationExpression")
            Walk(arg, Want::Text, false);
        else if (type == "SpanExpression" || type == "CostExpression")
            Walk(arg, Want::Whole, false);
        else if (type == "NotExpression")
            Walk(arg, Want::Truth, false);
        else if (type == "RandomExpression")
            for (auto a : Arguments(arg))
                Walk(a, Want::Whole, false);
        else if (type == "DayOfWeekExpression")
            Days(arg);
        else if (type == "StatValueExpression")
            Stats(arg);
        // This function depends on a state that its text does not name, so the read is recorded by
        // hand.
        if (type == "LastTravelExpression")
            Read("LastTravelMode");
        if (type == "TriggerExpression")
            report_.stateUses.push_back({std::string(arg), site_->record, StateUse::How::Triggers});
        if (type == "TriggerExpression")
            triggers.try_emplace(std::string(arg), site_->file, site_->line, site_->record,
                                 site_->field);
        if (type == "InExpression")
            NameOf<world::Locations>(Trim(arg), call, "place");
        if (type == "LastTravelExpression")
            NameOf<world::TravelType>(arg, call, "travel mode");
    }

    // A plain-text argument that must name a value of E, ignoring case.
    template <class E>
    void NameOf(std::string_view name, std::string_view call, std::string_view what) {
        if (name.find_first_of("[{") != std::string_view::npos)
            return; // computed: known only when evaluated
        // The lengths are compared first because this form of std::equal reads as many characters
        // from name as known holds.
        auto same = [name](std::string_view known) {
            return known.size() == name.size() &&
                   std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
                       return std::tolower(static_cast<unsigned char>(a)) ==
                              std::tolower(static_cast<unsigned char>(b));
                   });
        };
        const auto& names = EnumInfoOf<E>().names;
        if (std::none_of(names.begin(), names.end(), same))
            Here("W007", "\"" + std::string(call) + "\": \"" + std::string(name) + "\" names no " +
                             std::string(what) + ": it is always false");
    }

    // Names are trimmed but must match exactly: "Mon, Tue" passes and "mon" does not. An empty
    // list is reported for its one empty piece.
    void Days(std::string_view list) {
        const auto& names = EnumInfoOf<world::DayEnum>().names;
        for (auto piece : Split(list, ',')) {
            auto name = Trim(piece);
            if (std::find(names.begin(), names.end(), name) == names.end())
                Here("E005", "days[" + std::string(list) + "]: \"" + std::string(name) +
                                 "\" is not a day name (Sun, Mon, Tue, Wed, Thu, Fri, Sat): "
                                 "evaluating it fails on every day");
        }
    }

    // Blanks divide a clause and are not trimmed, so spacing matters. In "A > 1,B > 2" both
    // clauses have three pieces; with a blank after the comma the second becomes "", "B", ">",
    // "2", and its empty first piece is reported as E006. The value after the comparison is not
    // checked.
    void Stats(std::string_view clauses) {
        const auto& names = EnumInfoOf<world::StatType>().names;
        static const std::set<std::string_view> comparisons = {"<", ">", "<=", ">=", "==", "!="};
        for (auto clause : Split(clauses, ',')) {
            auto pieces = Split(clause, ' ');
            std::string quoted = "requirestats clause \"" + std::string(clause) + "\"";
            if (pieces.size() < 3) {
                Here("W003", quoted + " has fewer than three pieces: it is always false");
                continue;
            }
            if (std::find(names.begin(), names.end(), pieces[0]) == names.end()) {
                Here("E006", quoted + " names no statistic (\"" + std::string(pieces[0]) +
                                 "\"; a blank after a comma counts): evaluating it fails");
                continue;
            }
            if (!comparisons.count(pieces[1]))
                Here("W003", quoted + ": \"" + std::string(pieces[1]) +
                                 "\" is not a comparison (<, >, <=, >=, ==, !=): it is always "
                                 "false");
        }
    }

    CheckReport& report_;
    const ExpressionSite* site_ = nullptr;
    std::set<std::tuple<std::string, int, std::string, std::string, std::string>> seen_;
};

// The flags to set of actions and the names scheduled events use: what content sets.
class SetCollector final : public FieldVisitor {
public:
    SetCollector(Checker& checker, const std::string& file, int line, const std::string& record)
        : checker_(checker), file_(file), line_(line), record_(record) {}

    std::set<std::string> sets;
    std::vector<std::string> triggerNames;

    // Recognises fields by the name strings that Describe passes, so a field renamed there must be
    // renamed here too, or what it sets goes missing without a message.
    void Text(std::string_view name, std::string& value) override {
        if (name == "FinishedFlagToSet")
            FlagsToSet(value);
        else if (name == "ActionAvailableName" && !value.empty())
            sets.insert(value); // the scheduler sets it while an occurrence runs
        else if (name == "TriggerName" && !value.empty())
            triggerNames.push_back(value);
    }
    void Flag(std::string_view, bool&) override {}
    void Number(std::string_view, float&) override {}
    void Integer(std::string_view, std::int32_t&) override {}
    void Expr(std::string_view, ExprPtr&, ExprUse) override {}
    void Enum(std::string_view, const EnumField&) override {}
    void Ref(std::string_view, const RefField&) override {}
    void List(std::string_view, const ListField&) override {}
    void HolderId(std::string_view, std::int32_t&, HolderKind) override {}

private:
    // Flags are joined by '&', and blank pieces are skipped. A plain name sets itself and
    // has[name:value] sets name, so "A & has[B:2]" yields A and B.
    void FlagsToSet(std::string_view flags) {
        if (flags.empty())
            return;
        for (auto piece : Split(flags, '&')) {
            auto part = Trim(piece);
            if (part.empty())
                continue;
            auto root = expr::Expression::buildModel(part);
            if (root->TypeName() != "HasExpression") {
                sets.insert(std::string(part));
                continue;
            }
            auto arg = part.substr(part.find('[') + 1);
            arg = arg.substr(0, arg.rfind(']'));
            auto colon = arg.find(':');
            if (colon == std::string_view::npos) {
                checker_.Add("E007", file_, line_, record_, "FinishedFlagToSet",
                             "the setter \"" + std::string(part) +
                                 "\" has no \":\" (write has[name:value]): performing the "
                                 "action fails");
                continue;
            }
            sets.insert(std::string(arg.substr(0, colon)));
        }
    }

    Checker& checker_;
    const std::string& file_;
    int line_;
    const std::string& record_;
};

// Only a plain action reaches the dialog's in-progress screen as itself: the other kinds hand
// over another action, or show on the phone, which has no such screen.
bool LacksInProgressSubtitle(const Record& record) {
    // The kind is compared exactly, which leaves out derived kinds, and a match is what permits
    // the static_cast below.
    if (record.Kind() != ActionData::KindName)
        return false;
    const auto& action = static_cast<const ActionData&>(record);
    return IsEmpty(action.InProgressSubtitle);
}

// These folders count as entry points: their records need no referrer, so W001 passes them over.
// The trailing slash keeps a folder such as "EventsOld/" from matching "Events/".
bool LoadedByTheGame(std::string_view path) {
    for (std::string_view root :
         {"DataAccessors/", "Events/", "ConsequenceEvents/", "Places/", "Phone/", "Research/"})
        if (path.substr(0, root.size()) == root)
            return true;
    return false;
}

} // namespace

namespace {

// Shared by both public entry points, which differ only in how load fills the store.
template <class LoadInto> CheckReport Check(LoadInto load, const CheckOptions& check) {
    CheckReport report;
    Checker checker(report);
    std::vector<ExpressionSite> sites;
    LoadOptions options;
    options.pictures = check.pictures;
    // Sites are copied during the load and checked after it. By then the vector no longer grows,
    // so the pointer Checker keeps to an element stays valid.
    options.onExpression = [&sites](const ExpressionSite& site) { sites.push_back(site); };

    ContentStore store;
    LoadReport loaded = load(store, options);
    report.files = loaded.files;
    report.records = loaded.records;
    // Load faults go straight to the report: they carry a column, which Add would set to 0, and
    // they are not tested for duplicates.
    for (const auto& fault : loaded.faults)
        report.diagnostics.push_back(Diagnostic{"E001", Severity::Error, fault.file, fault.line,
                                                fault.column, fault.record, fault.field,
                                                fault.message});
    for (const auto& site : sites)
        checker.Check(site);

    if (loaded.ok() && check.requireGameRecords)
        for (const auto& fault : MissingRequiredRecords(store.Records()))
            checker.Add("E008", fault.file, fault.line, fault.record, fault.field, fault.message);
    // Comparing records with one another needs all of them: after a failed load, a setter or
    // referrer that seems missing may just not have been read.
    if (loaded.ok()) {
        // Starts from the states set in code and gathers those of every record before any read is
        // compared, since a setter may come after its reader.
        std::set<std::string> sets(StatesSetByTheGame().begin(), StatesSetByTheGame().end());
        std::vector<std::tuple<std::string, const ContentStore::Entry*>> triggers;
        for (const auto& [path, entry] : store.Records()) {
            SetCollector collector(checker, entry.file, entry.line, path);
            entry.record->Describe(collector);
            sets.insert(collector.sets.begin(), collector.sets.end());
            for (const auto& name : collector.sets)
                report.stateUses.push_back({name, path, StateUse::How::Sets});
            for (auto& name : collector.triggerNames)
                triggers.emplace_back(name, &entry);
            if (entry.referrers == 0 && !LoadedByTheGame(path))
                checker.Add("W001", entry.file, entry.line, path, {},
                            "no record refers to this " + std::string(entry.record->Kind()));
            if (LacksInProgressSubtitle(*entry.record))
                checker.Add("W009", entry.file, entry.line, path, "InProgressSubtitle",
                            "the action has no in-progress subtitle: while it runs the dialog "
                            "shows \"Missing\" (or nothing) under its title");
        }
        for (const auto& [name, at] : checker.reads)
            if (!sets.count(name))
                checker.Add("W002", std::get<0>(at), std::get<1>(at), std::get<2>(at),
                            std::get<3>(at),
                            "the state \"" + name +
                                "\" is read here, but no action's flags and no game code set it");
        // Triggers are compared both ways: W006 is for an expression asking a name that no event
        // has, W005 for an event whose name nothing sets.
        std::set<std::string> triggerNames;
        for (const auto& [name, entry] : triggers)
            triggerNames.insert(name);
        for (const auto& [name, at] : checker.triggers)
            if (!triggerNames.count(name))
                checker.Add("W006", std::get<0>(at), std::get<1>(at), std::get<2>(at),
                            std::get<3>(at),
                            "trigger[" + name +
                                "] names no scheduled event's TriggerName: it is always false");
        for (const auto& [name, entry] : triggers)
            if (!sets.count(name))
                checker.Add("W005", entry->file, entry->line, entry->record->Path(), "TriggerName",
                            "no action's flags set \"" + name + "\": the event can never be done");
    }

    // A stable sort, so findings on the same line of a file keep the order in which they were
    // made, load faults first.
    std::stable_sort(report.diagnostics.begin(), report.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                         return std::tie(a.file, a.line) < std::tie(b.file, b.line);
                     });
    return report;
}

} // namespace

CheckReport CheckContent(const std::filesystem::path& folder, const CheckOptions& check) {
    // Capturing folder by reference is enough, as Check runs the load before it returns.
    return Check(
        [&folder](ContentStore& store, const LoadOptions& options) {
            return store.LoadFolder(folder, options);
        },
        check);
}

CheckReport CheckDocuments(const std::vector<ContentDocument>& documents,
                           const CheckOptions& check) {
    return Check(
        [&documents](ContentStore& store, const LoadOptions& options) {
            return store.LoadDocuments(documents, options);
        },
        check);
}

} // namespace weekwise::content
