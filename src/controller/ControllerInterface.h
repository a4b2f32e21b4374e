#pragma once

// The faces through which libraries that do not link the controller library
// reach a virtual controller and its I/O signals. Other libraries are compiled
// against the order of these declarations: append, never reorder.

#include "rob/ConfData.h"
#include "rob/ExtJoint.h"
#include "rob/JointTargetA.h"
#include "rob/Pose.h"
#include "rob/RobJointA.h"
#include "rob/RobTarget.h"
#include "rob/TargetConfigurationA.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vtl::rob {
struct Move;
}

namespace vtl {

// I/O signal kinds; the values are the texts' positions, as stored documents
// and peers expect them.
enum class SignalType : int {
    AnalogInput = 0,
    AnalogOutput = 1,
    DigitalInput = 2,
    DigitalOutput = 3,
    GroupInput = 4,
    GroupOutput = 5,
};

// The kind's text; any other value gives the empty text.
inline std::string SignalTypeToString(SignalType type)
{
    switch (type) {
    case SignalType::AnalogInput:
        return "AnalogInput";
    case SignalType::AnalogOutput:
        return "AnalogOutput";
    case SignalType::DigitalInput:
        return "DigitalInput";
    case SignalType::DigitalOutput:
        return "DigitalOutput";
    case SignalType::GroupInput:
        return "GroupInput";
    case SignalType::GroupOutput:
        return "GroupOutput";
    }
    return {};
}

// Compared exactly; a text that names no kind throws std::invalid_argument.
inline SignalType SignalTypeFromString(std::string_view text)
{
    for (int value = 0; value <= 5; ++value) {
        const auto type = static_cast<SignalType>(value);
        if (SignalTypeToString(type) == text)
            return type;
    }
    throw std::invalid_argument("unknown signal type \"" + std::string(text) + "\"");
}

// A signal as connections see it, whether it belongs to a smart component or
// to a controller, so that a value can be delivered to either. A digital
// signal holds an int, analog and group signals a double.
class SignalInterface {
public:
    using Value = std::variant<int, double>;

    virtual ~SignalInterface() = default;

    virtual void setName(std::string name) = 0;
    virtual const std::string& getName() const = 0;
    virtual SignalType getType() const = 0;
    virtual std::string getTypeString() const { return SignalTypeToString(getType()); }
    virtual void setValue(Value value) = 0;
    virtual void setValue(const std::string& text) = 0;
    virtual Value getValue() const = 0;
    virtual int getDigitalValue() const = 0;
    virtual std::string getValueString() const = 0;
    virtual bool isDigital() const
    {
        const SignalType type = getType();
        return type == SignalType::DigitalInput || type == SignalType::DigitalOutput;
    }
    virtual bool isAnalog() const
    {
        const SignalType type = getType();
        return type == SignalType::AnalogInput || type == SignalType::AnalogOutput;
    }
    virtual bool isInput() const
    {
        const SignalType type = getType();
        return type == SignalType::AnalogInput || type == SignalType::DigitalInput || type == SignalType::GroupInput;
    }
    virtual bool isOutput() const
    {
        const SignalType type = getType();
        return type == SignalType::AnalogOutput || type == SignalType::DigitalOutput
            || type == SignalType::GroupOutput;
    }

protected:
    SignalInterface() = default;
    SignalInterface(const SignalInterface&) = default;
    SignalInterface& operator=(const SignalInterface&) = default;
};

// How a motion task's motion controller is reset before moves are added.
enum class MotionMode : int {
    Program = 0,
    Playback = 1,
    PlaybackToTarget = 2,
};

// A virtual controller as other libraries see it; found by id in the object
// registry. Every task id is the id of one of the controller's motion tasks.
class ControllerInterface {
public:
    using Pose = rob::PoseTemplate<double>;

    virtual ~ControllerInterface() = default;

    virtual unsigned getId() const = 0;
    virtual const std::string& getName() const = 0;
    virtual const Pose& getTaskFramePose() const = 0;
    virtual void setTaskFrame(const Pose& pose, bool moveUnits) = 0;
    virtual bool hasRunningTask() const = 0;
    virtual Pose getBasePose(unsigned taskId, const rob::ExtJoint& axes) = 0;
    virtual Pose getBasePose(unsigned taskId) = 0;
    virtual Pose getLinkPose(unsigned taskId, const rob::RobJointA& joints, unsigned link) = 0;
    virtual const std::map<unsigned, SignalInterface*>& getSignals() const = 0;
    virtual SignalInterface* getSignal(unsigned signalId) const = 0;
    // Sets the I/O signal signalId; an unchanged value does nothing. An output
    // passes the value on, dynamic selecting the event path over the static one.
    virtual void setSignalValue(unsigned signalId, std::variant<int, double> value, bool dynamic) = 0;
    virtual void clearTaskConfigs() = 0;
    virtual void addTaskConfig(unsigned taskId, const std::string& taskName, const std::string& entry) = 0;
    virtual void run(bool debug) = 0;
    virtual std::int64_t getTimeStep(unsigned taskId) const = 0;
    virtual std::vector<std::int64_t> getPlannedTime(unsigned taskId) = 0;
    virtual rob::RobTarget getRobTarget(unsigned taskId) = 0;
    virtual rob::JointTargetA getJointTarget(unsigned taskId) = 0;
    virtual Pose getJointTargetPose(unsigned taskId, const rob::JointTargetA& target) = 0;
    virtual rob::ConfData getConfData(unsigned taskId) = 0;
    // The frame on which the mechanical unit ufmec, in the unit group of the
    // task's motion task, carries work objects.
    virtual unsigned getMountingFrameId(unsigned taskId, std::string_view ufmec) const = 0;
    // The world pose of the work object for these external axes; the task's
    // current axes when none of them is in use.
    virtual Pose getWobjWorldPose(unsigned taskId, const rob::WObjData& wobj, const rob::ExtJoint& axes) = 0;
    virtual Pose getWobjTaskPose(unsigned taskId, const rob::WObjData& wobj, const rob::ExtJoint& axes) = 0;
    // wobj with its uframe (stored relative to the anchor object) resolved
    // against the anchor's current world pose, relative to the task frame.
    virtual rob::WObjData getAnchoredWobjdata(unsigned anchorId, const rob::WObjData& wobj) = 0;
    virtual Pose getWristPoseInBase(unsigned taskId, const rob::RobJointA& joints) = 0;
    virtual Pose getWristWorldPose(unsigned taskId) = 0;
    virtual rob::ConfData getConfDataFromRobJoint(unsigned taskId, const rob::RobJointA& joints) = 0;
    virtual rob::TargetConfigurationA getTargetConfigurations(unsigned taskId, const rob::RobTarget& target,
                                                              const rob::WObjData& wobj, const rob::ToolData& tool,
                                                              bool multiTurn) = 0;
    virtual bool isJointTargetReachable(unsigned taskId, const rob::JointTargetA& target) const = 0;
    virtual bool isConfSingular(unsigned taskId, const rob::RobJointA& joints, const rob::RobTarget& target,
                                const rob::WObjData& wobj, const rob::ToolData& tool) const = 0;
    virtual void jogLinear(unsigned taskId, const Pose& pose) = 0;
    virtual void jumpToTarget(unsigned taskId, const rob::RobTarget& target, unsigned instructionId,
                              const rob::WObjData& wobj, const rob::ToolData& tool) = 0;
    virtual void jumpToJointTarget(unsigned taskId, const rob::JointTargetA& target, unsigned instructionId) = 0;
    virtual void jumpToSegmentEnd(unsigned taskId, unsigned instructionId) = 0;
    virtual bool jumpTo(unsigned taskId, unsigned instructionId, std::int64_t time) = 0;
    virtual bool moveToPose(unsigned taskId, const Pose& pose, const rob::ExtJoint& axes) = 0;
    virtual std::optional<rob::RobJointA> computeNominalRobJoint(unsigned taskId, const rob::RobTarget& target,
                                                                 const rob::WObjData& wobj,
                                                                 const rob::ToolData& tool) = 0;
    virtual void initMotion(unsigned taskId, MotionMode mode) = 0;
    virtual bool plan(unsigned taskId, std::vector<rob::Move*>&& moves) = 0;
    virtual void stopMotion(unsigned taskId) = 0;
    virtual void pauseMotion(unsigned taskId) = 0;
    virtual void resumeMotion(unsigned taskId) = 0;
    virtual void stepMotion(unsigned taskId) = 0;
    virtual void playForward(unsigned taskId) = 0;
    virtual void playBackward(unsigned taskId) = 0;
    virtual void playForwardToTarget(unsigned taskId) = 0;
    virtual void playBackwardToTarget(unsigned taskId) = 0;
    virtual void stepForward(unsigned taskId) = 0;
    virtual void stepBackward(unsigned taskId) = 0;
    virtual bool jumpToPathBegin(unsigned taskId) = 0;
    virtual void jumpToPathEnd(unsigned taskId) = 0;
    virtual void notifyValueChanged(SignalInterface* signal) = 0;
    // Declared after the operations other libraries were built against, so
    // that their slots stay where they are.
    // The TCP of the tool the task's program works with, in its current work
    // object; empty when the controller cannot tell (no program move yet).
    virtual std::optional<rob::RobTarget> getTcpInActiveWobj(unsigned) { return std::nullopt; }

protected:
    ControllerInterface() = default;
    ControllerInterface(const ControllerInterface&) = default;
    ControllerInterface& operator=(const ControllerInterface&) = default;
};

} // namespace vtl
