/*
 * Answers whether one kind equals another or lies in the group that the other heads, using a table
 * of enum ranges with both ends included.
 */
#include "sdformat/ObjectType.h"

#include <array>

namespace sdf {

namespace {

struct Group
{
    ObjectType head;
    ObjectType first;
    ObjectType last;
};

// Ranges may nest: LineSensor (25) lies in Sensor, 24 to 26, and also in SmartComponent, 12 to 29.
// A new member needs a value inside its group's range, or the range here must grow with it.
constexpr std::array<Group, 11> groups{{
    {ObjectType::Mechanism, ObjectType::Mechanism, ObjectType::Device},
    {ObjectType::SmartComponent, ObjectType::SmartComponent, ObjectType::Spray},
    {ObjectType::UserComponent, ObjectType::UserComponent, ObjectType::StationLogic},
    {ObjectType::Sensor, ObjectType::Sensor, ObjectType::PlaneSensor},
    {ObjectType::Instruction, ObjectType::Instruction, ObjectType::ActionInst},
    {ObjectType::MoveInst, ObjectType::MoveInst, ObjectType::MoveAbsJ},
    {ObjectType::DataItem, ObjectType::DataItem, ObjectType::JointTargetDataItem},
    {ObjectType::Frame, ObjectType::Frame, ObjectType::Wrist},
    {ObjectType::Operation, ObjectType::Operation, ObjectType::CompoundOperation},
    {ObjectType::PathOperation, ObjectType::PathOperation, ObjectType::ProcessOperation},
    {ObjectType::ProcessSubOperation, ObjectType::ProcessSubOperation, ObjectType::FeatureOperation},
}};

} // namespace

bool isKindOf(ObjectType kind, ObjectType t)
{
    for (const Group& group : groups) {
        if (group.head == t)
            return kind >= group.first && kind <= group.last;
    }
    // A kind that heads no group matches only itself.
    return kind == t;
}

} // namespace sdf
