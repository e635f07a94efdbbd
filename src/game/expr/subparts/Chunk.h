#pragma once

#include "game/expr/IExpressionPart.h"

#include <memory>
#include <string>

namespace weekwise::expr {

// Plain text as written, blanks included. As text it shows the value of a state of exactly that
// name when one exists (so a bare flag name reads "True"), otherwise itself; as a whole number
// it is the trimmed text read as a number; as anything else it reads the state named by the
// trimmed text.
class Chunk final : public IExpressionPart {
public:
    explicit Chunk(std::string chunk) : _chunk(std::move(chunk)) {}

    const std::string& Text() const { return _chunk; }

    bool WriteText(std::string& out) override;
    bool EvaluateTruth() override;
    std::int32_t EvaluateWhole() override;
    world::ClockSpan EvaluateSpan() override;
    world::ClockTime EvaluateTime() override;
    world::Transaction EvaluateMoney() override;
    IExpressionPart* Next() const override { return _next.get(); }
    void SetNext(std::unique_ptr<IExpressionPart> next) override { _next = std::move(next); }
    std::unique_ptr<IExpressionPart> TakeNext() override { return std::move(_next); }
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "Chunk"; }

private:
    std::string _chunk;
    std::unique_ptr<IExpressionPart> _next;
    // The states' revision under which no state is named like this text: most text is not a
    // state name, and the lookup is then skipped until the states change.
    std::uint64_t _absentUnder = 0;
};

} // namespace weekwise::expr
