#pragma once

#include "visual/Visuals.h"

#include "geometry/PointList.h"

#include "rob/Pos.h"
#include "rob/Pose.h"
#include "rob/Vec3.h"

#include <string>

namespace vtl::rob {
class TPCircle;
}

namespace vtl::visual {

// The lines of a measurement: a distance, an angle with its arc, or a
// circle with its diameter, in world coordinates. Render thread.
class DimensionVisual : public LineVisual
{
public:
    using Pos = rob::PosTemplate<float>;

    DimensionVisual(Visual* parent, const Pos& p1, const Pos& p2);
    // The legs from the vertex to p1 and p2 and, for an angle other than 0,
    // its arc (radians).
    DimensionVisual(Visual* parent, const Pos& vertex, const Pos& p1, const Pos& p2, double angle);
    // The circle's arc as a strip and the line from its start to the point
    // halfway along the arc (a diameter for a full turn).
    DimensionVisual(Visual* parent, const rob::TPCircle& circle);

    void addLine(const Pos& a, const Pos& b);
    // An arc of 21 points about the vertex from the shorter leg towards the
    // other, with that leg's length as radius. Legs of no length or along
    // one line give no plane: then no arc is drawn.
    void addArc(const Pos& vertex, const Pos& p1, const Pos& p2, double angle);
    void addCircle(const rob::TPCircle& circle);

private:
    explicit DimensionVisual(Visual* parent);
};

// Curves computed for a preview, as line strips placed by a pose, with an
// optional direction arrow at the start of the first curve.
class PreviewCurve : public LineVisual
{
public:
    PreviewCurve(const std::string& name, Visual* parent);
    // With the given id; its node is named "<name>_<id>".
    PreviewCurve(unsigned id, const std::string& name, Visual* parent);
    MeshVisual* getArrow() const { return arrow; }
    void setArrow(MeshVisual* a) { arrow = a; }

private:
    MeshVisual* arrow = nullptr;
};

// One strip of the curve's points.
Visual* CreatePreviewCurve(Visual* parent, const std::string& name, const geometry::PointList::Polyline& curve,
                           const rob::PoseTemplate<float>& pose);
// One strip per curve and an arrow at the first point along `direction`,
// scaled by the scene's arrow size level; a direction of no length gives no arrow.
// With an id other than 0 the visual takes that id.
Visual* CreatePreviewCurves(Visual* parent, const std::string& name, const geometry::PointList& points,
                            const rob::PoseTemplate<float>& pose, const rob::Vec3Template<float>& direction,
                            unsigned id = 0);

// The scale of preview arrows at an arrow size level (5 is 1).
inline float ArrowScale(unsigned level) { return float(level) / 5.0f; }

} // namespace vtl::visual
