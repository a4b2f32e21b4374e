#pragma once

#include "sdk/Instruction.h"
#include "sdk/JointTarget.h"
#include "sdk/RobTarget.h"
#include "sdk/Speeddata.h"
#include "sdk/Tooldata.h"
#include "sdk/Wobjdata.h"
#include "sdk/Zonedata.h"

#include <optional>

namespace vtl {

// A move instruction (MoveL, MoveJ, MoveC or MoveAbsJ), read at each call.
class VTL_SDK_EXPORT MoveInstruction : public Instruction {
public:
    MotionType getMotionType();
    RobTarget getRobTarget();
    // MoveC only.
    RobTarget getCircle();
    JointTarget getJointTarget();
    Speeddata getSpeeddata();
    Zonedata getZonedata();
    Tooldata getTooldata();
    Wobjdata getWobjdata();
    // The arm joints at which the move ends: a MoveAbsJ's own; otherwise the
    // controller's solution of the target's configuration, exact first, then
    // one equal but for joints at a quadrant boundary; empty without one.
    std::optional<RobJoint> getRobJoint();
    std::string getComment();
    // One undo step.
    void setComment(const std::string& text);

private:
    friend struct sdk::Access;
    explicit MoveInstruction(unsigned id) : Instruction(id) {}
};

} // namespace vtl
