#pragma once

#include "physics/Mechanism.h"

#include "rob/JointCommand.h"
#include "rob/Pose.h"
#include "rob/RobJointA.h"

#include <memory>
#include <shared_mutex>
#include <unordered_map>

namespace vtl::physics {

// The process-wide registry of mechanism models by the id of their layout
// mechanism. It does not own the models: RemoveMechanism deletes one.
// Lookups take the lock shared, adding and removing exclusive; a model must
// not be removed while another thread still uses it.
class World
{
public:
    static World* inst();

    // Inserts the pair unless the id is present (the existing entry stays and
    // the given model remains the caller's); returns the given pointer. Only
    // RemoveMechanism frees a stored model; the world's end frees the map
    // alone, leaving what is still registered to the process's end.
    static Mechanism* AddMechanism(unsigned id, Mechanism* mechanism);
    // std::out_of_range for an id the registry does not hold.
    static Mechanism* GetMechanism(unsigned id);
    static bool HasMechanism(unsigned id);

    World(const World&) = delete;
    World& operator=(const World&) = delete;

private:
    friend void RemoveMechanism(unsigned id);
    friend bool RegisterMechanism(unsigned id, std::unique_ptr<Mechanism>& mechanism);

    World();
    ~World();

    mutable std::shared_mutex mutex;
    std::unique_ptr<std::unordered_map<unsigned, Mechanism*>> mechanisms;
};

// Builds a model for every manipulator, then tool, then device of the
// station's layout, in its list order; ids that have a model already are
// skipped.
void Load();
// Only for manipulators, tools and devices; any other kind, or an id that
// has a model already, changes nothing.
void CreateMechanism(vtl::layout::Mechanism* mechanism);
// std::out_of_range for an id without a model.
void RemoveMechanism(unsigned id);

vtl::rob::PoseTemplate<double> GetLinkPose(unsigned mechanismId, unsigned linkId);
vtl::rob::PoseTemplate<double> GetJointPose(unsigned mechanismId, unsigned jointIndex);
// The identity for a mechanism that is not a manipulator.
vtl::rob::PoseTemplate<double> GetWristWorldPose(unsigned mechanismId);

// The identity for id 0. std::out_of_range for an unknown id or a link whose
// model is missing; std::invalid_argument for an object without a pose;
// std::runtime_error for a loop of visual parents.
vtl::rob::PoseTemplate<double> GetWorldPose(unsigned id);
void SetWorldPose(unsigned id, const vtl::rob::PoseTemplate<double>& worldPose);
// The pose an attached object keeps relative to its object parent when it is
// detached in place; std::out_of_range when it is no attachment's source.
vtl::rob::PoseTemplate<double> GetDetachedWorldPose(unsigned id);
vtl::rob::PoseTemplate<double> CalculateAttachPose(unsigned sourceId, unsigned targetId, bool keep,
                                                   const vtl::rob::PoseTemplate<double>& pose);

void JogJoint(unsigned mechanismId, unsigned jointIndex, double value);
double GetJointValue(unsigned mechanismId, unsigned jointIndex);
void SetJointValues(unsigned mechanismId, const Mechanism::JointValues& values);
// std::invalid_argument when the model is no manipulator.
void SetRobJoint(unsigned mechanismId, const vtl::rob::RobJointA& values);
vtl::rob::RobJointA GetRobJoint(unsigned mechanismId);
void AddJointCommand(const vtl::rob::JointCommand& command);

} // namespace vtl::physics
