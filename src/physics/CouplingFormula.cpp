/*
 * Evaluates a formula text with muParser over a list of numbers and returns the result when it is
 * finite; any other outcome becomes a std::runtime_error that quotes the formula.
 */
#include "physics/CouplingFormula.h"

#include <muParser.h>

#include <cmath>
#include <stdexcept>

namespace vtl::physics {

double EvaluateCouplingFormula(const std::string& formula, const std::vector<double>& values)
{
    constexpr double Pi = 3.141592653589793;
    // muparser binds variables by address: the list stays unchanged while the
    // parser lives.
    std::vector<double> variables(values);
    try {
        mu::Parser parser;
        // Numbering starts at one: the values {0.5, 2} become a1 = 0.5 and a2 = 2, so "a1*a2"
        // gives 1.
        for (std::size_t i = 0; i < variables.size(); ++i)
            parser.DefineVar("a" + std::to_string(i + 1), &variables[i]);
        parser.DefineConst("pi", Pi);
        parser.SetExpr(formula);
        const double result = parser.Eval();
        // Infinity or NaN falls past the handlers to the last throw.
        if (std::isfinite(result))
            return result;
    } catch (const mu::Parser::exception_type& error) {
        throw std::runtime_error("formula \"" + formula + "\": " + error.GetMsg());
    } catch (const std::exception& error) {
        throw std::runtime_error("formula \"" + formula + "\": " + error.what());
    }
    throw std::runtime_error("formula \"" + formula + "\" gives no finite value");
}

} // namespace vtl::physics
