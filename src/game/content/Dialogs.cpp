/*
 * Describes buttons, dialogs and choice entries field by field to a FieldVisitor, and turns their
 * expressions into captions, costs and the list of buttons to show. Evaluation goes through the
 * helpers of Evaluate.h, which give a default for a null or failing expression, so the getters
 * test for null only where they want another fallback. Results are worked out anew at each call
 * and nothing is cached, so a caller sees the current value of an expression.
 */
#include "game/content/Dialogs.h"

#include "game/content/ContentHooks.h"
#include "game/content/Enums.h"
#include "game/content/Evaluate.h"

namespace weekwise::content {

using Type = ActionButtonData::ButtonType;

void Describe(FieldVisitor& v, ActionButtonData& b) {
    v.Enum("Type", MakeEnum(b.Type));
    v.Expr("Predicate", b.Predicate, ExprUse::Truth);
    v.Expr("Title", b.Title, ExprUse::Text);
    // The same expression is read twice, as text by CostParsed and as a span by CostSpan, so it
    // must be able to give both.
    v.Expr("MinuteCost", b.MinuteCost, ExprUse::SpanAndText);
    v.Expr("MoneyCost", b.MoneyCost, ExprUse::MoneyAndText);
    v.Ref("Action", SavedById(MakeRef(b.Action), HolderKind::Actions));
    v.Expr("WebLink", b.WebLink, ExprUse::Raw);
    v.Ref("OtherTaskToDo", MakeRef(b.OtherTaskToDo));
    v.Enum("TravelMode", MakeEnum(b.TravelMode));
    v.Enum("Location", MakeEnum(b.Location));
    v.Ref("Evt", MakeRef(b.Evt));
}

std::optional<std::string> ActionButtonData::TitleParsed() const {
    // The first Type is the field. Before "::" the language looks up only types and namespaces, so
    // the second finds the alias at the top of the namespace.
    if (Type == Type::Travel) {
        switch (TravelMode) {
        case world::TravelType::Walk:
            return std::string("Walk");
        case world::TravelType::Bus:
            return std::string("Take the bus");
        case world::TravelType::Drive:
            return std::string("Drive");
        // Other travel modes take their caption from Title, as buttons that do not travel do.
        default:
            break;
        }
    }
    if (!Title)
        return std::string("Missing");
    return EvalText(Title);
}

std::optional<std::string> ActionButtonData::CoolDownTitle() const {
    // Stricter than TitleParsed: empty source text also counts as missing here, while there only a
    // null Title does.
    if (!Action || IsEmpty(Action->CooldownTitle))
        return std::string("Missing");
    return EvalText(Action->CooldownTitle);
}

namespace {

std::string CostText(Type type, const ExprPtr& cost) {
    // These two types are settled before the expression is looked at, so their cost is not
    // evaluated for display.
    if (type == Type::Cancel)
        return "";
    if (type == Type::ChangeTask)
        return "...";
    if (!cost)
        return "-1";
    // A failed evaluation ends up as "", which keeps it distinct from the "-1" of an absent
    // expression.
    return EvalText(cost).value_or("");
}

} // namespace

std::string ActionButtonData::CostParsed() const {
    return CostText(Type, MinuteCost);
}
std::string ActionButtonData::MoneyParsed() const {
    return CostText(Type, MoneyCost);
}
// Looks at the expression alone, not at Type: a Cancel button with a MinuteCost shows "" in
// CostParsed but still yields that span here.
world::ClockSpan ActionButtonData::CostSpan() const {
    return EvalSpan(MinuteCost);
}
world::Transaction ActionButtonData::CostTransaction() const {
    return EvalMoney(MoneyCost);
}

// --- ChoiceDialogData ---

void ChoiceDialogData::Describe(FieldVisitor& v) {
    v.Expr("Title", Title, ExprUse::Text);
    v.Expr("SubTitle", SubTitle, ExprUse::Text);
    v.List("Buttons", MakeSharedList(Buttons, [](FieldVisitor& fv, ActionButtonData& b) {
               // Qualified because the member Describe hides the free function inside this class.
               content::Describe(fv, b);
           }));
    v.Text("SpecialContentName", SpecialContentName);
}

std::optional<std::string> ChoiceDialogData::TitleParsed() const {
    return EvalText(Title);
}
std::optional<std::string> ChoiceDialogData::SubTitleParsed() const {
    return EvalText(SubTitle);
}

std::vector<ButtonPtr> ChoiceDialogData::GetActiveButtons() const {
    std::vector<ButtonPtr> active;
    for (const auto& button : Buttons)
        if (button && HoldsOrEmpty(button->Predicate))
            active.push_back(button);
    if (SpecialContentName == "Shopping") {
        // Both the hook and the button it returns may be absent, and then the list stays as it is.
        // This button is added without testing its predicate.
        auto& hooks = ContentHooks::Current();
        if (hooks.CurrentMallItemButton)
            if (auto item = hooks.CurrentMallItemButton())
                active.push_back(std::move(item));
    }
    return active;
}

void ChoiceData::Describe(FieldVisitor& v) {
    v.Text("Icon", Icon);
    v.Ref("DialogWindow", MakeRef(DialogWindow));
    v.Expr("Predicate", Predicate, ExprUse::Truth);
}

} // namespace weekwise::content
