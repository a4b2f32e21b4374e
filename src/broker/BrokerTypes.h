#pragma once

// Argument types of the broker's events. Types owned by other libraries are
// only declared here: every library links the broker, so the broker must not
// pull in (or link) any of them.

#include <QMetaType>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

class TopoDS_Edge;
class TopoDS_Face;

namespace vtl {

// The value of an I/O signal: an integer or a real value, kept as the
// emitter chose it.
using signal_value_t = std::variant<int, double>;

// Selected points of point clouds: cloud object id to point indexes.
using PointCloudResults = std::unordered_map<unsigned int, std::vector<unsigned long long>>;

namespace rob {
template <typename T>
struct PoseTemplate;
template <typename T>
struct PosTemplate;
using Pose = PoseTemplate<double>;
using Pos = PosTemplate<double>;
} // namespace rob

namespace geometry {
class CADLoader;
class PointList;
using CadLoaderList = std::vector<std::unique_ptr<CADLoader>>;
// Whoever holds the last copy owns the loaders.
using CadLoaderListPtr = std::shared_ptr<CadLoaderList>;
} // namespace geometry

namespace task {
class Instruction;
class Path;
class Operation;
} // namespace task

namespace layout {
class Manipulator;
} // namespace layout

namespace simulation {
class Controller;
class SmartComponent;
} // namespace simulation

} // namespace vtl

// Qt must be told that these point to classes it may not see: otherwise
// connecting to an event that carries one fails to compile wherever the class
// is only declared.
Q_DECLARE_OPAQUE_POINTER(const vtl::task::Instruction *)
Q_DECLARE_OPAQUE_POINTER(const vtl::task::Path *)
Q_DECLARE_OPAQUE_POINTER(vtl::task::Operation *)
Q_DECLARE_OPAQUE_POINTER(vtl::layout::Manipulator *)
Q_DECLARE_OPAQUE_POINTER(const vtl::simulation::Controller *)
Q_DECLARE_OPAQUE_POINTER(const vtl::simulation::SmartComponent *)
Q_DECLARE_OPAQUE_POINTER(vtl::geometry::PointList *)
