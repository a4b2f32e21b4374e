/*
 * Gives the six named fields access by number and carries the unused mark through arithmetic. Both
 * subscript operators find their field through slot, and the accessors, scaling, addition and
 * stream reading go through those operators. Text and stream output take the values from valuesOf
 * instead, so its order must stay that of slot, or written axes would be read back into other
 * fields.
 */
#include "rob/ExtJoint.h"

#include "rob/NumberText.h"

#include <array>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace vtl::rob {

namespace {

double* slot(ExtJoint& e, unsigned i)
{
    switch (i) {
    case 1: return &e.eax_a;
    case 2: return &e.eax_b;
    case 3: return &e.eax_c;
    case 4: return &e.eax_d;
    case 5: return &e.eax_e;
    case 6: return &e.eax_f;
    default: return nullptr;
    }
}

std::array<double, 6> valuesOf(const ExtJoint& e)
{
    return {e.eax_a, e.eax_b, e.eax_c, e.eax_d, e.eax_e, e.eax_f};
}

} // namespace

double& ExtJoint::operator[](unsigned i)
{
    double* value = slot(*this, i);
    if (!value)
        throw std::logic_error("invalid index");
    return *value;
}

double ExtJoint::operator[](unsigned i) const
{
    // The cast only lets slot find the address; nothing is written through it.
    const double* value = slot(const_cast<ExtJoint&>(*this), i);
    if (!value)
        throw std::logic_error("Invalid ExtJoint index: " + std::to_string(i));
    return *value;
}

double ExtJoint::getJointValue(unsigned i) const { return (*this)[i]; }
void ExtJoint::setJointValue(unsigned i, double value) { (*this)[i] = value; }

bool ExtJoint::valid() const
{
    // One axis in use is enough; the record is invalid only when all six hold the mark.
    for (double value : valuesOf(*this)) {
        if (valid(value))
            return true;
    }
    return false;
}

bool ExtJoint::isValid(unsigned i) const { return valid((*this)[i]); }

ExtJoint ExtJoint::operator*(double factor) const
{
    // The result starts with all axes unused, so a skipped axis keeps its mark. Scaling the mark
    // by 2 would give 1.8e10, which counts as in use.
    ExtJoint result;
    for (unsigned i = 1; i <= 6; ++i) {
        const double value = std::as_const(*this)[i];
        if (valid(value))
            result[i] = value * factor;
    }
    return result;
}

ExtJoint ExtJoint::operator+(const ExtJoint& other) const
{
    ExtJoint result;
    for (unsigned i = 1; i <= 6; ++i) {
        const double a = std::as_const(*this)[i], b = other[i];
        // An axis used on one side only is dropped, not copied: 10 plus unused gives unused.
        if (valid(a) && valid(b))
            result[i] = a + b;
    }
    return result;
}

std::string ExtJoint::toString() const
{
    std::string out = "{";
    // Unused axes are printed as their number too, so there are always six entries.
    const auto values = valuesOf(*this);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ", ";
        out += text::general(values[i]);
    }
    return out + "}";
}

std::ostream& operator<<(std::ostream& os, const ExtJoint& axes)
{
    const auto values = valuesOf(axes);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            text::writeBlank(os);
        text::write(os, values[i]);
    }
    return os;
}

std::istream& operator>>(std::istream& is, ExtJoint& axes)
{
    // From a bad value on, the axes keep theirs.
    for (unsigned i = 1; i <= 6; ++i) {
        if (!text::read(is, axes[i]))
            return is;
    }
    return is;
}

} // namespace vtl::rob
