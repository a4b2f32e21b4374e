#include "sdk/Values.h"

#include "sdk/Conversions.h"

#include "rob/NumberText.h"

#include <stdexcept>

namespace vtl {

namespace {

void checkIndex(unsigned i, const char* message)
{
    if (i == 0 || i > 6)
        throw std::out_of_range(message);
}

constexpr const char* robJointRange = "RobJoint index out of range (1-6)";
constexpr const char* extJointRange = "ExtJoint index out of range (1-6)";

} // namespace

std::string Pose::toString() const { return sdk::ToRob(*this).toString(); }

bool ExtJoint::valid() const { return sdk::ToRob(*this).valid(); }

bool ExtJoint::isValid(unsigned i) const
{
    checkIndex(i, extJointRange);
    return rob::ExtJoint::valid(values[i - 1]);
}

double ExtJoint::getJointValue(unsigned i) const
{
    checkIndex(i, extJointRange);
    return values[i - 1];
}

std::string ExtJoint::toString() const { return sdk::ToRob(*this).toString(); }

bool RobJoint::valid() const { return sdk::ToRob(*this).isValid(); }

double RobJoint::getJointValue(unsigned i) const
{
    checkIndex(i, robJointRange);
    return values[i - 1];
}

bool RobJoint::isCritical(unsigned i) const
{
    checkIndex(i, robJointRange);
    return sdk::ToRob(*this).isCritical(i);
}

std::string RobJoint::toString() const { return sdk::ToRob(*this).toString(); }

bool ConfData::operator==(const ConfData& other) const { return sdk::ToRob(*this) == sdk::ToRob(other); }

bool ConfData::isAdjacent(const ConfData& other) const { return sdk::ToRob(*this).isAdjacent(sdk::ToRob(other)); }

std::string ConfData::toString() const { return sdk::ToRob(*this).toString(); }

namespace sdk {

sdf::ObjectType ToRob(MotionType type)
{
    switch (type) {
    case MotionType::MoveL: return sdf::ObjectType::MoveL;
    case MotionType::MoveJ: return sdf::ObjectType::MoveJ;
    case MotionType::MoveC: return sdf::ObjectType::MoveC;
    case MotionType::MoveAbsJ: return sdf::ObjectType::MoveAbsJ;
    }
    throw std::logic_error("Invalid motion type");
}

MotionType MotionTypeOf(sdf::ObjectType kind)
{
    switch (kind) {
    case sdf::ObjectType::MoveL: return MotionType::MoveL;
    case sdf::ObjectType::MoveJ: return MotionType::MoveJ;
    case sdf::ObjectType::MoveC: return MotionType::MoveC;
    case sdf::ObjectType::MoveAbsJ: return MotionType::MoveAbsJ;
    default: throw std::logic_error("Invalid motion type");
    }
}

} // namespace sdk

} // namespace vtl
