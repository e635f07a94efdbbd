#pragma once

#include "game/content/ActionData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace weekwise::content {

class PreActionScheduleEvent;

// One button of a choice dialog or of the phone (a plain record, embedded in its dialog and
// shared by pointer with the dialog window).
struct ActionButtonData {
    enum class ButtonType : std::int32_t {
        Cancel = 0,
        Execute = 1,
        ChangeTask = 2,
        Travel = 3,
        Done = 4,
        Yes = 5,
        No = 6,
        Back = 7,
        OnCooldown = 8,
        ShowMessages = 9,
        ShowPhone = 10,
        WebLink = 11,
    };

    ButtonType Type = ButtonType::Cancel;
    ExprPtr Predicate; // empty means always
    ExprPtr Title;
    ExprPtr MinuteCost;
    ExprPtr MoneyCost;
    ActionPtr Action;
    ExprPtr WebLink; // its source text is the address
    std::shared_ptr<ChoiceDialogData> OtherTaskToDo;
    world::TravelType TravelMode = world::TravelType::Drive;
    world::Locations Location = world::Locations::Bedroom;
    std::shared_ptr<PreActionScheduleEvent> Evt;

    // Travel by Walk, Bus or Drive has a fixed caption; otherwise Title as text, "Missing"
    // without a Title expression, no text when the expression gives none.
    std::optional<std::string> TitleParsed() const;
    // Action's CooldownTitle as text; "Missing" when that expression is absent or empty.
    std::optional<std::string> CoolDownTitle() const;
    // Cancel: ""; ChangeTask: "..."; otherwise the cost as text, "-1" without an expression.
    std::string CostParsed() const;
    std::string MoneyParsed() const;
    world::ClockSpan CostSpan() const;
    world::Transaction CostTransaction() const;
};

using ButtonPtr = std::shared_ptr<ActionButtonData>;

// A dialog: a title, a subtitle, buttons and an optional content template.
class ChoiceDialogData : public Record {
public:
    static constexpr std::string_view KindName = "ChoiceDialogData";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    ExprPtr Title;
    ExprPtr SubTitle;
    std::vector<ButtonPtr> Buttons;
    // Template under "Content/"; "Shopping" also adds the mall's current item as a button.
    std::string SpecialContentName;

    // No text when the expression is absent.
    std::optional<std::string> TitleParsed() const;
    std::optional<std::string> SubTitleParsed() const;
    // The buttons whose predicate is absent, empty or true, in order; then, for "Shopping", the
    // mall's current item button when a mall is showing one.
    std::vector<ButtonPtr> GetActiveButtons() const;
};

using DialogPtr = std::shared_ptr<ChoiceDialogData>;

// An entry of a place's choice list.
class ChoiceData : public Record {
public:
    static constexpr std::string_view KindName = "ChoiceData";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    std::string Icon;
    DialogPtr DialogWindow;
    ExprPtr Predicate; // empty means always
};

void Describe(FieldVisitor& v, ActionButtonData& button);

} // namespace weekwise::content
