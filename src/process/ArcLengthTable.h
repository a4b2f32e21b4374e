#pragma once

#include <cstddef>
#include <vector>

class Adaptor3d_Curve;

namespace vtl::process {

// Arc length along one curve over its whole parameter range: a table of
// cumulative lengths at the curve's smoothness breaks (knots), each piece
// split until its Gauss–Legendre length agrees with that of its two halves.
// Lengths inside a piece are integrated again from the piece's start, so no
// error accumulates along the curve. Holds no reference to the curve: every
// query takes the curve the table was built for.
class ArcLengthTable
{
public:
    explicit ArcLengthTable(const Adaptor3d_Curve& curve);

    // The curve's whole length.
    double total() const { return lengths.back(); }

    // Length from the curve's first parameter to u (negative below it).
    double lengthAt(const Adaptor3d_Curve& curve, double u) const;

    // The parameter at arc length s from the curve's first parameter, s
    // clamped to [0, total()]. Newton steps on the parameter, kept inside
    // the piece by bisection; guess (when inside the piece) is where they
    // start, else the piece's linear interpolation.
    double parameterAt(const Adaptor3d_Curve& curve, double s, double guess) const;

private:
    std::size_t pieceOfLength(double s) const;
    std::size_t pieceOfParameter(double u) const;

    std::vector<double> params;  // piece bounds, ascending
    std::vector<double> lengths; // cumulative length at each bound
};

} // namespace vtl::process
