// Coupled joints follow formulas stored in mechanism documents: evaluating
// one gives a finite value or throws std::runtime_error, never anything else.
// The first byte gives the number of joint values (0 to 7), the next eight
// bytes per value the values, the rest is the formula.
#include "FuzzSupport.h"

#include "physics/CouplingFormula.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t count = data[0] % 8;
    std::size_t at = 1;
    std::vector<double> values;
    for (std::size_t i = 0; i < count && at + sizeof(double) <= size; ++i, at += sizeof(double)) {
        double value;
        std::memcpy(&value, data + at, sizeof value);
        values.push_back(value);
    }
    const std::string formula(reinterpret_cast<const char*>(data + at), size - at);
    try {
        const double result = vtl::physics::EvaluateCouplingFormula(formula, values);
        if (!std::isfinite(result))
            fuzz::violated("a formula gave a non-finite value", formula);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
