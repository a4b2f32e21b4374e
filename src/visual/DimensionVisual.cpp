/*
 * Draws measurements and curve previews as sets of DynamicLines. The public measurement
 * constructors delegate to the private one, then add lines, an arc or a circle, each in a
 * renderable of its own that is followed by update(). The preview functions add their strips first
 * and let finish() set pose and material for the whole visual. Points pass through
 * DynamicLines::addPoint, which throws on coordinates it cannot draw, so building a visual can
 * fail partway.
 */
#include "visual/DimensionVisual.h"

#include "visual/Scene.h"

#include "rob/TPCircle.h"

#include <Ogre.h>

#include <cmath>

namespace vtl::visual {

namespace {
// Every line of a measurement is a renderable of its own in "FrameLine".
DynamicLines* frameLine(LineVisual& visual, RenderOpType type)
{
    DynamicLines* line = visual.createDynamicLine(type);
    line->setMaterial(Ogre::MaterialManager::getSingleton().getByName("FrameLine", Ogre::RGN_AUTODETECT));
    return line;
}
} // namespace

DimensionVisual::DimensionVisual(Visual* parent) : LineVisual("dimension", parent) {}

DimensionVisual::DimensionVisual(Visual* parent, const Pos& p1, const Pos& p2) : DimensionVisual(parent)
{
    addLine(p1, p2);
}

DimensionVisual::DimensionVisual(Visual* parent, const Pos& vertex, const Pos& p1, const Pos& p2, double angle)
    : DimensionVisual(parent)
{
    addLine(vertex, p1);
    addLine(vertex, p2);
    if (angle != 0)
        addArc(vertex, p1, p2, angle);
}

DimensionVisual::DimensionVisual(Visual* parent, const rob::TPCircle& circle) : DimensionVisual(parent)
{
    addCircle(circle);
    const auto start = circle.A, middle = circle.getPoint(0.5);
    addLine(Pos(float(start.x), float(start.y), float(start.z)), Pos(float(middle.x), float(middle.y), float(middle.z)));
}

void DimensionVisual::addLine(const Pos& a, const Pos& b)
{
    DynamicLines* line = frameLine(*this, RenderOpType::LineList);
    line->addPoint(a.x, a.y, a.z);
    line->addPoint(b.x, b.y, b.z);
    update();
}

void DimensionVisual::addArc(const Pos& vertex, const Pos& p1, const Pos& p2, double angle)
{
    // The swap makes u the shorter leg, which sets the radius. The normal is taken after it, so a
    // positive angle turns from u towards w whichever leg was passed first.
    rob::Vec3f u = p1 - vertex, w = p2 - vertex;
    if (w.length() < u.length())
        std::swap(u, w);
    // Coincident points or legs along one line span no plane: the legs
    // alone show the measurement.
    const rob::Vec3f normal = u.cross(w);
    // The cross product's length is |u||w| times the sine between the legs, so the limit is a sine
    // of 1e-6 at any leg length.
    if (u.length() == 0 || normal.length() <= 1e-6f * u.length() * w.length())
        return;
    // v lies in the plane of the legs, square to u and as long as u. With u = (1,0,0) and w =
    // (0,2,0) the unit normal is (0,0,1) and v is (0,1,0); for an angle of pi/2 the arc runs from
    // (1,0,0) to (0,1,0).
    const rob::Vec3f v = normal.normalized().cross(u);
    DynamicLines* arc = frameLine(*this, RenderOpType::LineStrip);
    for (int i = 0; i <= 20; ++i) {
        const double theta = angle * i / 20;
        const Pos p = vertex + u * float(std::cos(theta)) + v * float(std::sin(theta));
        arc->addPoint(p.x, p.y, p.z);
    }
    update();
}

void DimensionVisual::addCircle(const rob::TPCircle& circle)
{
    DynamicLines* strip = frameLine(*this, RenderOpType::LineStrip);
    // 51 points cover the fractions 0 to 1 with both ends included, so the strip of a full turn
    // closes on its start.
    for (int i = 0; i <= 50; ++i) {
        const auto p = circle.getPoint(i / 50.0);
        strip->addPoint(float(p.x), float(p.y), float(p.z));
    }
    update();
}

// ---------------------------------------------------------------- previews

PreviewCurve::PreviewCurve(const std::string& name, Visual* parent) : LineVisual(name, parent)
{
    type = VisualType::PreviewCurve;
}

PreviewCurve::PreviewCurve(unsigned id, const std::string& name, Visual* parent)
    : LineVisual(id, name + "_" + std::to_string(id), parent)
{
    type = VisualType::PreviewCurve;
}

namespace {

void addStrip(PreviewCurve* visual, const geometry::PointList::Polyline& curve)
{
    // A strip for each curve keeps the end of one from being joined to the start of the next.
    DynamicLines* strip = visual->createDynamicLine(RenderOpType::LineStrip);
    for (const auto& [x, y, z] : curve)
        strip->addPoint(x, y, z);
}

void finish(PreviewCurve* visual, const rob::PoseTemplate<float>& pose)
{
    visual->setPose(pose);
    visual->update();
    visual->setMaterial("PreviewCurve", "PreviewCurve", "PreviewCurve");
}

} // namespace

Visual* CreatePreviewCurve(Visual* parent, const std::string& name, const geometry::PointList::Polyline& curve,
                           const rob::PoseTemplate<float>& pose)
{
    auto* visual = new PreviewCurve(name, parent);
    addStrip(visual, curve);
    finish(visual, pose);
    return visual;
}

Visual* CreatePreviewCurves(Visual* parent, const std::string& name, const geometry::PointList& points,
                            const rob::PoseTemplate<float>& pose, const rob::Vec3f& direction, unsigned id)
{
    auto* visual = id ? new PreviewCurve(id, name, parent) : new PreviewCurve(name, parent);
    for (const auto& curve : points)
        addStrip(visual, curve);
    finish(visual, pose);
    // A direction of no length points nowhere: the curves show without it.
    if (points.empty() || points.front().empty() || !(direction.length() > 0))
        return visual;
    // A NaN length fails the "> 0" test as well, so it gives no arrow. An empty first curve also
    // skips the arrow, even when later curves hold points.
    const auto& [x, y, z] = points.front().front();
    MeshVisual* arrow = MeshVisual::BuildArrow(visual, rob::PosTemplate<float>(x, y, z), rob::DirTemplate<float>(direction));
    const float s = ArrowScale(Scene::Get()->getSettings().arrowSizeLevel);
    arrow->setScale(s, s, s);
    visual->setArrow(arrow);
    return visual;
}

} // namespace vtl::visual
