/*
 * Compares arm configurations and turns them into text and back. Besides plain equality there is a
 * looser match for joints at a critical value, and adjacency within fixed distances. The stream
 * operators write and read the four numbers in one order, cf1, cf4, cf6, cfx, so a change of order
 * must be made in both.
 */
#include "rob/ConfData.h"

#include "rob/NumberText.h"
#include "rob/Quadrant.h"
#include "rob/RobJoint.h"

#include <cstdlib>
#include <istream>
#include <ostream>

namespace vtl::rob {

namespace {

// The sign moves into the letter: -3 becomes quadrant::n3 and 3 becomes quadrant::p3. Zero and
// every number outside -8 to 7 become quadrant::p0.
std::string quadrantName(int q)
{
    if (q >= -8 && q <= -1)
        return "quadrant::n" + std::to_string(-q);
    if (q >= 1 && q <= 7)
        return "quadrant::p" + std::to_string(q);
    return "quadrant::p0";
}

// Shared by both joint record types, which need only offer isCritical. A joint that is not
// critical must have exactly the same quadrant, and cfx must match exactly in either case.
template <typename Joints>
bool criticalEqual(const ConfData& self, const Joints& joints, const ConfData& other)
{
    for (int axis : {1, 4, 6}) {
        const bool pass = joints.isCritical(static_cast<unsigned>(axis))
            ? self.isCriticalEqualSingle(other, axis)
            : self.getQuadrant(axis) == other.getQuadrant(axis);
        if (!pass)
            return false;
    }
    return self.cfx == other.cfx;
}

std::string joined(const ConfData& c, const char* open, const char* close)
{
    return open + std::to_string(c.cf1) + ", " + std::to_string(c.cf4) + ", " + std::to_string(c.cf6) + ", "
        + std::to_string(c.cfx) + close;
}

} // namespace

int ConfData::getQuadrant(int axis) const
{
    switch (axis) {
    case 1: return cf1;
    case 4: return cf4;
    case 6: return cf6;
    default: return 0;
    }
}

bool ConfData::isAdjacent(const ConfData& other) const
{
    // The limits hold for each field, not for the sum: {0, 0, 0, 1} and {2, -2, 0, 2} are
    // adjacent, although diff146 gives 4 for them.
    return std::abs(cf1 - other.cf1) <= 2 && std::abs(cf4 - other.cf4) <= 2 && std::abs(cf6 - other.cf6) <= 2
        && std::abs(cfx - other.cfx) <= 1;
}

int ConfData::diff146(const ConfData& other) const
{
    return std::abs(cf1 - other.cf1) + std::abs(cf4 - other.cf4) + std::abs(cf6 - other.cf6);
}

bool ConfData::isCriticalEqualSingle(const ConfData& other, int axis) const
{
    return AreCriticalEqualQuad(getQuadrant(axis), other.getQuadrant(axis));
}

bool ConfData::isCriticalEqual(const RobJoint& joints, const ConfData& other) const
{
    return criticalEqual(*this, joints, other);
}

bool ConfData::isCriticalEqual(const RobJointA& joints, const ConfData& other) const
{
    return criticalEqual(*this, joints, other);
}

std::string ConfData::toString() const { return joined(*this, "{", "}"); }
std::string ConfData::toUIString() const { return joined(*this, "[", "]"); }

std::string ConfData::toUlvarString() const
{
    return "{" + quadrantName(cf1) + ", " + quadrantName(cf4) + ", " + quadrantName(cf6) + ", " + quadrantName(cfx)
        + "}";
}

std::string ConfData::toKrlString() const
{
    // Indexed by cfx. The first digit is its 4 bit, the second its 2 bit inverted, the third its 1
    // bit: cfx 5 (4 + 1) gives 111.
    static const char* const digits[] = {"010", "011", "000", "001", "110", "111", "100", "101"};
    std::string out = "S 'B";
    if (cfx >= 0 && cfx <= 7)
        out += std::string(digits[cfx]) + "'";
    return out;
}

std::ostream& operator<<(std::ostream& os, const ConfData& conf)
{
    text::write(os, conf.cf1);
    text::writeBlank(os);
    text::write(os, conf.cf4);
    text::writeBlank(os);
    text::write(os, conf.cf6);
    text::writeBlank(os);
    text::write(os, conf.cfx);
    return os;
}

std::istream& operator>>(std::istream& is, ConfData& conf)
{
    // The && chain stops at the first failed read, which is what leaves the later fields
    // untouched.
    text::read(is, conf.cf1) && text::read(is, conf.cf4) && text::read(is, conf.cf6) && text::read(is, conf.cfx);
    return is;
}

} // namespace vtl::rob
