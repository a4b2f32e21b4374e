#pragma once

#include <iosfwd>
#include <string>

namespace vtl::rob {

// Six external-axis values, axes 1 to 6 (a length or an angle by the kind of
// axis); 9e9 marks an axis not in use.
class ExtJoint {
public:
    static constexpr double Unused = 9e9;

    double eax_a{Unused};
    double eax_b{Unused};
    double eax_c{Unused};
    double eax_d{Unused};
    double eax_e{Unused};
    double eax_f{Unused};

    ExtJoint() = default;

    // Outside 1..6: std::logic_error "invalid index".
    double& operator[](unsigned i);
    // Outside 1..6: std::logic_error "Invalid ExtJoint index: " and the index.
    double operator[](unsigned i) const;
    double getJointValue(unsigned i) const;
    void setJointValue(unsigned i, double value);

    // Not exactly 9e9; a value that is not a number counts as in use.
    static bool valid(double value) { return value != Unused; }
    bool valid() const;
    bool isValid(unsigned i) const;

    // Each axis in use scaled; the others stay unused.
    ExtJoint operator*(double factor) const;
    // Sums where both use the axis; every other axis unused.
    ExtJoint operator+(const ExtJoint& other) const;

    std::string toString() const;
};

std::ostream& operator<<(std::ostream& os, const ExtJoint& axes);
// On a malformed or missing value the stream fails; the fields from that value
// on keep what they held.
std::istream& operator>>(std::istream& is, ExtJoint& axes);

} // namespace vtl::rob
