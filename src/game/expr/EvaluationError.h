#pragma once

#include <stdexcept>
#include <string>

namespace weekwise::expr {

// The one failure evaluation raises: a result type a node cannot give, a malformed day or
// statistic name, a setter without ":". Expression classes never catch it; the caller that owns
// the work does (Expression::Test() is the one exception, it reports it as text).
class EvaluationError : public std::runtime_error {
public:
    explicit EvaluationError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace weekwise::expr
