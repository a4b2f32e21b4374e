#pragma once

#include "rob/Pose.h"

#include <memory>
#include <optional>
#include <vector>

class TopoDS_Edge;
class TopoDS_Wire;
class gp_Dir;

namespace sdf {
class Element;
}

namespace vtl::task {

class FeatureShape;

// Values that replace those of a feature shape; an empty field keeps the old
// value, and fields of another kind are ignored.
struct FeatureShapeParams
{
    std::optional<vtl::rob::PoseTemplate<double>> center;
    std::optional<bool> isCCW;
    std::optional<double> diameter;
    std::optional<double> longEdge;
    std::optional<double> shortEdge;
    std::optional<double> cornerRadius;
    std::optional<double> sideLength;
    std::optional<double> lineLength;
};

// Makes feature shapes; holds no state.
class FeatureShapeBuilder
{
public:
    // Recognises a circle, rectangle (sharp or rounded), regular triangle,
    // pentagon or hexagon, or slot in a planar contour, fully placed in the
    // parent frame of pose; the geometry and the normal are in the frame of
    // pose, and the normal only picks the side of the fitted plane. Empty
    // when the contour is none of these. OpenCASCADE failures while sampling
    // arrive as std::runtime_error.
    static std::shared_ptr<FeatureShape> Create(const TopoDS_Wire& wire, const gp_Dir& normal,
                                                const vtl::rob::PoseTemplate<double>& pose);
    // The edges in the given order, each in its own orientation.
    static std::shared_ptr<FeatureShape> Create(const std::vector<TopoDS_Edge>& edges, const gp_Dir& normal,
                                                const vtl::rob::PoseTemplate<double>& pose);

    // The shape stored in the "feature_shape" child of element; empty for no
    // element, no such child or a kind text that names no kind. A zero first
    // edge direction throws std::overflow_error.
    static std::shared_ptr<FeatureShape> Load(std::shared_ptr<sdf::Element> element);

    // A new shape of the same kind with the given values replaced, its start
    // carried to the corresponding place of the new contour; the old shape is
    // unchanged. Empty for an empty shape. A circle or polygon whose start is
    // its centre throws std::overflow_error; a polygon of fewer than two
    // sides std::logic_error.
    static std::shared_ptr<FeatureShape> BuildModified(const std::shared_ptr<FeatureShape>& shape,
                                                       const FeatureShapeParams& params);
};

} // namespace vtl::task
