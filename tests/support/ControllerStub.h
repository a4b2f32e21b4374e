/*
 * Gives test fakes a concrete base that implements the controller interface without any robot,
 * planner or simulation behind it. Queries return zero, false, null or a value-initialised result,
 * and commands return without effect, so no call influences a later one. The exception is the task
 * frame, which is stored and read back. The name and the signal map are also real state, but a
 * test or derived fake fills them directly through the public fields.
 */
#pragma once

#include "controller/ControllerInterface.h"

#include <map>
#include <string>

namespace testsupport {

// A controller that answers every operation with a neutral value, so a test
// fake overrides only what its test asks.
class ControllerStub : public vtl::ControllerInterface {
public:
    // Instances share id 0, so a test that tells controllers apart by id has to override this.
    unsigned getId() const override { return 0; }
    const std::string& getName() const override { return name; }
    const Pose& getTaskFramePose() const override { return taskFrame; }
    // The flag is ignored and no other pose follows the new frame: after this call
    // getTaskFramePose() returns the pose given, while getBasePose() still returns a
    // value-initialised one.
    void setTaskFrame(const Pose& pose, bool) override { taskFrame = pose; }
    bool hasRunningTask() const override { return false; }
    // A fake that overrides just one of the two getBasePose overloads hides the other for calls
    // made through its own type; calls through ControllerInterface still reach both.
    Pose getBasePose(unsigned, const vtl::rob::ExtJoint&) override { return {}; }
    Pose getBasePose(unsigned) override { return {}; }
    Pose getLinkPose(unsigned, const vtl::rob::RobJointA&, unsigned) override { return {}; }
    const std::map<unsigned, vtl::SignalInterface*>& getSignals() const override { return signalMap; }
    // Does not consult signalMap: with an entry under 7, getSignals() shows it but getSignal(7) is
    // still null. A fake that needs lookup by id overrides this too.
    vtl::SignalInterface* getSignal(unsigned) const override { return nullptr; }
    void setSignalValue(unsigned, std::variant<int, double>, bool) override {}
    void clearTaskConfigs() override {}
    void addTaskConfig(unsigned, const std::string&, const std::string&) override {}
    // Leaves no trace, so hasRunningTask() stays false afterwards.
    void run(bool) override {}
    std::int64_t getTimeStep(unsigned) const override { return 0; }
    std::vector<std::int64_t> getPlannedTime(unsigned) override { return {}; }
    vtl::rob::RobTarget getRobTarget(unsigned) override { return {}; }
    vtl::rob::JointTargetA getJointTarget(unsigned) override { return {}; }
    Pose getJointTargetPose(unsigned, const vtl::rob::JointTargetA&) override { return {}; }
    vtl::rob::ConfData getConfData(unsigned) override { return {}; }
    unsigned getMountingFrameId(unsigned, std::string_view) const override { return 0; }
    Pose getWobjWorldPose(unsigned, const vtl::rob::WObjData&, const vtl::rob::ExtJoint&) override { return {}; }
    Pose getWobjTaskPose(unsigned, const vtl::rob::WObjData&, const vtl::rob::ExtJoint&) override { return {}; }
    // Hands back the caller's own data rather than an empty value, so the work object passes
    // through unchanged.
    vtl::rob::WObjData getAnchoredWobjdata(unsigned, const vtl::rob::WObjData& wobj) override { return wobj; }
    Pose getWristPoseInBase(unsigned, const vtl::rob::RobJointA&) override { return {}; }
    Pose getWristWorldPose(unsigned) override { return {}; }
    vtl::rob::ConfData getConfDataFromRobJoint(unsigned, const vtl::rob::RobJointA&) override { return {}; }
    vtl::rob::TargetConfigurationA getTargetConfigurations(unsigned, const vtl::rob::RobTarget&,
                                                           const vtl::rob::WObjData&, const vtl::rob::ToolData&,
                                                           bool) override
    {
        return {};
    }
    bool isJointTargetReachable(unsigned, const vtl::rob::JointTargetA&) const override { return false; }
    bool isConfSingular(unsigned, const vtl::rob::RobJointA&, const vtl::rob::RobTarget&, const vtl::rob::WObjData&,
                        const vtl::rob::ToolData&) const override
    {
        return false;
    }
    void jogLinear(unsigned, const Pose&) override {}
    void jumpToTarget(unsigned, const vtl::rob::RobTarget&, unsigned, const vtl::rob::WObjData&,
                      const vtl::rob::ToolData&) override
    {
    }
    void jumpToJointTarget(unsigned, const vtl::rob::JointTargetA&, unsigned) override {}
    void jumpToSegmentEnd(unsigned, unsigned) override {}
    bool jumpTo(unsigned, unsigned, std::int64_t) override { return false; }
    bool moveToPose(unsigned, const Pose&, const vtl::rob::ExtJoint&) override { return false; }
    std::optional<vtl::rob::RobJointA> computeNominalRobJoint(unsigned, const vtl::rob::RobTarget&,
                                                              const vtl::rob::WObjData&,
                                                              const vtl::rob::ToolData&) override
    {
        // An empty optional means no joint solution, which callers can tell apart from a solution
        // with all joints at zero.
        return std::nullopt;
    }
    void initMotion(unsigned, vtl::MotionMode) override {}
    // The vector is never moved from, so the caller's vector keeps its pointers and the moves are
    // not deleted here.
    bool plan(unsigned, std::vector<vtl::rob::Move*>&&) override { return false; }
    void stopMotion(unsigned) override {}
    void pauseMotion(unsigned) override {}
    void resumeMotion(unsigned) override {}
    void stepMotion(unsigned) override {}
    void playForward(unsigned) override {}
    void playBackward(unsigned) override {}
    void playForwardToTarget(unsigned) override {}
    void playBackwardToTarget(unsigned) override {}
    void stepForward(unsigned) override {}
    void stepBackward(unsigned) override {}
    bool jumpToPathBegin(unsigned) override { return false; }
    void jumpToPathEnd(unsigned) override {}
    void notifyValueChanged(vtl::SignalInterface*) override {}

    std::string name;
    Pose taskFrame;
    // Holds plain pointers that the stub never deletes; the signals stay owned by whoever put them
    // in.
    std::map<unsigned, vtl::SignalInterface*> signalMap;
};

} // namespace testsupport
