#pragma once

#include "cadcam/TPoint3d.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace cadcam {

// One point of a path: a position and a direction (a surface normal or a
// tool direction, depending on the creator that wrote it).
struct PathPoint
{
    TPoint3d<double> position;
    TPoint3d<double> direction;
};

// A run of path points of one kind: 0 offset machining, 1 wall print,
// 2 infill print, 3 a one-point link to the next print path.
class Path
{
public:
    static constexpr std::int32_t OffsetMachining = 0;
    static constexpr std::int32_t WallPrint = 1;
    static constexpr std::int32_t InfillPrint = 2;
    static constexpr std::int32_t Link = 3;

    Path() = default;
    explicit Path(std::int32_t type_) : type(type_) {}

    std::int32_t GetType() const { return type; }
    void SetType(std::int32_t value) { type = value; }

    const std::vector<PathPoint>& GetPoints() const { return points; }
    std::vector<PathPoint>& GetPoints() { return points; }
    void AddPoint(const TPoint3d<double>& position, const TPoint3d<double>& direction)
    {
        points.push_back(PathPoint{position, direction});
    }

private:
    std::int32_t type = OffsetMachining;
    std::vector<PathPoint> points;
};

// The paths of one slice (a layer, or one run of a creator), in order.
class Slice
{
public:
    const std::vector<std::shared_ptr<Path>>& GetPaths() const { return paths; }
    void AddPath(std::shared_ptr<Path> path) { paths.push_back(std::move(path)); }

private:
    std::vector<std::shared_ptr<Path>> paths;
};

// The result of a tool-path creator, shared between the caller and the
// creator. Creators only append whole slices.
class ToolPath
{
public:
    const std::vector<std::shared_ptr<Slice>>& GetSlices() const { return slices; }
    void AddSlice(std::shared_ptr<Slice> slice) { slices.push_back(std::move(slice)); }

private:
    std::vector<std::shared_ptr<Slice>> slices;
};

} // namespace cadcam
