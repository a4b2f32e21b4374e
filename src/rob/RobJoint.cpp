/*
 * Implements both joint classes on one set of helpers, templates that rely only on the field names
 * j1 to j6 the classes share. Whole-set operations copy the fields into a Six, work on that array
 * and, where needed, assign it back; access by number goes through slot. Conversion between the
 * classes copies all six values and, for RRRRRR_P, shifts joint 3 by joint 2, with opposite signs
 * in the two directions.
 */
#include "rob/RobJoint.h"

#include "rob/NumberText.h"

#include <array>
#include <cmath>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace vtl::rob {

namespace {

using Six = std::array<double, 6>;

template <typename Joints>
Six valuesOf(const Joints& j)
{
    return {j.j1, j.j2, j.j3, j.j4, j.j5, j.j6};
}

template <typename Joints>
void assign(Joints& j, const Six& v)
{
    j.j1 = v[0];
    j.j2 = v[1];
    j.j3 = v[2];
    j.j4 = v[3];
    j.j5 = v[4];
    j.j6 = v[5];
}

// Maps the joint number, counted from 1, to its field. Null for 0 and anything above 6 lets each
// caller choose its own answer: at throws, valueOrZero gives 0.0 and the setters do nothing.
template <typename Joints>
double* slot(Joints& j, unsigned i)
{
    switch (i) {
    case 1: return &j.j1;
    case 2: return &j.j2;
    case 3: return &j.j3;
    case 4: return &j.j4;
    case 5: return &j.j5;
    case 6: return &j.j6;
    default: return nullptr;
    }
}

template <typename Joints>
double at(const Joints& j, unsigned i)
{
    // slot exists only for non-const joints; the cast is harmless because the result is only read
    // through a pointer to const.
    const double* value = slot(const_cast<Joints&>(j), i);
    if (!value)
        throw std::logic_error("invalid index");
    return *value;
}

template <typename Joints>
double valueOrZero(const Joints& j, unsigned i)
{
    const double* value = slot(const_cast<Joints&>(j), i);
    return value ? *value : 0.0;
}

// A single set value is enough: five joints at 1e9 and one at 0 give true. Only when all six lie
// within the tolerance of Unset is the result false.
bool anySet(const Six& v, double tolerance)
{
    for (double value : v) {
        if (std::abs(value - RobJoint::Unset) > tolerance)
            return true;
    }
    return false;
}

// The precision matters only in fixed notation; toString passes 0, which is ignored.
std::string braced(const Six& v, const char* open, const char* close, int precision, bool fixedNotation)
{
    std::string out = open;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i)
            out += ", ";
        out += fixedNotation ? text::fixed(v[i], precision) : text::general(v[i]);
    }
    return out + close;
}

void writeSix(std::ostream& os, const Six& v)
{
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i)
            text::writeBlank(os);
        text::write(os, v[i]);
    }
}

// Straight into the joints: from a bad value on, the joints keep theirs.
template <typename Joints>
void readSix(std::istream& is, Joints& j)
{
    // The pointers must stay in the order writeSix uses, since the text holds bare values without
    // names.
    for (double* value : {&j.j1, &j.j2, &j.j3, &j.j4, &j.j5, &j.j6}) {
        if (!text::read(is, *value))
            return;
    }
}

void checkConfig(KinematicConfig config)
{
    if (config != RRRRRR && config != RRRRRR_P)
        throw std::logic_error("KinematicConfig error");
}

// Into [-180, 180] as repeated turns of 360 would bring it (both ends stay),
// without looping on huge or non-finite values.
double regulated(double value)
{
    if (!std::isfinite(value) || (value >= -180 && value <= 180))
        return value;
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 190
    // becomes -170, -190 becomes 170, and 540 leaves 180, which stays.
    double r = std::fmod(value, 360.0);
    if (r > 180)
        r -= 360;
    else if (r < -180)
        r += 360;
    return r;
}

} // namespace

double RobJoint::operator[](unsigned i) const { return at(*this, i); }
double RobJoint::getJointValue(unsigned i) const { return valueOrZero(*this, i); }

void RobJoint::setJointValue(unsigned i, double value)
{
    if (double* s = slot(*this, i))
        *s = value;
}

bool RobJoint::isValid() const { return anySet(valuesOf(*this), tolerance); }
// Indexing throws for a joint number outside 1 to 6, so this does too.
bool RobJoint::isCritical(unsigned i) const { return std::abs((*this)[i]) <= tolerance; }

void RobJoint::regulate()
{
    Six v = valuesOf(*this);
    for (double& value : v)
        value = regulated(value);
    assign(*this, v);
}

// The sum of the absolute differences in degrees, without wrapping: 179 against -179 counts as
// 358, not 2. A joint unset on both sides adds nothing.
double RobJoint::diff(const RobJoint& other) const
{
    const Six a = valuesOf(*this), b = valuesOf(other);
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    return sum;
}

RobJoint RobJoint::Intermediate(const RobJoint& from, const RobJoint& to, double t)
{
    const Six a = valuesOf(from), b = valuesOf(to);
    Six r;
    // Linear per joint: from 10 to 30 at t = 0.25 gives 7.5 + 7.5 = 15. t is not limited, so
    // values outside 0 to 1 extrapolate.
    for (std::size_t i = 0; i < a.size(); ++i)
        r[i] = a[i] * (1 - t) + b[i] * t;
    RobJoint result;
    assign(result, r);
    return result;
}

RobJointA RobJoint::toRobJointA(KinematicConfig config) const
{
    checkConfig(config);
    RobJointA result = toRobJointA();
    if (config == RRRRRR_P)
        result.j3 = j3 + j2;
    return result;
}

RobJointA RobJoint::toRobJointA() const
{
    RobJointA result;
    assign(result, valuesOf(*this));
    return result;
}

std::string RobJoint::toString() const { return braced(valuesOf(*this), "{", "}", 0, false); }
std::string RobJoint::toUIString(int precision) const { return braced(valuesOf(*this), "[", "]", precision, true); }

// Six bare values separated by blanks, the form operator>> reads; the braces and commas of
// toString would make it fail.
std::ostream& operator<<(std::ostream& os, const RobJoint& joints)
{
    writeSix(os, valuesOf(joints));
    return os;
}

std::istream& operator>>(std::istream& is, RobJoint& joints)
{
    readSix(is, joints);
    return is;
}

double RobJointA::operator[](unsigned i) const { return at(*this, i); }
double RobJointA::getJointValue(unsigned i) const { return valueOrZero(*this, i); }

void RobJointA::setJointValue(unsigned i, double value)
{
    if (double* s = slot(*this, i))
        *s = value;
}

bool RobJointA::isValid() const { return anySet(valuesOf(*this), tolerance); }
bool RobJointA::isCritical(unsigned i) const { return std::abs((*this)[i]) <= tolerance; }

RobJoint RobJointA::toRobJoint(KinematicConfig config) const
{
    checkConfig(config);
    RobJoint result = toRobJoint();
    // Undoes the shift of toRobJointA: 20 - 30 gives -10 again. Both directions must be given the
    // same config.
    if (config == RRRRRR_P)
        result.j3 = j3 - j2;
    return result;
}

RobJoint RobJointA::toRobJoint() const
{
    RobJoint result;
    assign(result, valuesOf(*this));
    return result;
}

std::string RobJointA::toString() const { return braced(valuesOf(*this), "{", "}", 0, false); }
std::string RobJointA::toUIString(int precision) const { return braced(valuesOf(*this), "[", "]", precision, true); }

std::ostream& operator<<(std::ostream& os, const RobJointA& joints)
{
    writeSix(os, valuesOf(joints));
    return os;
}

std::istream& operator>>(std::istream& is, RobJointA& joints)
{
    readSix(is, joints);
    return is;
}

} // namespace vtl::rob
