#pragma once

#include "game/expr/IExpressionPart.h"

#include <memory>

namespace weekwise::expr {

// Text with one brace group: the Chunk before "{", whose Next is the Expression inside the
// braces, whose Next in turn is the Expression of the text after "}" (or none). As text the
// three join; as anything else only the group counts.
class TripleCombo final : public IExpressionPart {
public:
    // `start` must already link to the group; `nonString` is that group.
    TripleCombo(std::unique_ptr<IExpressionPart> start, IExpressionPart* nonString)
        : _start(std::move(start)), _nonString(nonString) {}

    IExpressionPart* Start() const { return _start.get(); }
    IExpressionPart* Group() const { return _nonString; }

    bool WriteText(std::string& out) override;
    bool EvaluateTruth() override { return _nonString->EvaluateTruth(); }
    std::int32_t EvaluateWhole() override { return _nonString->EvaluateWhole(); }
    world::ClockSpan EvaluateSpan() override { return _nonString->EvaluateSpan(); }
    world::ClockTime EvaluateTime() override { return _nonString->EvaluateTime(); }
    world::Transaction EvaluateMoney() override { return _nonString->EvaluateMoney(); }
    IExpressionPart* Next() const override { return _next.get(); }
    void SetNext(std::unique_ptr<IExpressionPart> next) override { _next = std::move(next); }
    std::unique_ptr<IExpressionPart> TakeNext() override { return std::move(_next); }
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "TripleCombo"; }

private:
    std::unique_ptr<IExpressionPart> _start; // owns the group through its Next
    IExpressionPart* _nonString;
    std::unique_ptr<IExpressionPart> _next;
};

} // namespace weekwise::expr
