#pragma once

#include <string>
#include <vector>

namespace vtl::physics {

// The value of a coupled joint's formula: the lead joints' values are the
// variables a1, a2, ... in order, "pi" is a constant. std::runtime_error
// naming the formula and why it gave no finite value. Stands alone (muparser
// only), so that outside formulas can be tried on it directly.
double EvaluateCouplingFormula(const std::string& formula, const std::vector<double>& values);

} // namespace vtl::physics
