#pragma once

#include "rob/ExtJoint.h"
#include "rob/Pose.h"
#include "rob/WObjData.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace vtl {

// I/O signals shared by controllers and smart components. The values are the
// type names' positions, as stored documents and peers expect them.
enum class SignalType : int {
    AnalogInput = 0,
    AnalogOutput = 1,
    DigitalInput = 2,
    DigitalOutput = 3,
    GroupInput = 4,
    GroupOutput = 5,
};

inline constexpr std::string_view signalTypeNames[] = {"AnalogInput", "AnalogOutput", "DigitalInput",
                                                       "DigitalOutput", "GroupInput", "GroupOutput"};

// std::invalid_argument for a text outside the six names.
inline SignalType toSignalType(std::string_view name)
{
    for (int i = 0; i < 6; ++i) {
        if (signalTypeNames[i] == name)
            return static_cast<SignalType>(i);
    }
    throw std::invalid_argument("unknown signal type '" + std::string(name) + "'");
}

// Empty for a value outside the six kinds.
inline std::string_view signalTypeName(SignalType type)
{
    const int index = static_cast<int>(type);
    return index >= 0 && index < 6 ? signalTypeNames[index] : std::string_view();
}

// What the task model asks of the controller that runs a task. The virtual
// controller implements it on its registered station object, so a task finds
// it by id in the object registry.
class ControllerInterface
{
public:
    virtual ~ControllerInterface() = default;

    // The frame on which the mechanical unit ufmec, in the unit group of the
    // task's motion task, carries work objects.
    virtual unsigned getMountingFrameId(unsigned taskId, std::string_view ufmec) const = 0;
    // wobj with its uframe (stored relative to the anchor object) resolved
    // against the anchor's current world pose, relative to the task frame.
    virtual rob::WObjData getAnchoredWobjdata(unsigned anchorId, const rob::WObjData& wobj) = 0;
    // The world pose of the work object for these external axes; the task's
    // current axes when none of them is in use.
    virtual rob::PoseTemplate<double> getWobjWorldPose(unsigned taskId, const rob::WObjData& wobj,
                                                       const rob::ExtJoint& axes) = 0;

    // Sets the I/O signal signalId; an unchanged value does nothing. An output
    // passes the value on, dynamic selecting the event path over the static
    // one. Controllers without I/O refuse it.
    virtual void setSignalValue(unsigned signalId, std::variant<int, double> value, bool dynamic)
    {
        (void)value;
        (void)dynamic;
        throw std::logic_error("controller has no signal " + std::to_string(signalId));
    }

protected:
    ControllerInterface() = default;
    ControllerInterface(const ControllerInterface&) = default;
    ControllerInterface& operator=(const ControllerInterface&) = default;
};

} // namespace vtl
