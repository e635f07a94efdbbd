#pragma once

#include "game/expr/IExpressionPart.h"

#include <memory>
#include <string>
#include <string_view>

namespace weekwise::expr {

// A syntax error. The message is formatted and written to the error log once, when the parser
// makes the node; it then reads as the message when asked for text and as the default of every
// other type, so a faulty condition is false and a faulty cost is 0 dollars.
class ErrorExpression final : public IExpressionPart {
public:
    ErrorExpression(std::string_view format, std::string_view arg0 = {},
                    std::string_view arg1 = {});

    const std::string& Message() const { return _error; }

    bool WriteText(std::string& out) override;
    bool EvaluateTruth() override { return false; }
    std::int32_t EvaluateWhole() override { return 0; }
    world::ClockSpan EvaluateSpan() override { return {}; }
    world::ClockTime EvaluateTime() override { return world::ClockTime::Restore(0, false); }
    world::Transaction EvaluateMoney() override { return {}; }
    IExpressionPart* Next() const override { return nullptr; }
    void SetNext(std::unique_ptr<IExpressionPart>) override {}
    std::unique_ptr<IExpressionPart> TakeNext() override { return nullptr; }
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "ErrorExpression"; }

private:
    std::string _error;
};

// The empty text: the default of every type, no text for text.
class NullExpression final : public IExpressionPart {
public:
    bool WriteText(std::string&) override { return false; }
    bool EvaluateTruth() override { return false; }
    std::int32_t EvaluateWhole() override { return 0; }
    world::ClockSpan EvaluateSpan() override { return {}; }
    world::ClockTime EvaluateTime() override { return world::ClockTime::Restore(0, false); }
    world::Transaction EvaluateMoney() override { return {}; }
    IExpressionPart* Next() const override { return nullptr; }
    void SetNext(std::unique_ptr<IExpressionPart>) override {}
    std::unique_ptr<IExpressionPart> TakeNext() override { return nullptr; }
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "NullExpression"; }
};

} // namespace weekwise::expr
