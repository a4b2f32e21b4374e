#pragma once

// The value types that travel through calls by name between extension code
// and the plug-ins, declared to Qt's meta-type system the same way on both
// sides: a receiver's invokable and its caller must agree on these names.

#include "rob/ExtJoint.h"
#include "rob/JointTargetA.h"
#include "rob/Pose.h"
#include "rob/RobJointA.h"
#include "task/FeatureShapeBuilder.h"

#include <QMetaType>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vtl {

// A library model: its name and its file.
using NamePath = std::pair<std::string, std::filesystem::path>;

} // namespace vtl

namespace plugin::graphics {

// One piece of a tool path handed in for preview: a Line or Direct runs
// from start to end; an Arc from the previous piece's end through start to
// end. Other types are carried and draw nothing.
struct Segment {
    enum Type : std::int32_t { Line = 0, Arc = 1, Direct = 2 };
    std::int32_t type = Line;
    double start[3] = {0, 0, 0};
    double end[3] = {0, 0, 0};
};

} // namespace plugin::graphics

Q_DECLARE_METATYPE(vtl::rob::Pose)
Q_DECLARE_METATYPE(vtl::rob::ExtJoint)
Q_DECLARE_METATYPE(vtl::rob::RobJointA)
Q_DECLARE_METATYPE(vtl::rob::JointTargetA)
Q_DECLARE_METATYPE(std::vector<vtl::rob::Pose>)
Q_DECLARE_METATYPE(std::vector<vtl::rob::ExtJoint>)
Q_DECLARE_METATYPE(vtl::task::FeatureShapeParams)
Q_DECLARE_METATYPE(plugin::graphics::Segment)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(std::optional<std::vector<vtl::NamePath>>)
