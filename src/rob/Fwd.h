#pragma once

// The geometry and robot data types by name only, for headers that take or
// return them without looking inside: an edit of their definitions then
// recompiles only the code that uses them.

namespace vtl::rob {

template <typename T> struct Vec3Template;
template <typename T> struct PosTemplate;
template <typename T> struct DirTemplate;
template <typename T> struct OrientTemplate;
template <typename T> class RotationTemplate;
template <typename T> struct PoseTemplate;

using Vec3 = Vec3Template<double>;
using Pos = PosTemplate<double>;
using Dir = DirTemplate<double>;
using Orient = OrientTemplate<double>;
using Rotation = RotationTemplate<double>;
using Pose = PoseTemplate<double>;

struct LoadData;
struct RobTarget;
struct ToolData;
struct WObjData;
class RobotConfig;

} // namespace vtl::rob
