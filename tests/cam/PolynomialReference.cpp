/*
 * Eigen's solver reads the coefficients through a view, without copying them; the roots are copied
 * out because the solver ends with the call.
 */
#include "PolynomialReference.h"

#include <unsupported/Eigen/Polynomials>

namespace polyref {

std::vector<std::complex<double>> wurzeln(const std::vector<double>& aufsteigend)
{
    const Eigen::Map<const Eigen::VectorXd> koeffizienten(aufsteigend.data(), Eigen::Index(aufsteigend.size()));
    const Eigen::PolynomialSolver<double, Eigen::Dynamic> loeser(koeffizienten);
    const auto& w = loeser.roots();
    return std::vector<std::complex<double>>(w.data(), w.data() + w.size());
}

} // namespace polyref
